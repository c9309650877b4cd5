#include "user/window_table.h"

#include "user/wm_lock.h"

namespace user {

WindowTable& WindowTable::the()
{
    static auto* table = new WindowTable;
    return *table;
}

Window* WindowTable::allocate()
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
    slot.generation = slot.generation >= max_generation ? 1 : uint16_t(slot.generation + 1);
    slot.window = std::make_unique<Window>();
    slot.window->handle = handle_from_value((uintptr_t(slot.generation) << 16) | index);
    return slot.window.get();
}

void WindowTable::release(Window* window)
{
    uintptr_t index = handle_value(window->handle) & 0xFFFF;
    if (index == 0 || index >= m_slots.size() || m_slots[index].window.get() != window)
        return;
    m_slots[index].window.reset();
    m_free.push_back(uint32_t(index));
}

Window* WindowTable::find(HWND handle) const
{
    uintptr_t value = handle_value(handle);
    uintptr_t index = value & 0xFFFF;
    uintptr_t generation = value >> 16;
    if (index == 0 || index >= m_slots.size() || generation == 0 || generation > max_generation)
        return nullptr;
    const Slot& slot = m_slots[index];
    if (slot.generation != generation || !slot.window)
        return nullptr;
    return slot.window.get();
}

Window* window_from_handle(HWND handle)
{
    if (!handle)
        return nullptr;
    return WindowTable::the().find(handle);
}

} // namespace user
