/*
 * Keeps the menu records in one slot table and walks the tree that submenu handles form. Items
 * refer to submenus by handle, so each step looks the handle up again and a destroyed submenu
 * simply drops out. Both walks carry a set of visited menus, which ends them even if a menu
 * contains itself.
 */
#include "user/menu_table.h"
#include "user/slot_table.h"
#include "user/window.h"
#include "user/wm_lock.h"

#include <unordered_set>

namespace user::menus {

namespace {

SlotTable<Menu>& table()
{
    // Never deleted, so no destructor runs at exit while menus may still be looked up.
    static auto* menus = new SlotTable<Menu>;
    return *menus;
}

void destroy_tree(Menu* menu, std::unordered_set<Menu*>& seen)
{
    if (!seen.insert(menu).second)
        return;
    // Submenus are released before their parent, whose items are still being read here.
    for (const MenuItem& item : menu->items) {
        if (Menu* sub = (item.flags & MF_POPUP) ? menu_from_handle(item.submenu) : nullptr)
            destroy_tree(sub, seen);
    }
    if (menu->window) {
        // The window's handle is cleared only if it still names this menu, not another one.
        if (Window* window = window_from_handle(menu->window); window && window->menu == menu->handle)
            window->menu = nullptr;
    }
    table().release(menu);
}

bool search(Menu* menu, UINT id, ItemPlace& place, std::unordered_set<Menu*>& seen)
{
    if (!seen.insert(menu).second)
        return false;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        // A submenu row is entered but never matched by its own id.
        if (item.flags & MF_POPUP) {
            if (Menu* sub = menu_from_handle(item.submenu); sub && search(sub, id, place, seen))
                return true;
        } else if (item.id == id && !(item.flags & MF_SEPARATOR)) {
            place = ItemPlace { menu, i };
            return true;
        }
    }
    return false;
}

} // namespace

Menu* create_menu()
{
    return table().allocate();
}

Menu* menu_from_handle(HMENU handle)
{
    return table().find(handle);
}

void destroy_menu(Menu* menu)
{
    std::unordered_set<Menu*> seen;
    destroy_tree(menu, seen);
}

ItemPlace find_item(Menu* menu, UINT item, UINT flags)
{
    if (!menu)
        return {};
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size())
            return {};
        return ItemPlace { menu, item };
    }
    ItemPlace place;
    std::unordered_set<Menu*> seen;
    search(menu, item, place, seen);
    return place;
}

void free_window_menu(Window* window)
{
    if (Menu* menu = window->menu ? table().find(window->menu) : nullptr)
        destroy_menu(menu);
    window->menu = nullptr;
}

} // namespace user::menus
