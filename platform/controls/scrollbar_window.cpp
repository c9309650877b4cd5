/*
 * Connects the shared scroll-bar geometry, painting and tracking to the bars in a window's frame.
 * window_bar_view copies the window's record and the bar's place into a BarView under the
 * window-system lock, and painting works from that copy. Presses are passed on to track with the
 * bar that the hit code names.
 */
#include "controls/scrollbar_window.h"

#include "controls/scrollbar_bars.h"
#include "controls/scrollbar_info.h"
#include "controls/scrollbar_paint.h"
#include "user/nonclient_layout.h"
#include "user/window.h"
#include "user/wm_lock.h"

namespace controls {

namespace scroll {

namespace {

bool same_thread(HWND window)
{
    return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

void paint_bar(HWND window, int bar, HDC dc)
{
    BarView view;
    if (!window_bar_view(window, bar, view))
        return;
    Geometry geometry = layout(view.rect, view.vertical, view.state, drag_offset(window, bar));
    Look look;
    look.pressed = pressed_part(window, bar);
    paint(dc, geometry, view.state, look);
}

} // namespace

// Fails for a handle with no window and for a bar that the layout gives no area, so callers need
// not check the styles first. The rectangle is relative to the window's corner, and origin holds
// that corner on the screen.
bool window_bar_view(HWND window, int bar, BarView& view)
{
    user::WmLock lock = user::lock_wm();
    user::Window* w = user::window_from_handle(window);
    if (!w)
        return false;
    RECT rect = user::screen_rect_of(w);
    user::nc::Layout layout = user::nc::layout_for(w->style, w->ex_style, rect.right - rect.left,
                                                   rect.bottom - rect.top);
    view.rect = bar == SB_HORZ ? layout.hscroll : layout.vscroll;
    if (view.rect.right <= view.rect.left || view.rect.bottom <= view.rect.top)
        return false;
    view.origin = POINT { rect.left, rect.top };
    view.vertical = bar == SB_VERT;
    view.state = state_of(info_of(w, bar));
    // A disabled window makes its bars look disabled in this copy only; the window's record keeps
    // its own flag.
    view.state.enabled = view.state.enabled && !(w->style & WS_DISABLED);
    return true;
}

void window_bar_redraw(HWND window, int bar)
{
    if (!IsWindowVisible(window))
        return;
    // Only the window's own thread draws at once. For any other caller the frame is marked
    // invalid, to be painted later.
    if (!same_thread(window)) {
        // Only the frame: the client area keeps what it shows.
        RECT nothing {};
        RedrawWindow(window, &nothing, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
        return;
    }
    if (HDC dc = GetWindowDC(window)) {
        paint_bar(window, bar, dc);
        ReleaseDC(window, dc);
    }
}

// Writes the one field under the lock and does not redraw; a handle without a window is ignored.
void window_bar_set_track_position(HWND window, int bar, int pos)
{
    user::WmLock lock = user::lock_wm();
    if (user::Window* w = user::window_from_handle(window))
        info_of(w, bar).track_pos = pos;
}

} // namespace scroll

void paint_window_scroll_bars(HWND window, HDC window_dc)
{
    scroll::paint_bar(window, SB_HORZ, window_dc);
    scroll::paint_bar(window, SB_VERT, window_dc);
}

void track_window_scroll_bar(HWND window, WPARAM hit, POINT screen)
{
    if (hit == HTHSCROLL)
        scroll::track(window, SB_HORZ, screen);
    else if (hit == HTVSCROLL)
        scroll::track(window, SB_VERT, screen);
}

} // namespace controls
