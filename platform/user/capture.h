// The mouse capture: one window in the program holds it at a time, and
// every pointer event goes to it while it does.
#pragma once

#include "user/window.h"

namespace user::input {

// The window that has the mouse, whichever thread it belongs to. Call with
// the lock held.
Window* capture_window();

// The capture leaves a window that is going away or hidden, without a
// message to it. Call with the lock held.
void forget_capture(Window* window);

} // namespace user::input
