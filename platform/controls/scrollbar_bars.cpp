/*
 * Passes requests to view, redraw or move a bar on to the code for its kind: SB_CTL to the
 * control, SB_HORZ and SB_VERT to the window's own bars. It also works out who hears a bar's
 * scroll messages, and keeps one press per thread, which painting consults for the held part and
 * the dragged thumb.
 */
#include "controls/scrollbar_bars.h"

namespace controls::scroll {

bool view_of(HWND window, int bar, BarView& view)
{
    if (bar == SB_CTL)
        return control_view(window, view);
    if (bar == SB_HORZ || bar == SB_VERT)
        return window_bar_view(window, bar, view);
    return false;
}

void redraw(HWND window, int bar)
{
    if (bar == SB_CTL)
        control_redraw(window);
    else if (bar == SB_HORZ || bar == SB_VERT)
        window_bar_redraw(window, bar);
}

void set_track_position(HWND window, int bar, int pos)
{
    if (bar == SB_CTL)
        control_set_track_position(window, pos);
    else if (bar == SB_HORZ || bar == SB_VERT)
        window_bar_set_track_position(window, bar, pos);
}

Listener listener_of(HWND window, int bar)
{
    Listener listener;
    if (bar == SB_CTL) {
        listener.window = GetParent(window);
        listener.message = (GetWindowLongA(window, GWL_STYLE) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        listener.control = reinterpret_cast<LPARAM>(window);
    } else {
        listener.window = window;
        listener.message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    }
    return listener;
}

void send_scroll(const Listener& listener, int code, int pos)
{
    // A control without a parent has nobody to tell. The message carries only 16 bits of the
    // position, so 70000 arrives as 4464.
    if (listener.window)
        SendMessageA(listener.window, listener.message, MAKEWPARAM(WORD(code), WORD(pos)),
                     listener.control);
}

Pressed& pressed_on_this_thread()
{
    thread_local Pressed pressed;
    return pressed;
}

Part pressed_part(HWND window, int bar)
{
    const Pressed& pressed = pressed_on_this_thread();
    return pressed.window == window && pressed.bar == bar ? pressed.part : Part::None;
}

int drag_offset(HWND window, int bar)
{
    const Pressed& pressed = pressed_on_this_thread();
    // -1 means that this thread is not dragging this bar's thumb.
    return pressed.window == window && pressed.bar == bar ? pressed.drag_offset : -1;
}

} // namespace controls::scroll
