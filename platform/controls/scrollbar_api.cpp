// The scroll-bar functions. A control's bar (SB_CTL) is reached through
// its SBM_ messages, so that another thread's control answers on its own
// thread; a window's own bars live in the window record, and appear and
// disappear with what their range leaves to scroll.
#include "controls/scrollbar_bars.h"
#include "controls/scrollbar_info.h"
#include "user/window.h"
#include "user/wm_lock.h"

#include <cstdint>

using namespace controls::scroll;

namespace {

// SB_BOTH fails here, since the functions that ask work on one bar at a time. SB_CTL is dealt with
// before this test.
bool window_bar(int bar)
{
    return bar == SB_HORZ || bar == SB_VERT;
}

DWORD style_bit(int bar)
{
    return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
}

// On failure the last error tells a live window of another kind from a handle that is no window.
bool valid_control(HWND window)
{
    if (is_scroll_bar_control(window))
        return true;
    SetLastError(IsWindow(window) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

// Reads or changes a window's own bar under the lock; false when there is
// no such window.
template <typename Change>
bool with_window_bar(HWND window, int bar, Change change)
{
    // The lock is held until the change has been stored, so a callback should only touch the state
    // and copy values out. Sending messages and drawing are left to the caller, after the return.
    user::WmLock lock = user::lock_wm();
    user::Window* w = user::window_from_handle(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    user::Window::ScrollInfo& info = info_of(w, bar);
    State state = state_of(info);
    // The second argument says whether the style bit is set, which is how the window records that
    // the bar is showing.
    change(state, (w->style & style_bit(bar)) != 0);
    store_state(info, state);
    return true;
}

// Shows or hides the window's own bars and lays its frame out again.
bool show_window_bars(HWND window, DWORD bits, bool show)
{
    LONG style = GetWindowLongA(window, GWL_STYLE);
    // A style of 0 may be genuine or a failed read, so the handle is tested separately.
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    LONG wanted = show ? LONG(DWORD(style) | bits) : LONG(DWORD(style) & ~bits);
    // The frame is laid out again only when a bit really changes. SWP_FRAMECHANGED makes the
    // window work out its client area anew, and the other flags leave its place, size, order and
    // activation alone.
    if (wanted != style) {
        SetWindowLongA(window, GWL_STYLE, wanted);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return true;
}

// Returns the position held after the change, or 0 when there is no such window. The values are
// copied out under the lock, and showing, hiding and drawing follow once it is released.
int set_window_bar_info(HWND window, int bar, const SCROLLINFO& info, BOOL redraw_now)
{
    int pos = 0;
    bool needed = false;
    bool shown = false;
    if (!with_window_bar(window, bar, [&](State& state, bool showing) {
            apply_info(state, info);
            pos = state.pos;
            needed = scrolls(state);
            shown = showing;
        }))
        return 0;
    // Only a new range or page can make the bar appear or vanish; a position alone never does.
    // SIF_DISABLENOSCROLL keeps the bar showing even when nothing is left to scroll.
    if (info.fMask & (SIF_RANGE | SIF_PAGE)) {
        bool show = needed || (info.fMask & SIF_DISABLENOSCROLL);
        if (show != shown) {
            show_window_bars(window, style_bit(bar), show);
            return pos;  // the new frame is drawn whole
        }
    }
    if (redraw_now)
        redraw(window, bar);
    return pos;
}

bool range_fits(int min, int max)
{
    // Subtracted in 64 bits because the difference may not fit an int: from -1 to INT32_MAX is one
    // too many and is refused.
    if (int64_t(max) - int64_t(min) > INT32_MAX) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

} // namespace

QAPI int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    // The range is checked only when the mask asks for it, as nMin and nMax may otherwise hold
    // anything.
    if (!info || info->cbSize != sizeof(SCROLLINFO)
        || ((info->fMask & SIF_RANGE) && !range_fits(info->nMin, info->nMax))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (bar == SB_CTL)
        return valid_control(window)
            ? int(SendMessageA(window, SBM_SETSCROLLINFO, WPARAM(redraw), LPARAM(info)))
            : 0;
    if (!window_bar(bar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return set_window_bar_info(window, bar, *info, redraw);
}

QAPI BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info)
{
    // A mask that asks for none of the SIF_ALL values is an error, not an empty success.
    if (!info || info->cbSize != sizeof(SCROLLINFO) || !(info->fMask & SIF_ALL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (bar == SB_CTL)
        return valid_control(window) && SendMessageA(window, SBM_GETSCROLLINFO, 0, LPARAM(info));
    if (!window_bar(bar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return with_window_bar(window, bar, [&](State& state, bool) { fill_info(state, *info); });
}

QAPI int SetScrollPos(HWND window, int bar, int pos, BOOL redraw)
{
    if (bar == SB_CTL)
        return valid_control(window) ? int(SendMessageA(window, SBM_SETPOS, WPARAM(pos), redraw)) : 0;
    if (!window_bar(bar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The old position has to be read first, because set_window_bar_info returns the new one. A
    // missing window ends the call here.
    int old = 0;
    if (!with_window_bar(window, bar, [&](State& state, bool) { old = state.pos; }))
        return 0;
    SCROLLINFO info { sizeof info, SIF_POS, 0, 0, 0, pos, 0 };
    set_window_bar_info(window, bar, info, redraw);
    return old;
}

// A result of 0 may be a real position or a failure; on failure the last error has been set.
QAPI int GetScrollPos(HWND window, int bar)
{
    if (bar == SB_CTL)
        return valid_control(window) ? int(SendMessageA(window, SBM_GETPOS, 0, 0)) : 0;
    if (!window_bar(bar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int pos = 0;
    with_window_bar(window, bar, [&](State& state, bool) { pos = state.pos; });
    return pos;
}

QAPI BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw)
{
    if (!range_fits(minPos, maxPos))
        return FALSE;
    if (bar == SB_CTL) {
        if (!valid_control(window))
            return FALSE;
        SendMessageA(window, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(minPos), LPARAM(maxPos));
        return TRUE;
    }
    if (!window_bar(bar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Tested here because set_window_bar_info returns 0 both for a missing window and for a bar at
    // position 0.
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SCROLLINFO info { sizeof info, SIF_RANGE, minPos, maxPos, 0, 0, 0 };
    set_window_bar_info(window, bar, info, redraw);
    return TRUE;
}

QAPI BOOL GetScrollRange(HWND window, int bar, LPINT minPos, LPINT maxPos)
{
    // Both pointers are required. Their targets are cleared before the bar is looked at, so a
    // later failure leaves 0 and 0 behind.
    if (!minPos || !maxPos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *minPos = 0;
    *maxPos = 0;
    if (bar == SB_CTL) {
        if (!valid_control(window))
            return FALSE;
        SendMessageA(window, SBM_GETRANGE, WPARAM(minPos), LPARAM(maxPos));
        return TRUE;
    }
    if (!window_bar(bar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return with_window_bar(window, bar, [&](State& state, bool) {
        *minPos = state.min;
        *maxPos = state.max;
    });
}

// For a window's own bar only the style bits change, and its range, page and position stay. A
// later SetScrollInfo with a range or page decides afresh whether the bar shows.
QAPI BOOL ShowScrollBar(HWND window, int bar, BOOL show)
{
    switch (bar) {
    case SB_CTL:
        if (!valid_control(window))
            return FALSE;
        ShowWindow(window, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    case SB_HORZ:
    case SB_VERT:
        return show_window_bars(window, style_bit(bar), show);
    case SB_BOTH:
        return show_window_bars(window, WS_HSCROLL | WS_VSCROLL, show);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

// The result says whether something changed, so enabling a bar that is already enabled returns
// FALSE without setting an error. A control, unlike a window's own bar, can have its two arrows
// disabled separately.
QAPI BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows)
{
    if (bar == SB_CTL)
        return valid_control(window) && SendMessageA(window, SBM_ENABLE_ARROWS, arrows, 0);
    if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A window's own bar is enabled or disabled whole.
    if (arrows != ESB_ENABLE_BOTH && arrows != ESB_DISABLE_BOTH) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    bool changed = false;
    // SB_BOTH goes through both bars, any other value through the one it names.
    for (int one : { SB_HORZ, SB_VERT }) {
        if (bar != SB_BOTH && UINT(one) != bar)
            continue;
        if (!with_window_bar(window, one, [&](State& state, bool) {
                bool enable = arrows == ESB_ENABLE_BOTH;
                // The earlier result is kept, so with SB_BOTH a change to either bar counts.
                changed = changed || state.enabled != enable;
                state.enabled = enable;
            }))
            return FALSE;
        redraw(window, one);
    }
    return changed;
}
