/*
 * Runs the scroll bar that is a window of its own. Its object holds the range, page, position and
 * disabled arrows in one state, which SBM_ messages read and change and from which painting works.
 * Setting the position or range goes through set_info, which applies the change and redraws if
 * asked. A key does not move the bar: it sends a scroll message to the parent, and the position
 * changes only when a message sets it. The functions at the end find the object from a window
 * handle for the code shared with windows' own bars.
 */
#include "controls/scrollbar_control.h"

#include "controls/scrollbar_bars.h"
#include "controls/scrollbar_paint.h"
#include "user/window_class.h"
#include "user/wm_lock.h"

#include <memory>

namespace controls {

// Returns null for a window of another class, whose extra bytes could hold anything, so the class
// is checked before they are read as a pointer. The test looks at the class's procedure, not the
// window's, so a subclassed scroll bar is still recognised.
ScrollBarControl* ScrollBarControl::of(HWND window)
{
    {
        user::WmLock lock = user::lock_wm();
        user::Window* w = user::window_from_handle(window);
        if (!w || !w->window_class || !w->window_class->system
            || w->window_class->proc != &ScrollBarControl::window_proc)
            return nullptr;
    }
    return reinterpret_cast<ScrollBarControl*>(GetWindowLongPtrA(window, 0));
}

LRESULT ScrollBarControl::window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto make = [window](CREATESTRUCTA*) { return std::make_unique<ScrollBarControl>(window); };
    return dispatch<ScrollBarControl>(window, message, wParam, lParam, make);
}

bool ScrollBarControl::vertical() const
{
    return (GetWindowLongA(m_window, GWL_STYLE) & SBS_VERT) != 0;
}

LRESULT ScrollBarControl::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_window, &ps);
        if (dc)
            paint(dc);
        EndPaint(m_window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, which leaves all drawing to WM_PAINT and avoids a
        // flash before it.
        return 1;
    case WM_SIZE:
        InvalidateRect(m_window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click.
    // Treating it as a press lets fast clicking on an arrow count every time.
    case WM_LBUTTONDBLCLK:
        button_down(POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case WM_KEYDOWN:
        return key_down(UINT(wParam));
    case WM_GETDLGCODE:
        // Asks a dialog to leave the arrow keys to the bar instead of moving the focus with them.
        return DLGC_WANTARROWS;
    case WM_SETCURSOR:
        // The default handling offers the cursor to the parent first; TRUE means it has been dealt
        // with and must not be replaced by the arrow.
        if (DefWindowProcA(m_window, message, wParam, lParam))
            return TRUE;
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    case WM_SETFOCUS:
        m_focused = true;
        redraw();
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        redraw();
        return 0;
    case WM_ENABLE:
        redraw();
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case SBM_SETPOS:
        return set_position(int(wParam), lParam != 0);
    case SBM_GETPOS:
        return m_state.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        return set_range(int(wParam), int(lParam), message == SBM_SETRANGEREDRAW);
    case SBM_GETRANGE:
        // Either pointer may be null, and then that end of the range is not reported.
        if (auto* min = reinterpret_cast<LPINT>(wParam))
            *min = m_state.min;
        if (auto* max = reinterpret_cast<LPINT>(lParam))
            *max = m_state.max;
        return 0;
    case SBM_ENABLE_ARROWS:
        return enable_arrows(UINT(wParam));
    case SBM_SETSCROLLINFO:
        return set_info(reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info || !(info->fMask & SIF_ALL))
            return FALSE;
        scroll::fill_info(m_state, *info);
        return TRUE;
    }
    default:
        return DefWindowProcA(m_window, message, wParam, lParam);
    }
}

LRESULT ScrollBarControl::set_info(const SCROLLINFO* info, bool redraw_now)
{
    // Without a structure nothing changes, and the caller just gets the current position.
    if (!info)
        return m_state.pos;
    scroll::apply_info(m_state, *info);
    if (redraw_now)
        redraw();
    return m_state.pos;
}

LRESULT ScrollBarControl::set_position(int pos, bool redraw_now)
{
    // Saved before the change, since set_info returns the new position while SBM_SETPOS answers
    // with the previous one.
    int old = m_state.pos;
    SCROLLINFO info { sizeof info, SIF_POS, 0, 0, 0, pos, 0 };
    set_info(&info, redraw_now);
    return old;
}

LRESULT ScrollBarControl::set_range(int min, int max, bool redraw_now)
{
    // The answer is the position before the change, not the old range.
    int old = m_state.pos;
    SCROLLINFO info { sizeof info, SIF_RANGE, min, max, 0, 0, 0 };
    set_info(&info, redraw_now);
    return old;
}

