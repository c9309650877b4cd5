// Activation and keyboard focus. One top-level window of the program is
// active (it is also the foreground window) and the focus is in it or in
// one of its children; each thread sees them only when they are its own.
#pragma once

#include "user/window.h"

namespace user::input {

enum class Activation { Api, Click };

// Makes the window's top-level window the active one (null: none), with
// the platform's messages to the old and the new. Call without the lock.
void activate(HWND window, Activation how);

// The display moved the keyboard to a top-level window of ours (native),
// or (0) to another program: activation follows. Call without the lock.
void focus_moved_by_display(display::NativeWindow native);

// Whatever thread they belong to. Call with the lock held.
Window* active_window();
Window* focus_window();

} // namespace user::input
