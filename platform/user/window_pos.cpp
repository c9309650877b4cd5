// SetWindowPos: the window is asked first (WM_WINDOWPOSCHANGING, whose
// WINDOWPOS it may change), then the change is made, the area it uncovers
// is invalidated, and the window is told (WM_WINDOWPOSCHANGED, whose
// default sends WM_MOVE and WM_SIZE).
#include "kernel/thread_identity.h"
#include "user/foreign_window.h"
#include "user/input.h"
#include "user/message_delivery.h"
#include "user/native_window.h"
#include "user/nonclient.h"
#include "user/paint_regions.h"
#include "user/window_pos.h"
#include "user/window_table.h"
#include "user/window_tree.h"
#include "user/z_order.h"

#include <algorithm>

namespace user {

namespace {

SIZE size_of(const RECT& r)
{
    return { r.right - r.left, r.bottom - r.top };
}

RECT offset(RECT r, POINT by)
{
    OffsetRect(&r, by.x, by.y);
    return r;
}

// A client rectangle within the window, in window coordinates.
RECT sane_client(RECT client, const RECT& window)
{
    // Left and top are clamped first because they are the lower bounds for right and bottom, and
    // std::clamp needs its bounds in order. In a window 100 wide, a client from 120 to 90 becomes
    // 100 to 100, which is empty but valid.
    SIZE size = size_of(window);
    client.left = std::clamp<LONG>(client.left, 0, size.cx);
    client.top = std::clamp<LONG>(client.top, 0, size.cy);
    client.right = std::clamp<LONG>(client.right, client.left, size.cx);
    client.bottom = std::clamp<LONG>(client.bottom, client.top, size.cy);
    return client;
}

} // namespace

MINMAXINFO query_min_max_info(HWND hwnd)
{
    // The defaults are filled in under the lock, then the window may change them in place through
    // the pointer in the message, with the lock released. If the window is gone, the result is all
    // zeros.
    MINMAXINFO info {};
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w)
            return info;
        nc::default_min_max_info(w, &info);
    }
    deliver_sent(hwnd, WM_GETMINMAXINFO, 0, LPARAM(&info), true);
    return info;
}

void recalc_client_rect(HWND hwnd, WINDOWPOS* pos)
{
    // The caller must have stored the new window_rect already, since the client area is worked out
    // from it.
    RECT window;
    RECT old_client;
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w)
            return;
        // A minimized window gets an empty client area without being asked.
        if (w->style & WS_MINIMIZE) {
            w->client_rect = {};
            return;
        }
        window = w->window_rect;
        old_client = offset(w->client_rect, { window.left, window.top });
    }
    RECT client;
    // With a WINDOWPOS the window gets the three-rectangle form of the message, without one the
    // single-rectangle form; in both, the first rectangle goes in as the window and comes back as
    // the client area.
    if (pos) {
        NCCALCSIZE_PARAMS params {};
        params.rgrc[0] = window;
        params.rgrc[1] = window;
        params.rgrc[2] = old_client;
        params.lppos = pos;
        deliver_sent(hwnd, WM_NCCALCSIZE, TRUE, LPARAM(&params), true);
        client = params.rgrc[0];
    } else {
        client = window;
        deliver_sent(hwnd, WM_NCCALCSIZE, FALSE, LPARAM(&client), true);
    }
    // The window may have been destroyed or moved while it handled the message, so it is looked up
    // again and its current corner is used: an answer starting at 108,80 for a window at 100,50 is
    // stored as 8,30.
    WmLock lock = lock_wm();
    if (Window* w = window_from_handle(hwnd)) {
        RECT in_window = offset(client, { -w->window_rect.left, -w->window_rect.top });
        w->client_rect = sane_client(in_window, w->window_rect);
    }
}

void place_silently(HWND hwnd, const RECT& rect)
{
    {
        // No WM_WINDOWPOSCHANGING, WM_SIZE or WM_MOVE is sent from here; the window hears only the
        // WM_NCCALCSIZE of the client recalculation.
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w)
            return;
        w->window_rect = rect;
        // normal_rect follows the window only while it is neither minimized nor maximized, so the
        // restored position outlives those states.
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
            w->normal_rect = rect;
    }
    recalc_client_rect(hwnd, nullptr);
    WmLock lock = lock_wm();
    if (Window* w = window_from_handle(hwnd); w && w->is_top_level())
        native::sync_rect(w);
}

