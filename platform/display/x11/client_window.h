// Finding another client's own top-level window inside what a window
// manager put around it.
#pragma once

#include <X11/Xlib.h>

namespace display::x11 {

// The client window at or below `child` (a child of the root): the one that
// carries WM_STATE, a few levels down a window manager's frame; without a
// window manager nobody sets WM_STATE, and a child of the root that names
// its class is the client's window. None when there is none. The caller
// traps errors: the windows may go away meanwhile.
::Window client_window_in(Display* display, Atom wm_state, ::Window child);

} // namespace display::x11