LRESULT ScrollBarControl::enable_arrows(UINT arrows)
{
    // Bits other than those of the two arrows are dropped. Asking for what is already set returns
    // FALSE and draws nothing.
    UINT wanted = arrows & ESB_DISABLE_BOTH;
    if (m_state.disabled_arrows == wanted)
        return FALSE;
    m_state.disabled_arrows = wanted;
    redraw();
    return TRUE;
}

LRESULT ScrollBarControl::key_down(UINT key)
{
    int code;
    switch (key) {
    case VK_UP:
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return 0;
    }
    // The bar ignores keys when either its own state or its window is disabled.
    if (!m_state.enabled || !IsWindowEnabled(m_window))
        return 0;
    // The listener is worked out before anything is sent, because the parent's handler may destroy
    // this control. For the same reason SB_ENDSCROLL follows only if the control still exists.
    scroll::Listener listener = scroll::listener_of(m_window, SB_CTL);
    scroll::send_scroll(listener, code);
    if (!m_destroyed)
        scroll::send_scroll(listener, SB_ENDSCROLL);
    return 0;
}

void ScrollBarControl::button_down(POINT point)
{
    // Only a bar that is a tab stop takes the focus on a press. The focus change runs other
    // handlers, which may destroy the control, hence the test after it.
    if (GetWindowLongA(m_window, GWL_STYLE) & WS_TABSTOP)
        SetFocus(m_window);
    if (m_destroyed)
        return;
    // The tracking code expects screen coordinates, while the mouse message gave client ones.
    ClientToScreen(m_window, &point);
    scroll::track(m_window, SB_CTL, point);
}

void ScrollBarControl::paint(HDC dc)
{
    RECT client {};
    GetClientRect(m_window, &client);
    // Works on a copy, so that a disabled window is drawn disabled without losing the bar's own
    // setting for when the window is enabled again.
    scroll::State state = m_state;
    state.enabled = state.enabled && IsWindowEnabled(m_window);
    scroll::Geometry geometry = scroll::layout(client, vertical(), state,
                                               scroll::drag_offset(m_window, SB_CTL));
    scroll::Look look;
    look.pressed = scroll::pressed_part(m_window, SB_CTL);
    look.focused = m_focused;
    // The parent may supply the brush for the trough; it gets the DC and this window's handle.
    if (HWND parent = GetParent(m_window))
        look.trough_brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, WM_CTLCOLORSCROLLBAR, WPARAM(dc), LPARAM(m_window)));
    scroll::paint(dc, geometry, state, look);
}

void ScrollBarControl::redraw()
{
    if (!IsWindowVisible(m_window))
        return;
    // Another thread's window is only marked for repainting, and its own thread draws it. On the
    // same thread the bar is drawn at once, without waiting for WM_PAINT.
    if (GetWindowThreadProcessId(m_window, nullptr) != GetCurrentThreadId()) {
        InvalidateRect(m_window, nullptr, FALSE);
        return;
    }
    if (HDC dc = GetDC(m_window)) {
        paint(dc);
        ReleaseDC(m_window, dc);
    }
}

namespace {

// The extra bytes have room for one pointer, the one that ScrollBarControl::of reads at offset 0.
const user::SystemClassRegistration registration("ScrollBar", ScrollBarControl::window_proc,
                                                  CS_DBLCLKS, sizeof(LONG_PTR));

} // namespace

namespace scroll {

bool is_scroll_bar_control(HWND window)
{
    return ScrollBarControl::of(window) != nullptr;
}

bool control_view(HWND window, BarView& view)
{
    ScrollBarControl* bar = ScrollBarControl::of(window);
    if (!bar)
        return false;
    GetClientRect(window, &view.rect);
    // The rectangle is in client coordinates, so the origin is the client area's corner on the
    // screen: a corner at 300, 200 puts client point 5, 10 at 305, 210.
    view.origin = POINT { 0, 0 };
    ClientToScreen(window, &view.origin);
    view.vertical = bar->vertical();
    view.state = bar->state();
    // Only the view's copy is changed, as in paint, so callers see a disabled window's bar as
    // disabled.
    view.state.enabled = view.state.enabled && IsWindowEnabled(window);
    return true;
}

void control_redraw(HWND window)
{
    if (ScrollBarControl* bar = ScrollBarControl::of(window))
        bar->redraw();
}

void control_set_track_position(HWND window, int pos)
{
    if (ScrollBarControl* bar = ScrollBarControl::of(window))
        bar->set_track_position(pos);
}

} // namespace scroll

} // namespace controls
