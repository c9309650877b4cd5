// A window's own scroll bars (WS_HSCROLL, WS_VSCROLL), as the non-client
// area draws and presses them.
#pragma once

#include <windows.h>

namespace controls {

// Draws the window's bars into its window DC.
void paint_window_scroll_bars(HWND window, HDC window_dc);

// A press on one of them (hit is HTHSCROLL or HTVSCROLL) at a screen point.
void track_window_scroll_bar(HWND window, WPARAM hit, POINT screen);

} // namespace controls
