// Window properties, named by text or by an atom; names compare case-blind.
#include "kernel/atom_table.h"
#include "user/window_table.h"
#include "user/wm_lock.h"

#include <strings.h>

#include <algorithm>

namespace user {
namespace {

// The property's key: its text, or the atom's text so that a name and its
// atom find the same property; integer atoms are "#n".
bool key_of(LPCSTR name, std::string& key)
{
    if (!name)
        return false;
    if (!IS_INTRESOURCE(name)) {
        key = name;
        return true;
    }
    ATOM atom = LOWORD(name);
    if (atom == 0)
        return false;
    if (atom >= AtomTable::first_atom) {
        auto text = AtomTable::global().name_of(atom);
        if (!text)
            return false;
        key = *text;
        return true;
    }
    key = "#" + std::to_string(atom);
    return true;
}

std::vector<Property>::iterator find(Window* w, const std::string& key)
{
    return std::find_if(w->properties.begin(), w->properties.end(),
                        [&](const Property& p) { return strcasecmp(p.name.c_str(), key.c_str()) == 0; });
}

// The window's property of that name; false when the name, the window or
// the property is missing. Call with the lock held.
bool find_property(HWND window, LPCSTR name, Window*& w, std::vector<Property>::iterator& found)
{
    std::string key;
    if (!key_of(name, key))
        return false;
    w = window_from_handle(window);
    if (!w)
        return false;
    found = find(w, key);
    return found != w->properties.end();
}

} // namespace
} // namespace user

using namespace user;

QAPI BOOL SetPropA(HWND window, LPCSTR name, HANDLE data)
{
    std::string key;
    if (!key_of(name, key)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WmLock lock = lock_wm();
    Window* w = live_window(window);
    if (!w)
        return FALSE;
    auto found = find(w, key);
    if (found != w->properties.end())
        found->data = data;
    else
        w->properties.push_back({ key, data });
    return TRUE;
}

QAPI HANDLE GetPropA(HWND window, LPCSTR name)
{
    WmLock lock = lock_wm();
    Window* w;
    std::vector<Property>::iterator found;
    return find_property(window, name, w, found) ? found->data : nullptr;
}

QAPI HANDLE RemovePropA(HWND window, LPCSTR name)
{
    WmLock lock = lock_wm();
    Window* w;
    std::vector<Property>::iterator found;
    if (!find_property(window, name, w, found))
        return nullptr;
    HANDLE data = found->data;
    w->properties.erase(found);
    return data;
}
