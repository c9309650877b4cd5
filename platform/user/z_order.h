// The order of windows among their siblings. Top-level windows keep three
// bands, topmost windows first and windows placed at HWND_BOTTOM last, and
// an owned window always stays above its owner (an owner's band is its
// owned windows' band too).
#pragma once

#include "user/window.h"

namespace user::z_order {

// A new top-level window: at the top of its band. Lock held.
void place_new(Window* window);

// Moves the window as SetWindowPos's insert-after asks (HWND_TOP,
// HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or a sibling to go below);
// its owned windows come along above it. Returns whether the order
// changed. Lock held.
bool apply(Window* window, HWND insert_after);

// Whether a top-level window lies in the bottom band (placed at
// HWND_BOTTOM itself, or owned by a window that was). Lock held.
bool in_bottom_band(const Window* window);

} // namespace user::z_order
