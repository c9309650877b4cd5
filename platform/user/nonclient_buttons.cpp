// What a press in the non-client area starts: a move, a size, a caption
// button held until the release, or the window menu.
#include "user/input_messages.h"
#include "user/nonclient.h"
#include "user/nonclient_layout.h"
#include "user/nonclient_paint.h"
#include "user/wm_lock.h"
#include "user/modal_loop.h"
#include "controls/scrollbar_window.h"

namespace user::nc {

namespace {

// Works from the handle, looked up again under the lock on each call, because messages dispatched
// by track_button may destroy, move or restyle the window between two calls. A window that is gone
// counts as not being under the pointer.
bool over_button(HWND window, LRESULT button, POINT screen)
{
    WmLock lock = lock_wm();
    Window* w = window_from_handle(window);
    if (!w)
        return false;
    RECT rect = screen_rect_of(w);
    Layout layout = layout_for(w->style, w->ex_style, rect.right - rect.left, rect.bottom - rect.top);
    return hit_code(layout, w->style, POINT { screen.x - rect.left, screen.y - rect.top }) == button;
}

// Holds the button down while the pointer is over it; true when the
// release came over it.
bool track_button(HWND window, LRESULT button)
{
    // With the capture, moves and the release reach this window even when the pointer has left it.
    SetCapture(window);
    bool pressed = true;
    paint_caption_button(window, button, true);
    ButtonWatch watch;
    MSG msg {};
    bool released_over = false;
    for (;;) {
        // A handler run by the dispatch below may take the capture away, so it is checked before
        // each wait; ending here leaves released_over false, which cancels the press.
        if (GetCapture() != window || !wait_modal_message(msg))
            break;
        if (watch.is_tick(msg)) {
            // Ends the hold when the button is up but no release message was seen; that too counts
            // as a cancel.
            if (ButtonWatch::button_up())
                break;
            continue;
        }
        // Escape cancels and other key messages are dropped, while paints, timers and the like are
        // still dispatched.
        if (!input::is_mouse_message(msg.message)) {
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
                break;
            if (!input::is_key_message(msg.message))
                DispatchMessageA(&msg);
            continue;
        }
        bool over = over_button(window, button, msg.pt);
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            released_over = over;
            break;
        }
        // Redraws just when the pointer crosses the button's edge, not on every move.
        if (over != pressed) {
            pressed = over;
            paint_caption_button(window, button, pressed);
        }
        if (!(GetKeyState(VK_LBUTTON) & 0x8000))
            break;
    }
    // Whoever took the capture in the meantime keeps it.
    if (GetCapture() == window)
        ReleaseCapture();
    paint_caption_button(window, button, false);
    return released_over;
}

} // namespace

LRESULT button_down(Window* window, WPARAM hit, POINT screen)
{
    if (!window)
        return 0;
    HWND handle = window->handle;
    // Each coordinate is packed into 16 bits with its sign kept: x = -5 becomes 0xFFFB, which
    // GET_X_LPARAM reads back as -5.
    LPARAM where = MAKELPARAM(WORD(SHORT(screen.x)), WORD(SHORT(screen.y)));
    switch (hit) {
    case HTCAPTION:
        SendMessageA(handle, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, where);
        break;
    // HTLEFT to HTBOTTOMRIGHT are 10 to 17, so HTBOTTOMRIGHT gives SC_SIZE + 8, and sys_command
    // takes the 8 back out of the low four bits.
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        // The frame codes follow the order of the WMSZ_ directions.
        SendMessageA(handle, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), where);
        break;
    case HTMINBUTTON:
        if (track_button(handle, HTMINBUTTON))
            SendMessageA(handle, WM_SYSCOMMAND, SC_MINIMIZE, where);
        break;
    case HTMAXBUTTON:
        if (track_button(handle, HTMAXBUTTON))
            SendMessageA(handle, WM_SYSCOMMAND, IsZoomed(handle) ? SC_RESTORE : SC_MAXIMIZE, where);
        break;
    case HTSYSMENU:
        SendMessageA(handle, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, where);
        break;
    case HTHSCROLL:
    case HTVSCROLL:
        controls::track_window_scroll_bar(handle, hit, screen);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT double_click(Window* window, WPARAM hit, POINT screen)
{
    if (!window)
        return 0;
    HWND handle;
    DWORD style;
    {
        // The lock covers just the reads; it is released before SendMessageA runs the window's own
        // code.
        WmLock lock = lock_wm();
        handle = window->handle;
        style = window->style;
    }
    LPARAM where = MAKELPARAM(WORD(SHORT(screen.x)), WORD(SHORT(screen.y)));
    // A caption without a maximize box falls through to button_down, which starts a move.
    if (hit == HTCAPTION && (style & WS_MAXIMIZEBOX)) {
        WPARAM command = (style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE;
        SendMessageA(handle, WM_SYSCOMMAND, command, where);
        return 0;
    }
    if (hit == HTSYSMENU) {
        SendMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, where);
        return 0;
    }
    // Anywhere else the second press is a press like the first.
    return button_down(window, hit, screen);
}

} // namespace user::nc
