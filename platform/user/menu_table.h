// The records behind menu handles. A handle is a slot index and the slot's
// generation, so a destroyed menu's handle never names its successor. All
// of it is guarded by the window-system lock.
#pragma once

#include <windows.h>
#include <win/menus.h>

#include <string>
#include <vector>

namespace user {
struct Window;
}

namespace user::menus {

struct MenuItem {
    UINT flags = 0;            // MF_ state and kind bits, never MF_BYPOSITION
    UINT id = 0;               // the command; 0 for a submenu
    HMENU submenu = nullptr;   // with MF_POPUP
    std::string text;
};

struct Menu {
    HMENU handle = nullptr;
    std::vector<MenuItem> items;
    HWND window = nullptr;     // a window menu: the window whose copy it is
};

// Lock held for all of these.
Menu* create_menu();
// Null for a destroyed menu.
Menu* menu_from_handle(HMENU handle);
// Frees the menu and, depth first, the submenus it holds.
void destroy_menu(Menu* menu);

// Where an item lies: the menu that holds it and its index there.
struct ItemPlace {
    Menu* menu = nullptr;
    size_t index = 0;
    MenuItem* item() const { return menu ? &menu->items[index] : nullptr; }
};
// By place (MF_BYPOSITION in `flags`) or by command, searching submenus
// depth first in order; menu null when there is none.
ItemPlace find_item(Menu* menu, UINT item, UINT flags);

// The window is going: its window menu goes with it.
void free_window_menu(Window* window);

} // namespace user::menus
