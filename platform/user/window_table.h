// The table behind window handles.
#pragma once

#include "user/slot_table.h"
#include "user/window.h"
#include "user/wm_lock.h"

#include <cstdint>

namespace user {

class WindowTable : public SlotTable<Window> {
public:
    static WindowTable& the();
};

// The window, or null with ERROR_INVALID_WINDOW_HANDLE. Lock held.
Window* live_window(HWND handle);

// The handle's value, and back.
inline uintptr_t handle_value(HWND handle) { return reinterpret_cast<uintptr_t>(handle); }
inline HWND handle_from_value(uintptr_t value) { return reinterpret_cast<HWND>(value); }

} // namespace user
