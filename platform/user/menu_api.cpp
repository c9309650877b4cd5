// Making menus and changing their items.
#include "user/menu_table.h"
#include "user/wm_lock.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

using namespace user;
using namespace user::menus;

namespace {

// The bits EnableMenuItem replaces as a pair. MF_ENABLED is zero, so passing it clears both.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED;

// Sets the last error for a bad handle, so callers just return their failure value. They hold the
// window manager lock for as long as they use the pointer.
Menu* lookup(HMENU handle)
{
    Menu* menu = menu_from_handle(handle);
    if (!menu)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return menu;
}

// On failure the returned place has a null menu and the error is set, with separate codes for a
// bad handle and a missing item. Callers test either place.menu or the pointer from item().
ItemPlace locate(HMENU handle, UINT item, UINT flags)
{
    Menu* menu = lookup(handle);
    if (!menu)
        return {};
    ItemPlace place = find_item(menu, item, flags);
    if (!place.menu)
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return place;
}

// Depth-first search for `target` in `from` and the submenus below it. `seen` makes a submenu
// shared by several parents be walked once, and it ends the recursion if the menus form a loop.
bool reaches(Menu* from, const Menu* target, std::unordered_set<Menu*>& seen)
{
    if (from == target)
        return true;
    if (!seen.insert(from).second)
        return false;
    for (const MenuItem& item : from->items) {
        // A submenu handle that no longer names a menu gives null and is skipped.
        Menu* sub = (item.flags & MF_POPUP) ? menu_from_handle(item.submenu) : nullptr;
        if (sub && reaches(sub, target, seen))
            return true;
    }
    return false;
}

// The item that the flags, command and text describe, for `target`; false
// (with the error set) for what a menu here cannot hold.
bool make_item(const Menu* target, UINT flags, UINT_PTR id, LPCSTR text, MenuItem& out)
{
    if (flags & (MF_BITMAP | MF_OWNERDRAW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    out = MenuItem {};
    // These bits say how to find an item or describe a passing state, so they are not stored:
    // MF_BYPOSITION | MF_POPUP, 0x410, is kept as 0x10.
    out.flags = flags & ~UINT(MF_BYPOSITION | MF_HILITE | MF_SYSMENU | MF_MOUSESELECT);
    if (flags & MF_POPUP) {
        // For a popup item the id argument carries the submenu's handle, and the item's own id
        // stays at its default.
        HMENU sub_handle = reinterpret_cast<HMENU>(id);
        Menu* sub = menu_from_handle(sub_handle);
        // If B already sits somewhere under A, adding A to B is refused because reaches(A, B)
        // finds B. Adding a menu to itself fails on the first comparison.
        std::unordered_set<Menu*> seen;
        // A menu never holds itself, however deep.
        if (!sub || reaches(sub, target, seen)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
        out.submenu = sub_handle;
    } else {
        out.id = UINT(id);
    }
    if (!(flags & MF_SEPARATOR) && text)
        out.text = text;
    return true;
}

// Destroys the submenu an item opens. Plain items and handles that no longer name a menu are left
// alone.
void drop_submenu(const MenuItem& item)
{
    if (!(item.flags & MF_POPUP))
        return;
    if (Menu* sub = menu_from_handle(item.submenu))
        destroy_menu(sub);
}

// Shared by RemoveMenu, which leaves a submenu alive for further use, and DeleteMenu, which
// destroys it with the item.
BOOL remove_item(HMENU handle, UINT position, UINT flags, bool destroy)
{
    WmLock lock = lock_wm();
    ItemPlace place = locate(handle, position, flags);
    if (!place.menu)
        return FALSE;
    // Moved out first because erase ends the item's life in the vector, while drop_submenu still
    // needs its flags and handle. By the time the submenu is destroyed, this entry no longer
    // refers to it.
    MenuItem item = std::move(*place.item());
    place.menu->items.erase(place.menu->items.begin() + std::ptrdiff_t(place.index));
    if (destroy)
        drop_submenu(item);
    return TRUE;
}

} // namespace

QAPI HMENU CreateMenu(void)
{
    WmLock lock = lock_wm();
    Menu* menu = create_menu();
    if (!menu) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return menu->handle;
}

QAPI HMENU CreatePopupMenu(void)
{
    // Nothing marks the result as a popup; it is the same kind of menu CreateMenu gives.
    return CreateMenu();
}

QAPI BOOL DestroyMenu(HMENU handle)
{
    WmLock lock = lock_wm();
    Menu* menu = lookup(handle);
    if (!menu)
        return FALSE;
    destroy_menu(menu);
    return TRUE;
}

QAPI BOOL IsMenu(HMENU handle)
{
    WmLock lock = lock_wm();
    // Asks the table directly instead of through lookup, so a "no" does not set
    // ERROR_INVALID_MENU_HANDLE.
    return menu_from_handle(handle) != nullptr;
}

QAPI BOOL AppendMenuA(HMENU handle, UINT flags, UINT_PTR id, LPCSTR text)
{
    // UINT(-1) is beyond the end of the list, so InsertMenuA clamps it to the item count. The lock
    // is taken there too.
    return InsertMenuA(handle, UINT(-1), flags | MF_BYPOSITION, id, text);
}

QAPI BOOL InsertMenuA(HMENU handle, UINT position, UINT flags, UINT_PTR id, LPCSTR text)
{
    WmLock lock = lock_wm();
    Menu* menu = lookup(handle);
    if (!menu)
        return FALSE;
    Menu* into = menu;
    size_t index;
    if (flags & MF_BYPOSITION) {
        // With three items, position 1 inserts before the second, and 3 or more appends.
        index = std::min<size_t>(position, menu->items.size());
    } else {
        ItemPlace place = find_item(menu, position, flags);
        if (!place.menu) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        // The new item goes before the one found, in the menu find_item reports. make_item must
        // check against that same menu.
        into = place.menu;
        index = place.index;
    }
    MenuItem item;
    if (!make_item(into, flags, id, text, item))
        return FALSE;
    into->items.insert(into->items.begin() + std::ptrdiff_t(index), std::move(item));
    return TRUE;
}

QAPI BOOL ModifyMenuA(HMENU handle, UINT position, UINT flags, UINT_PTR id, LPCSTR text)
{
    WmLock lock = lock_wm();
    ItemPlace place = locate(handle, position, flags);
    if (!place.menu)
        return FALSE;
    // Built completely before the old item is touched, so a refused change leaves the menu as it
    // was.
    MenuItem item;
    if (!make_item(place.menu, flags, id, text, item))
        return FALSE;
    MenuItem old = std::move(*place.item());
    *place.item() = std::move(item);
    // An item modified to keep the same submenu must not lose it, so the old submenu is destroyed
    // just when the handle differs.
    if (place.item()->submenu != old.submenu)
        drop_submenu(old);
    return TRUE;
}

QAPI BOOL RemoveMenu(HMENU handle, UINT position, UINT flags)
{
    return remove_item(handle, position, flags, false);
}

QAPI BOOL DeleteMenu(HMENU handle, UINT position, UINT flags)
{
    return remove_item(handle, position, flags, true);
}

QAPI BOOL EnableMenuItem(HMENU handle, UINT item, UINT enable)
{
    WmLock lock = lock_wm();
    // `enable` serves twice: its position bit tells locate how to read `item`, and its state bits
    // are the new value.
    MenuItem* found = locate(handle, item, enable).item();
    if (!found)
        return -1;
    // The previous state lies between 0 and 3, so it cannot be confused with the -1 for failure.
    // Enabling a greyed item returns 1 and leaves both bits clear.
    UINT previous = found->flags & kStateBits;
    found->flags = (found->flags & ~kStateBits) | (enable & kStateBits);
    return BOOL(previous);
}

QAPI DWORD CheckMenuItem(HMENU handle, UINT item, UINT check)
{
    WmLock lock = lock_wm();
    MenuItem* found = locate(handle, item, check).item();
    if (!found)
        return DWORD(-1);
    DWORD previous = found->flags & MF_CHECKED;
    found->flags = (found->flags & ~UINT(MF_CHECKED)) | (check & MF_CHECKED);
    return previous;
}

QAPI int GetMenuItemCount(HMENU handle)
{
    WmLock lock = lock_wm();
    Menu* menu = lookup(handle);
    // An empty menu gives 0, so -1 is left to mean a bad handle.
    return menu ? int(menu->items.size()) : -1;
}

QAPI UINT GetMenuItemID(HMENU handle, int position)
{
    WmLock lock = lock_wm();
    // Checked before the cast, which would turn a negative position into a very large one.
    if (position < 0)
        return UINT(-1);
    const MenuItem* found = locate(handle, UINT(position), MF_BYPOSITION).item();
    if (!found || (found->flags & MF_POPUP))
        return UINT(-1);
    return found->id;
}

QAPI UINT GetMenuState(HMENU handle, UINT item, UINT flags)
{
    WmLock lock = lock_wm();
    const MenuItem* found = locate(handle, item, flags).item();
    if (!found)
        return UINT(-1);
    if (found->flags & MF_POPUP) {
        const Menu* sub = menu_from_handle(found->submenu);
        // The count goes into the second byte and the flags into the low one: a plain popup item
        // with three entries gives 0x0310. The clamp to 255 keeps the count within its byte.
        UINT count = sub ? UINT(std::min<size_t>(sub->items.size(), 0xFF)) : 0;
        return (count << 8) | (found->flags & 0xFF);
    }
    return found->flags;
}

QAPI int GetMenuStringA(HMENU handle, UINT item, LPSTR buffer, int size, UINT flags)
{
    WmLock lock = lock_wm();
    const MenuItem* found = locate(handle, item, flags).item();
    if (!found) {
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    // Without a usable buffer the result is the full text length, not counting the terminator.
    if (!buffer || size <= 0)
        return int(found->text.size());
    // One byte is kept for the terminator: "Options" with a size of 5 copies "Opti" and returns 4.
    size_t count = std::min(found->text.size(), size_t(size - 1));
    std::memcpy(buffer, found->text.data(), count);
    buffer[count] = '\0';
    return int(count);
}

QAPI HMENU GetSubMenu(HMENU handle, int position)
{
    WmLock lock = lock_wm();
    if (position < 0)
        return nullptr;
    const MenuItem* found = locate(handle, UINT(position), MF_BYPOSITION).item();
    // The handle is checked again because the submenu may have been destroyed while the item still
    // holds it.
    if (!found || !(found->flags & MF_POPUP) || !menu_from_handle(found->submenu))
        return nullptr;
    return found->submenu;
}
