// The table behind window handles. A handle is a slot index and the slot's
// generation, so a handle of a destroyed window never names its successor
// and a made-up value names nothing.
#pragma once

#include "user/window.h"
#include "user/wm_lock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace user {

class WindowTable {
public:
    static WindowTable& the();

    // A new, unlinked window with a fresh handle; null when the table is full.
    Window* allocate();
    void release(Window* window);
    Window* find(HWND handle) const;

    template<typename Fn>
    void for_each(Fn&& fn) const
    {
        for (const Slot& slot : m_slots) {
            if (slot.window)
                fn(slot.window.get());
        }
    }

private:
    struct Slot {
        std::unique_ptr<Window> window;
        uint16_t generation = 0;
    };

    static constexpr uint32_t max_slots = 0xFFFF;
    static constexpr uint16_t max_generation = 0x7FFF;  // keeps handles positive as a LONG

    std::vector<Slot> m_slots = std::vector<Slot>(1);  // slot 0 is never used
    std::vector<uint32_t> m_free;
};

// The handle's value, and back.
inline uintptr_t handle_value(HWND handle) { return reinterpret_cast<uintptr_t>(handle); }
inline HWND handle_from_value(uintptr_t value) { return reinterpret_cast<HWND>(value); }

} // namespace user
