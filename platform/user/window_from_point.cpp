/*
 * Finds the window at a screen point by walking the window tree and then asking the windows
 * themselves. window_under goes through the top-level windows under the lock and lets search
 * descend into their children. hit_window then releases the lock, sends WM_NCHITTEST to the
 * candidate and, on HTTRANSPARENT, adds its handle to the passed list and walks again. That list
 * is the only state carried from round to round, and it holds handles because the tree may change
 * while the message runs. ChildWindowFromPoint takes no part in this: it compares rectangles of
 * direct children only.
 */
#include "user/window_from_point.h"
#include "user/foreign_window.h"
#include "user/window_table.h"
#include "user/wm_lock.h"
#include "kernel/thread_identity.h"

#include <windows.h>

#include <algorithm>

namespace user::input {

namespace {

// A window that answers every point with HTTRANSPARENT must not keep the
// search going for ever.
constexpr int kMaxPassed = 64;

bool contains(const RECT& rect, POINT point)
{
    // The right and bottom edges lie outside, so two windows that share an edge never both claim a
    // point: from left 0 to right 10, x 9 is in and x 10 is out.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top
        && point.y < rect.bottom;
}

bool is_passed(const Window* window, const std::vector<HWND>& passed)
{
    return std::find(passed.begin(), passed.end(), window->handle) != passed.end();
}

bool in_client_area(const Window* window, POINT screen)
{
    POINT origin = client_origin_on_screen(window);
    RECT client = window->client_rect;
    LONG width = client.right - client.left;
    LONG height = client.bottom - client.top;
    return contains(RECT { origin.x, origin.y, origin.x + width, origin.y + height }, screen);
}

// Parent means that a disabled child covers the point, so the caller takes its own window even if
// that window is in the passed list. None leaves the choice to the list.
enum class Found { None, Window, Parent };

// Looks for the point among the children of `parent` (topmost first).
Found search(const Window* parent, POINT screen, const std::vector<HWND>& passed, Window*& result)
{
    // A point on the frame belongs to the window itself, so its children are not tried.
    if (!in_client_area(parent, screen))
        return Found::None;
    for (Window* child : parent->children) {
        if (!child->visible || child->destroying || !contains(screen_rect_of(child), screen))
            continue;
        if (child->style & WS_DISABLED)
            return Found::Parent;
        Found inner = search(child, screen, passed, result);
        if (inner == Found::Window)
            return inner;
        if (inner == Found::Parent || !is_passed(child, passed)) {
            result = child;
            return Found::Window;
        }
    }
    return Found::None;
}

} // namespace

Window* window_under(POINT screen, const std::vector<HWND>& passed)
{
    for (Window* top : desktop_window()->children) {
        if (!top->visible || top->destroying || !contains(screen_rect_of(top), screen))
            continue;
        Window* result = nullptr;
        Found found = search(top, screen, passed, result);
        if (found == Found::Window)
            return result;
        if (found == Found::Parent || !is_passed(top, passed))
            return top;
    }
    return nullptr;
}

Hit hit_window(POINT screen, AskScope scope)
{
    std::vector<HWND> passed;
    // Each coordinate keeps its low 16 bits, so a negative one survives as a signed word: -5
    // travels as 0xFFFB.
    LPARAM where = MAKELPARAM(WORD(SHORT(screen.x)), WORD(SHORT(screen.y)));
    for (int round = 0; round <= kMaxPassed; ++round) {
        HWND handle = nullptr;
        bool ask = false;
        {
            WmLock lock = lock_wm();
            Window* window = window_under(screen, passed);
            if (!window)
                return Hit {};
            handle = window->handle;
            // A window that may not be asked is reported with HTCLIENT, without any message.
            ask = !window->foreign
                && (scope == AskScope::AnyThread || window->thread_id == current_thread_id());
        }
        if (!ask)
            return Hit { handle, HTCLIENT };
        LRESULT code = SendMessageA(handle, WM_NCHITTEST, 0, where);
        if (code != HTTRANSPARENT)
            return Hit { handle, code };
        passed.push_back(handle);
    }
    return Hit {};
}

} // namespace user::input

using namespace user;

QAPI HWND WindowFromPoint(POINT point)
{
    if (HWND window = foreign_window_at(point))
        return window;
    // Where no window lies the point is on the desktop itself.
    if (HWND window = input::hit_window(point, input::AskScope::CallingThread).window)
        return window;
    return GetDesktopWindow();
}

QAPI HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    WmLock lock = lock_wm();
    Window* w = live_window(parent);
    if (!w)
        return nullptr;
    // The point is in the parent's client coordinates; hidden and disabled
    // children count here, as on the platform.
    POINT origin = client_origin_on_screen(w);
    POINT screen { point.x + origin.x, point.y + origin.y };
    RECT bounds = screen_rect_of(w);
    // Outside the parent's whole rectangle the answer is null; inside it, but on no child, the
    // answer is the parent itself.
    if (!PtInRect(&bounds, screen))
        return nullptr;
    for (Window* child : w->children) {
        RECT area = screen_rect_of(child);
        if (!child->destroying && PtInRect(&area, screen))
            return child->handle;
    }
    return parent;
}
