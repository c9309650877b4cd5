// Where windows are: window and client rectangles, coordinate mapping,
// visibility and the frame's measures.
#include "user/foreign_window.h"
#include "user/nonclient.h"
#include "user/window_table.h"
#include "user/window_tree.h"
#include "user/wm_lock.h"

namespace user {

RECT screen_rect_of(const Window* window)
{
    // A child's window_rect is relative to its parent's client area, so this function and
    // client_origin_on_screen call each other up the tree. With a top-level window at 100,50 whose
    // client area starts at 8,30, a child at 10,10 lands at 118,90 on the screen.
    RECT rect = window->window_rect;
    // A parent without a parent of its own is the root; rectangles directly below it are already
    // in screen coordinates, which ends the recursion.
    if (window->parent && window->parent->parent) {
        POINT origin = client_origin_on_screen(window->parent);
        OffsetRect(&rect, origin.x, origin.y);
    }
    return rect;
}

POINT client_origin_on_screen(const Window* window)
{
    RECT rect = screen_rect_of(window);
    return { rect.left + window->client_rect.left, rect.top + window->client_rect.top };
}

} // namespace user

using namespace user;

QAPI BOOL GetWindowRect(HWND window, LPRECT rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WmLock lock = lock_wm();
    Window* w = live_window(window);
    // A foreign window's stored rectangle is refreshed before it is read, and the call fails if
    // that fails.
    if (!w || (w->foreign && !refresh_foreign(w)))
        return FALSE;
    *rect = screen_rect_of(w);
    return TRUE;
}

QAPI BOOL GetClientRect(HWND window, LPRECT rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WmLock lock = lock_wm();
    Window* w = live_window(window);
    if (!w)
        return FALSE;
    // client_rect is kept relative to the window's corner, but callers get it moved to 0,0, so
    // only its size shows.
    const RECT& c = w->client_rect;
    *rect = { 0, 0, c.right - c.left, c.bottom - c.top };
    return TRUE;
}

namespace {

// Adds the client origin on the screen to the point (`sign` 1) or takes it off (-1).
BOOL shift_by_client_origin(HWND window, LPPOINT point, int sign)
{
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WmLock lock = lock_wm();
    Window* w = live_window(window);
    if (!w)
        return FALSE;
    POINT origin = client_origin_on_screen(w);
    point->x += sign * origin.x;
    point->y += sign * origin.y;
    return TRUE;
}

} // namespace

QAPI BOOL ScreenToClient(HWND window, LPPOINT point)
{
    return shift_by_client_origin(window, point, -1);
}

QAPI BOOL ClientToScreen(HWND window, LPPOINT point)
{
    return shift_by_client_origin(window, point, 1);
}

QAPI int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    WmLock lock = lock_wm();
    POINT origin_from {};
    POINT origin_to {};
    // A null handle leaves its origin at 0,0, which makes that side of the mapping the screen.
    if (from) {
        Window* w = live_window(from);
        if (!w)
            return 0;
        origin_from = client_origin_on_screen(w);
    }
    if (to) {
        Window* w = live_window(to);
        if (!w)
            return 0;
        origin_to = client_origin_on_screen(w);
    }
    // From a client origin of 118,90 to one of 100,50 each point moves by 18,40.
    int dx = origin_from.x - origin_to.x;
    int dy = origin_from.y - origin_to.y;
    if (points) {
        for (UINT i = 0; i < count; ++i) {
            points[i].x += dx;
            points[i].y += dy;
        }
    }
    // Two windows with the same origin also give 0, the value returned for a bad handle; the
    // cleared last error marks this 0 as a success.
    SetLastError(0);
    return MAKELONG(WORD(SHORT(dx)), WORD(SHORT(dy)));
}

QAPI BOOL IsWindowVisible(HWND window)
{
    WmLock lock = lock_wm();
    // One hidden ancestor is enough to make the window invisible. For an unknown handle the loop
    // does not run, and the lookup after it gives FALSE.
    for (Window* w = window_from_handle(window); w; w = w->parent) {
        if (!w->visible)
            return FALSE;
    }
    return window_from_handle(window) != nullptr;
}

QAPI BOOL IsIconic(HWND window)
{
    WmLock lock = lock_wm();
    Window* w = window_from_handle(window);
    return w && (w->style & WS_MINIMIZE);
}

QAPI BOOL IsZoomed(HWND window)
{
    WmLock lock = lock_wm();
    Window* w = window_from_handle(window);
    return w && (w->style & WS_MAXIMIZE);
}

QAPI BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The frame's widths, measured on a window large enough for any frame.
    // Scroll bars are not part of the answer, as on the platform.
    constexpr int probe = 10000;
    // The client rectangle inside the probe gives each side's frame: a client left of 8 and right
    // of 9992 means 8 on both sides, so left drops by 8 and right grows by 10000 - 9992 = 8.
    RECT client = nc::client_rect_for(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle, probe, probe);
    rect->left -= client.left;
    rect->top -= client.top;
    rect->right += probe - client.right;
    rect->bottom += probe - client.bottom;
    // The menu is counted as a single bar of the system's height, whatever its items would need.
    if (menu)
        rect->top -= GetSystemMetrics(SM_CYMENU);
    return TRUE;
}
