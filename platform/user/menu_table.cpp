#include "user/menu_table.h"
#include "user/window.h"
#include "user/wm_lock.h"

#include <cstdint>
#include <memory>
#include <unordered_set>

namespace user::menus {

namespace {

class MenuTable {
public:
    static MenuTable& the()
    {
        static auto* table = new MenuTable;
        return *table;
    }

    Menu* allocate()
    {
        uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            if (m_slots.size() > max_slots)
                return nullptr;
            index = uint32_t(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& slot = m_slots[index];
        slot.generation = uint16_t(slot.generation % max_generation + 1);
        slot.menu = std::make_unique<Menu>();
        slot.menu->handle = reinterpret_cast<HMENU>(uintptr_t(slot.generation) << 16 | index);
        return slot.menu.get();
    }

    Menu* find(HMENU handle) const
    {
        uintptr_t value = reinterpret_cast<uintptr_t>(handle);
        uint32_t index = uint32_t(value & 0xFFFF);
        if (value >> 31 || index == 0 || index >= m_slots.size())
            return nullptr;
        const Slot& slot = m_slots[index];
        if (!slot.menu || slot.generation != uint16_t(value >> 16))
            return nullptr;
        return slot.menu.get();
    }

    void release(Menu* menu)
    {
        uint32_t index = uint32_t(reinterpret_cast<uintptr_t>(menu->handle) & 0xFFFF);
        m_slots[index].menu.reset();
        m_free.push_back(index);
    }

    template<typename Fn>
    void for_each(Fn&& fn)
    {
        for (Slot& slot : m_slots) {
            if (slot.menu)
                fn(slot.menu.get());
        }
    }

private:
    struct Slot {
        std::unique_ptr<Menu> menu;
        uint16_t generation = 0;
    };

    static constexpr uint32_t max_slots = 0xFFFF;
    static constexpr uint16_t max_generation = 0x7FFF;

    std::vector<Slot> m_slots = std::vector<Slot>(1);  // slot 0 is never used
    std::vector<uint32_t> m_free;
};

void destroy_tree(Menu* menu, std::unordered_set<Menu*>& seen)
{
    if (!seen.insert(menu).second)
        return;
    for (const MenuItem& item : menu->items) {
        if (Menu* sub = (item.flags & MF_POPUP) ? menu_from_handle(item.submenu) : nullptr)
            destroy_tree(sub, seen);
    }
    if (menu->window) {
        if (Window* window = window_from_handle(menu->window); window && window->menu == menu->handle)
            window->menu = nullptr;
    }
    MenuTable::the().release(menu);
}

bool search(Menu* menu, UINT id, ItemPlace& place, std::unordered_set<Menu*>& seen)
{
    if (!seen.insert(menu).second)
        return false;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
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
    return MenuTable::the().allocate();
}

Menu* menu_from_handle(HMENU handle)
{
    Menu* menu = MenuTable::the().find(handle);
    // A window menu goes with its window.
    if (menu && menu->window && !window_from_handle(menu->window)) {
        destroy_menu(menu);
        return nullptr;
    }
    return menu;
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

void sweep_window_menus()
{
    // By handle: freeing one may free another as its submenu.
    std::vector<HMENU> orphans;
    MenuTable::the().for_each([&](Menu* menu) {
        if (menu->window && !window_from_handle(menu->window))
            orphans.push_back(menu->handle);
    });
    for (HMENU orphan : orphans) {
        if (Menu* menu = menu_from_handle(orphan))
            destroy_menu(menu);
    }
}

} // namespace user::menus
