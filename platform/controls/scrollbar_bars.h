// The two kinds of scroll bar behind one interface: the "ScrollBar"
// control (SB_CTL, the window is the control) and a window's own bars
// (SB_HORZ, SB_VERT, drawn in its non-client area). Tracking, drawing and
// the scroll-bar functions reach either through these.
#pragma once

#include "controls/scrollbar_geometry.h"

namespace controls::scroll {

// Where a bar lies and what it holds.
struct BarView {
    RECT rect {};      // in the coordinates it is drawn in: the control's client
                       // area, or the whole window for a window's own bar
    POINT origin {};   // where those coordinates start on the screen
    bool vertical = false;
    State state;
};

// False when the window has no such bar showing.
bool view_of(HWND window, int bar, BarView& view);

// Draws the bar as it is now, from the window's own thread; another
// thread's window draws it at its next paint.
void redraw(HWND window, int bar);

// Changes the position that SIF_TRACKPOS reports while the thumb is dragged.
void set_track_position(HWND window, int bar, int pos);

// Who hears WM_HSCROLL or WM_VSCROLL from the bar, and its lParam: a
// control tells its parent with its own handle, a window's own bar tells
// the window with none.
struct Listener {
    HWND window = nullptr;
    UINT message = WM_VSCROLL;
    LPARAM control = 0;
};
Listener listener_of(HWND window, int bar);
void send_scroll(const Listener& listener, int code, int pos = 0);

// What a press the calling thread is tracking looks like, for the bar it
// holds: the part held down and, while the thumb is dragged, where it is.
struct Pressed {
    HWND window = nullptr;
    int bar = SB_CTL;
    Part part = Part::None;
    int drag_offset = -1;
};
Pressed& pressed_on_this_thread();
Part pressed_part(HWND window, int bar);
int drag_offset(HWND window, int bar);

// Runs the press at `screen` on the bar until the button comes up: arrows
// and trough repeat while held, the thumb follows the pointer.
void track(HWND window, int bar, POINT screen);

// The control's part of the interface (scrollbar_control.cpp).
bool is_scroll_bar_control(HWND window);
bool control_view(HWND window, BarView& view);
void control_redraw(HWND window);
void control_set_track_position(HWND window, int pos);

// A window's own bars (scrollbar_window.cpp).
bool window_bar_view(HWND window, int bar, BarView& view);
void window_bar_redraw(HWND window, int bar);
void window_bar_set_track_position(HWND window, int bar, int pos);

} // namespace controls::scroll