bool client_place(HWND hwnd, ClientPlace& place)
{
    WmLock lock = lock_wm();
    Window* w = window_from_handle(hwnd);
    if (!w)
        return false;
    // Minimized is tested first, so it wins when both style bits are set.
    place.kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED
        : (w->style & WS_MAXIMIZE)        ? SIZE_MAXIMIZED
                                          : SIZE_RESTORED;
    place.size = size_of(w->client_rect);
    place.origin = { w->window_rect.left + w->client_rect.left, w->window_rect.top + w->client_rect.top };
    return true;
}

void send_size_and_move(HWND hwnd)
{
    // Size and origin are read once, before either message, so a WM_SIZE handler that moves the
    // window does not change the WM_MOVE that follows it here.
    ClientPlace place;
    if (!client_place(hwnd, place))
        return;
    SendMessageA(hwnd, WM_SIZE, place.kind, MAKELPARAM(place.size.cx, place.size.cy));
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(place.origin.x, place.origin.y));
}

BOOL set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags)
{
    // Runs on the window's own thread, where SetWindowPos sends it. The lock is dropped around
    // each message, and the handle is looked up again afterwards because a handler may destroy the
    // window.
    WINDOWPOS pos { hwnd, insert_after, x, y, cx, cy, flags };
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w)
            return FALSE;
        // Showing a visible window or hiding a hidden one is dropped before the window is asked,
        // so WM_WINDOWPOSCHANGING carries only a request that would change something.
        if (w->visible)
            pos.flags &= ~UINT(SWP_SHOWWINDOW);
        else
            pos.flags &= ~UINT(SWP_HIDEWINDOW);
    }
    if (!(pos.flags & SWP_NOSENDCHANGING))
        deliver_sent(hwnd, WM_WINDOWPOSCHANGING, 0, LPARAM(&pos), true);
    // The window may have edited the WINDOWPOS, so from here on its flags and values count, not
    // the arguments.
    flags = pos.flags;

    RECT old_rect;
    RECT old_client;
    bool was_visible;
    bool moved;
    bool sized;
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w)
            return FALSE;
        old_rect = w->window_rect;
        old_client = w->client_rect;
        // IsWindowVisible takes the lock again, so lock_wm must allow nesting on one thread.
        was_visible = IsWindowVisible(hwnd);
        RECT rect = old_rect;
        if (!(flags & SWP_NOMOVE))
            OffsetRect(&rect, pos.x - rect.left, pos.y - rect.top);
        // The size is applied from the corner already moved: 10..110 moved to 30 becomes 30..130,
        // and a width of 50 then gives 30..80. Negative sizes count as 0.
        if (!(flags & SWP_NOSIZE)) {
            rect.right = rect.left + std::max(pos.cx, 0);
            rect.bottom = rect.top + std::max(pos.cy, 0);
        }
        // Compared by result, not by flags: asking for the position the window already has is no
        // move.
        moved = rect.left != old_rect.left || rect.top != old_rect.top;
        sized = size_of(rect).cx != size_of(old_rect).cx || size_of(rect).cy != size_of(old_rect).cy;
        w->window_rect = rect;
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
            w->normal_rect = rect;
    }
    // A plain move skips this, because client_rect is relative to the window and stays valid.
    if (sized || (flags & SWP_FRAMECHANGED))
        recalc_client_rect(hwnd, &pos);

    bool restacked = false;
    bool shown = false;
    bool hidden = false;
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w)
            return FALSE;
        if (!(flags & SWP_NOZORDER))
            restacked = z_order::apply(w, pos.hwndInsertAfter);
        if ((flags & SWP_SHOWWINDOW) && !w->visible) {
            w->visible = true;
            w->style |= WS_VISIBLE;
            shown = true;
        } else if ((flags & SWP_HIDEWINDOW) && w->visible) {
            w->visible = false;
            w->style &= ~DWORD(WS_VISIBLE);
            hidden = true;
        }
        // Only top-level windows have a native window to keep in step.
        if (w->is_top_level()) {
            if (moved || sized)
                native::sync_rect(w);
            if (shown || hidden || (flags & SWP_FRAMECHANGED))
                native::sync_visible(w);
        }
        bool now_visible = IsWindowVisible(hwnd);
        if (!(flags & SWP_NOREDRAW)) {
            bool child = !w->is_top_level();
            // The parent is exposed where the child was before, hence the old rectangle and the
            // old visibility.
            if (was_visible && child && (moved || sized || hidden))
                expose_parent_area(w, old_rect);
            // Moving or restacking alone repaints a child but not a top-level window.
            if (now_visible && (shown || sized || (flags & SWP_FRAMECHANGED) || (child && (moved || restacked))))
                invalidate_whole(w);
            if (now_visible && child && restacked)
                expose_overlapping_siblings(w);
        } else if (now_visible && shown) {
            w->frame_pending = has_frame(w);
        }
        // The window is told what it really got: with SWP_NOMOVE or SWP_NOSIZE the caller's
        // numbers were ignored and may mean nothing.
        pos.x = w->window_rect.left;
        pos.y = w->window_rect.top;
        pos.cx = size_of(w->window_rect).cx;
        pos.cy = size_of(w->window_rect).cy;
        RECT client = w->client_rect;
        // Even if the window stays put, a changed frame can shift the client area inside it, so
        // both are compared before the client counts as unmoved.
        if (!moved && client.left == old_client.left && client.top == old_client.top)
            pos.flags |= swp_no_client_move;
        if (size_of(client).cx == size_of(old_client).cx && size_of(client).cy == size_of(old_client).cy)
            pos.flags |= swp_no_client_size;
    }

    if (hidden) {
        Window* w;
        {
            WmLock lock = lock_wm();
            w = window_from_handle(hwnd);
        }
        if (w)
            input::window_hidden(w);
    }
    // A change of order activates too, not only showing: BringWindowToTop passes neither
    // SWP_NOZORDER nor SWP_NOACTIVATE, so it activates an enabled, visible top-level window.
    if (!(flags & SWP_NOACTIVATE) && (shown || !(flags & SWP_NOZORDER))) {
        bool activate;
        {
            WmLock lock = lock_wm();
            Window* w = window_from_handle(hwnd);
            // The conditions are read under the lock, but the activation itself happens after it
            // is released.
            activate = w && w->is_top_level() && IsWindowVisible(hwnd) && !(w->style & WS_DISABLED)
                && !(w->style & WS_MINIMIZE);
        }
        if (activate && GetActiveWindow() != hwnd)
            SetActiveWindow(hwnd);
    }
    deliver_sent(hwnd, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos), true);
    return TRUE;
}

} // namespace user

