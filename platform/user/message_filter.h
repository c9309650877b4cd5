// The window and range filter of GetMessageA and PeekMessageA.
#pragma once

#include "user/window.h"

namespace user {

struct MessageFilter {
    HWND window = nullptr;  // null: every message of the thread; (HWND)-1: thread messages only
    UINT min = 0;
    UINT max = 0;

    bool range_matches(UINT message) const
    {
        return (min == 0 && max == 0) || (message >= min && message <= max);
    }
    // Call with the lock held.
    bool window_matches(HWND hwnd) const;
    bool matches(const MSG& msg) const { return window_matches(msg.hwnd) && range_matches(msg.message); }
};

} // namespace user
