// ShowWindow: visibility and the minimised and maximised states, built on
// SetWindowPos. A minimised or maximised window keeps its restored place.
#include "user/input.h"
#include "user/message_delivery.h"
#include "user/window_pos.h"
#include "user/window_table.h"
#include "user/window_tree.h"

namespace user {

namespace {

// Minimised windows wait off the screen, as small as a caption.
constexpr RECT iconic_rect = { -32000, -32000, -32000 + 160, -32000 + 24 };

enum class State { Normal, Minimized, Maximized };

// The window as it was before the command, read under one lock. The choices below and the return
// value rest on this copy, whatever window procedures change meanwhile.
struct Now {
    bool visible;
    State state;
    RECT normal;
    bool child;
};

bool current(HWND hwnd, Now& now)
{
    WmLock lock = lock_wm();
    Window* w = window_from_handle(hwnd);
    if (!w)
        return false;
    now.visible = w->visible;
    now.state = (w->style & WS_MINIMIZE) ? State::Minimized
        : (w->style & WS_MAXIMIZE)       ? State::Maximized
                                         : State::Normal;
    now.normal = w->normal_rect;
    now.child = w->is_child();
    return true;
}

// Changes the style bits alone; the caller moves the window afterwards. Clearing both bits first
// means a maximised window that is minimised does not carry both.
void set_state(HWND hwnd, State state)
{
    WmLock lock = lock_wm();
    Window* w = window_from_handle(hwnd);
    if (!w)
        return;
    w->style &= ~DWORD(WS_MINIMIZE | WS_MAXIMIZE);
    if (state == State::Minimized)
        w->style |= WS_MINIMIZE;
    else if (state == State::Maximized)
        w->style |= WS_MAXIMIZE;
}

// A child fills its parent's client area, measured from that area's own corner: a client_rect of
// (10,20)-(210,120) gives (0,0)-(200,100). Other windows get the place and size that
// query_min_max_info reports.
RECT maximized_rect(HWND hwnd, bool child)
{
    if (child) {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        const RECT& c = w->parent->client_rect;
        return { 0, 0, c.right - c.left, c.bottom - c.top };
    }
    MINMAXINFO info = query_min_max_info(hwnd);
    return { info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
             info.ptMaxPosition.y + info.ptMaxSize.y };
}

// The frame is recalculated even when the size stays the same, because the state bits it depends
// on have just changed.
void place(HWND hwnd, const RECT& rect, UINT flags)
{
    set_window_pos(hwnd, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   flags | SWP_FRAMECHANGED);
}

// Runs on the window's own thread, where ShowWindow sends it. For a command it knows, the result
// tells whether the window was visible before, not whether the call worked.
BOOL show_window(HWND hwnd, int command)
{
    Now now;
    if (!current(hwnd, now)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (command == SW_SHOWDEFAULT)
        command = SW_SHOWNORMAL;
    // The state bits are left alone, so a maximised window that is hidden is still maximised when
    // shown again.
    if (command == SW_HIDE) {
        if (!now.visible)
            return FALSE;
        deliver_sent(hwnd, WM_SHOWWINDOW, FALSE, 0, true);
        set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }

    // SW_MINIMIZE and SW_SHOWMINIMIZED share a case below and differ only here: the first does not
    // ask for activation.
    bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE
        && command != SW_MINIMIZE && !now.child;
    UINT flags = SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE);
    if (!now.visible)
        deliver_sent(hwnd, WM_SHOWWINDOW, TRUE, 0, true);

    switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (now.state != State::Minimized) {
            // The state is set before the move, so code that runs during the move already sees the
            // window as minimised.
            set_state(hwnd, State::Minimized);
            place(hwnd, iconic_rect, flags);
            Window* w;
            {
                WmLock lock = lock_wm();
                // Looked up again because the window may have been destroyed while it was being
                // moved.
                w = window_from_handle(hwnd);
            }
            // Focus and activation leave a window that went to an icon.
            if (w)
                input::window_hidden(w);
        } else {
            set_window_pos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        }
        break;
    case SW_SHOWMAXIMIZED:
        if (now.state != State::Maximized) {
            set_state(hwnd, State::Maximized);
            place(hwnd, maximized_rect(hwnd, now.child), flags);
        } else {
            set_window_pos(hwnd, HWND_TOP, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
        }
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
        // A minimised or maximised window goes back to the rectangle saved in now. One already in
        // its normal state is just shown where it stands, by falling through.
        if (now.state != State::Normal) {
            set_state(hwnd, State::Normal);
            place(hwnd, now.normal, flags);
            break;
        }
        [[fallthrough]];
    case SW_SHOW:
    case SW_SHOWNA:
        // Without activation the stacking order is kept too, so SW_SHOWNA does not lift a window
        // above those covering it.
        set_window_pos(hwnd, HWND_TOP, 0, 0, 0, 0,
                       flags | SWP_NOMOVE | SWP_NOSIZE | (activate ? 0 : SWP_NOZORDER));
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return now.visible;
}

} // namespace

} // namespace user

using namespace user;

QAPI BOOL ShowWindow(HWND window, int command)
{
    {
        // The lock ends with this block. Waiting for the window's thread while holding it would
        // block that thread, which takes the same lock in show_window.
        WmLock lock = lock_wm();
        Window* w = window_from_handle(window);
        if (!w || w == desktop_window()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    return BOOL(run_on_window_thread(window, [=] { return LRESULT(show_window(window, command)); }, FALSE));
}
