/*
 * Holds the registered window classes in one list, where a system flag tells the platform's
 * classes from the program's. Both kinds register through add_class, which checks the request,
 * refuses duplicates and gives out an atom; lookups then accept the name or that atom. Windows
 * point straight at their class record, so a record must keep its address and may go only when no
 * window uses it. The list is read and changed under the window-system lock.
 */
#include "user/window_class.h"

#include "user/window_table.h"
#include "user/wm_lock.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace user {

namespace {

constexpr ATOM first_class_atom = 0xC000;

struct ClassRegistry {
    // The pointers keep each record in place when the vector grows or another class is erased;
    // storing the records by value would break the windows that point at them.
    std::vector<std::unique_ptr<WindowClass>> classes;
    ATOM next_atom = first_class_atom;
};

ClassRegistry& registry()
{
    // Never deleted, so code that runs while the process exits can still use the registry.
    static auto* classes = new ClassRegistry;
    return *classes;
}

bool is_global(const WindowClass& cls)
{
    return cls.system || (cls.style & CS_GLOBALCLASS);
}

bool names(const WindowClass& cls, LPCSTR name)
{
    // An atom travels as a small number in the pointer, so this test must come before strcasecmp,
    // which would read from that address.
    if (IS_INTRESOURCE(name))
        return cls.atom == LOWORD(name);
    return strcasecmp(cls.name.c_str(), name) == 0;
}

// The class a registration would collide with.
WindowClass* registered(LPCSTR name, HINSTANCE instance, bool system)
{
    // Platform classes collide with each other whatever the instance, program classes only within
    // one instance. A program can therefore register a class under a platform class's name, and
    // find_class then prefers it for that instance.
    for (auto& cls : registry().classes) {
        if (names(*cls, name) && cls->system == system && (system || cls->instance == instance))
            return cls.get();
    }
    return nullptr;
}

ATOM add_class(const WNDCLASSA& wc, bool system)
{
    // The order matters: null is ruled out first, and the first character is read only once the
    // name is known not to be an atom.
    if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0
        || wc.cbClsExtra > 4096 || wc.cbWndExtra > 4096
        || (!IS_INTRESOURCE(wc.lpszClassName) && !*wc.lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (IS_INTRESOURCE(wc.lpszClassName)) {
        // A class is named by text; an atom names one only once registered.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Held from the duplicate check until the class is in the list, so two threads cannot both
    // register the same name.
    WmLock lock = lock_wm();
    if (registered(wc.lpszClassName, wc.hInstance, system)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    ClassRegistry& all = registry();
    // ATOM has 16 bits: after 0xFFFF the counter wraps to 0, which marks the atoms as used up.
    // Without this stop, 0 would be given out, and callers read that as failure.
    if (all.next_atom == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    auto cls = std::make_unique<WindowClass>();
    cls->atom = all.next_atom++;
    // The name is copied, so the caller's buffer need not outlive the call.
    cls->name = wc.lpszClassName;
    cls->style = wc.style;
    cls->proc = wc.lpfnWndProc;
    cls->class_extra = wc.cbClsExtra;
    cls->window_extra = wc.cbWndExtra;
    cls->instance = wc.hInstance;
    cls->icon = wc.hIcon;
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    cls->system = system;
    cls->extra.assign(size_t(wc.cbClsExtra), 0);
    // Read before the move, which leaves cls null.
    ATOM atom = cls->atom;
    all.classes.push_back(std::move(cls));
    return atom;
}

} // namespace

WindowClass* find_class(LPCSTR name, HINSTANCE instance)
{
    if (!name)
        return nullptr;
    // An exact match on the instance returns at once; these two remember the first weaker matches
    // in order of registration, in case no exact one follows.
    WindowClass* global = nullptr;
    WindowClass* other = nullptr;
    for (auto& cls : registry().classes) {
        if (!names(*cls, name))
            continue;
        if (!cls->system && cls->instance == instance)
            return cls.get();
        if (is_global(*cls) && !global)
            global = cls.get();
        if (!other)
            other = cls.get();
    }
    // A class of another module of the program is still found: the
    // modules here share one process and a program rarely means otherwise.
    return global ? global : other;
}

ATOM register_system_class(const WNDCLASSA& wndClass)
{
    return add_class(wndClass, true);
}

SystemClassRegistration::SystemClassRegistration(const char* name, WNDPROC proc, UINT style,
                                                 int window_extra)
{
    // The instance stays null, which does no harm: platform classes are matched without looking at
    // it.
    WNDCLASSA wc {};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = window_extra;
    wc.lpszClassName = name;
    register_system_class(wc);
}

} // namespace user

using namespace user;

QAPI ATOM RegisterClassA(const WNDCLASSA* wndClass)
{
    if (!wndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return add_class(*wndClass, false);
}

QAPI BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance)
{
    if (!className) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WmLock lock = lock_wm();
    auto& classes = registry().classes;
    // Platform classes never match here, and the instance must be the one the class was registered
    // with, although find_class is more lenient.
    auto found = std::find_if(classes.begin(), classes.end(), [&](const auto& cls) {
        return !cls->system && names(*cls, className) && cls->instance == instance;
    });
    if (found == classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows hold a bare pointer to their class, so erasing one in use would leave them pointing
    // at freed memory. The lock keeps new windows out between this scan and the erase.
    bool in_use = false;
    WindowTable::the().for_each([&](Window* window) {
        if (window->window_class == found->get())
            in_use = true;
    });
    if (in_use) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    classes.erase(found);
    return TRUE;
}

QAPI BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wndClass)
{
    if (!className || !wndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WmLock lock = lock_wm();
    WindowClass* cls = find_class(className, instance);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wndClass->style = cls->style;
    wndClass->lpfnWndProc = cls->proc;
    wndClass->cbClsExtra = cls->class_extra;
    wndClass->cbWndExtra = cls->window_extra;
    wndClass->hInstance = cls->instance;
    wndClass->hIcon = cls->icon;
    wndClass->hCursor = cls->cursor;
    wndClass->hbrBackground = cls->background;
    wndClass->lpszMenuName = nullptr;
    // Points into the registry's own record, so it is valid only until the class is unregistered.
    wndClass->lpszClassName = cls->name.c_str();
    // The atom doubles as TRUE, since a registered class's atom is never 0.
    return cls->atom;
}

QAPI int GetClassNameA(HWND window, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WmLock lock = lock_wm();
    Window* w = live_window(window);
    if (!w)
        return 0;
    const std::string& name = w->window_class->name;
    // size includes the terminator: with size 4, "Button" is cut to "But" and 3 is returned.
    size_t count = std::min(name.size(), size_t(size - 1));
    std::memcpy(buffer, name.data(), count);
    buffer[count] = '\0';
    return int(count);
}
