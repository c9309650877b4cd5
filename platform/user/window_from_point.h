// Which window lies under a point of the screen.
#pragma once

#include "user/window.h"

#include <vector>

namespace user::input {

// The deepest visible window under the point by the tree alone: the
// topmost top-level window that contains it, then its children. A disabled
// child gives the point to its parent; the windows in `passed` (those that
// let the point through) are looked through. Call with the lock held.
Window* window_under(POINT screen, const std::vector<HWND>& passed = {});

enum class AskScope {
    CallingThread,  // only the calling thread's windows are asked
    AnyThread,      // every window of the program is asked
};

struct Hit {
    HWND window = nullptr;
    LRESULT code = HTNOWHERE;
};

// The window under the point that does not answer WM_NCHITTEST with
// HTTRANSPARENT, and its answer. Windows outside `scope` and other clients'
// windows are taken as they are. Call without the lock.
Hit hit_window(POINT screen, AskScope scope);

} // namespace user::input