using namespace user;

QAPI BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    {
        // This block ends before the call is handed over, because the window's thread has to take
        // the same lock.
        WmLock lock = lock_wm();
        Window* w = live_window(window);
        if (!w)
            return FALSE;
        if (w == desktop_window()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A foreign window is moved without the messages of set_window_pos, and insertAfter is not
        // passed on.
        if (w->foreign)
            return move_foreign(w, x, y, cx, cy, flags);
    }
    // Another thread's window is placed on its own thread, so that its
    // WM_WINDOWPOSCHANGING runs there and may refuse.
    return BOOL(run_on_window_thread(
        window, [=] { return LRESULT(set_window_pos(window, insertAfter, x, y, cx, cy, flags)); }, FALSE));
}

QAPI BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

QAPI BOOL BringWindowToTop(HWND window)
{
    return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

QAPI HWND SetParent(HWND child, HWND newParent)
{
    HWND old_parent;
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(child);
        // A null new parent means the desktop, which makes the window top-level.
        Window* p = newParent ? window_from_handle(newParent) : desktop_window();
        if (!w || !p) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // Putting a window under itself or one of its descendants would close the tree into a
        // loop, so this is checked before anything is unlinked.
        if (w == desktop_window() || p == w || is_ancestor(w, p) || w->thread_id != current_thread_id()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        old_parent = w->parent->handle;
        if (w->parent == p)
            return old_parent;
        // Remembered before the relinking, since the old standing is needed again for the restack
        // after it. The window_rect numbers are kept, so a window at 10,10 is at 10,10 of its new
        // parent's client area.
        bool was_top = w->is_top_level();
        if (was_top)
            native::destroy(w);
        unlink_window(w);
        link_window(p, w, SiblingPlace::Top);
        if (was_top)
            native::restack();
        // Asked anew under the new parent: a child that has become top-level needs a native window
        // of its own, shown or hidden to match.
        if (w->is_top_level()) {
            native::create(w);
            native::sync_visible(w);
        }
        if (IsWindowVisible(child))
            invalidate_whole(w);
    }
    return old_parent;
}
