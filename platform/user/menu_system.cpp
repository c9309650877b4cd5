/*
 * Gives a window its own menu the first time GetSystemMenu asks for it, and on request brings the
 * greying of its entries in step with the window's state. Menu and window hold each other's
 * handles, which is how a menu handle leads back to its window. The shared records are read and
 * changed under the window-system lock.
 */
#include "user/menu_system.h"
#include "user/menu_table.h"
#include "user/window.h"
#include "user/window_table.h"
#include "user/wm_lock.h"

#include <windows.h>

namespace user::menus {

namespace {

struct StandardEntry {
    UINT flags;
    UINT command;
    const char* text;
};

constexpr StandardEntry kStandard[] = {
    { MF_STRING, SC_RESTORE, "&Restore" },
    { MF_STRING, SC_MOVE, "&Move" },
    { MF_STRING, SC_SIZE, "&Size" },
    { MF_STRING, SC_MINIMIZE, "Mi&nimize" },
    { MF_STRING, SC_MAXIMIZE, "Ma&ximize" },
    { MF_SEPARATOR, 0, nullptr },
    { MF_STRING, SC_CLOSE, "&Close\tAlt+F4" },
};

// Needs the lock held by the caller. The two records are linked only after create_menu succeeds,
// so a failure leaves the window without a menu.
Menu* make_window_menu(Window* window)
{
    Menu* menu = create_menu();
    if (!menu)
        return nullptr;
    menu->window = window->handle;
    for (const StandardEntry& entry : kStandard) {
        MenuItem item;
        item.flags = entry.flags;
        item.id = entry.command;
        if (entry.text)
            item.text = entry.text;
        menu->items.push_back(std::move(item));
    }
    window->menu = menu->handle;
    return menu;
}

} // namespace

void grey_standard_entries(HWND hwnd, HMENU handle)
{
    WmLock lock = lock_wm();
    Window* window = window_from_handle(hwnd);
    Menu* menu = menu_from_handle(handle);
    if (!window || !menu)
        return;
    DWORD style = window->style;
    bool minimized = style & WS_MINIMIZE;
    bool maximized = style & WS_MAXIMIZE;
    // A window without a class record counts as closable.
    bool no_close = window->window_class && (window->window_class->style & CS_NOCLOSE);
    const struct {
        UINT command;
        bool applies;
    } rules[] = {
        { SC_RESTORE, minimized || maximized },
        { SC_MOVE, !maximized },
        { SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized },
        { SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized },
        { SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized },
        { SC_CLOSE, !no_close },
    };
    for (const auto& rule : rules) {
        // Entries no longer in the menu are skipped. Both state bits are cleared first, so for a
        // minimized window Restore loses any grey and Size gains it.
        if (MenuItem* item = find_item(menu, rule.command, MF_BYCOMMAND).item())
            item->flags = (item->flags & ~UINT(MF_GRAYED | MF_DISABLED)) | (rule.applies ? 0 : MF_GRAYED);
    }
}

HWND window_of_menu(HMENU handle)
{
    WmLock lock = lock_wm();
    Menu* menu = menu_from_handle(handle);
    // The window is looked up too, so a handle that no longer names one yields null.
    return menu && window_from_handle(menu->window) ? menu->window : nullptr;
}

} // namespace user::menus

using namespace user;
using namespace user::menus;

QAPI HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    WmLock lock = lock_wm();
    Window* window = live_window(hwnd);
    if (!window)
        return nullptr;
    Menu* menu = menu_from_handle(window->menu);
    // Reverting only discards the copy; the next call without it builds a fresh one.
    if (revert) {
        if (menu)
            destroy_menu(menu);
        window->menu = nullptr;
        return nullptr;
    }
    if (!menu)
        menu = make_window_menu(window);
    if (!menu) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return menu->handle;
}
