// The stacking of our windows among the root's children. A window that a
// window manager took lies inside its frame: the frame is what stacks.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace display::x11 {

// The root's child that holds `window` (itself when nothing holds it).
// Lock held.
::Window frame_of(Display* display, ::Window root, ::Window window);

// The windows of `wanted` (topmost first) to raise, in the order to raise
// them, so that they come to lie in that order; `shown` is their present
// order, topmost first. The fewest that do it: the lower windows already
// in order stay where they are.
std::vector<::Window> windows_to_raise(const std::vector<::Window>& wanted,
                                       const std::vector<::Window>& shown);

} // namespace display::x11
