// The window system's side of input: the input router fed by the display
// (display/input_sink.h), key state, capture, focus and activation. What the
// rest of the window system tells it about windows and messages is here.
#pragma once

#include "user/window.h"

namespace user::input {

// Installs the router as the display's input sink (called once, before the
// first window is created).
void install();

// A thread took an input message from its queue: GetKeyState on that
// thread now answers as of this message.
void message_retrieved(const MSG& msg);

// A window is being destroyed or hidden: capture, focus and activation
// move off it as the platform does.
void window_destroyed(Window* window);
void window_hidden(Window* window);

} // namespace user::input
