// Moving and sizing with the mouse: a loop of its own that takes this
// drag's mouse input and dispatches everything else, so that sent
// messages, timers and paints of every window go on while the user drags.
#include "user/nonclient.h"
#include "user/input_messages.h"
#include "user/menu_window.h"
#include "user/nonclient_layout.h"
#include "user/wm_lock.h"

#include <windows.h>

#include <algorithm>

namespace user::nc {

namespace {

constexpr UINT kButtonWatchPeriod = 100;

constexpr UINT WMSZ_LEFT = 1;
constexpr UINT WMSZ_RIGHT = 2;
constexpr UINT WMSZ_TOP = 3;
constexpr UINT WMSZ_TOPLEFT = 4;
constexpr UINT WMSZ_TOPRIGHT = 5;
constexpr UINT WMSZ_BOTTOM = 6;
constexpr UINT WMSZ_BOTTOMLEFT = 7;
constexpr UINT WMSZ_BOTTOMRIGHT = 8;

bool is_release(UINT message)
{
    return message == WM_LBUTTONUP || message == WM_NCLBUTTONUP;
}

// The window's rectangle in its parent's client coordinates, the frame of
// reference of SetWindowPos.
RECT placed_rect(HWND window)
{
    RECT rect {};
    GetWindowRect(window, &rect);
    HWND parent = GetParent(window);
    if (parent && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

MINMAXINFO track_limits(HWND window)
{
    MINMAXINFO info {};
    {
        auto lock = lock_wm();
        if (Window* w = window_from_handle(window))
            default_min_max_info(w, &info);
    }
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

struct Drag {
    HWND window;
    bool sizing;
    UINT edges;     // WMSZ_ code while sizing
    POINT start;    // the pointer where the drag began, on the screen
    RECT original;  // in the parent's client coordinates
    MINMAXINFO limits;
};

bool moves_left(UINT edges) { return edges == WMSZ_LEFT || edges == WMSZ_TOPLEFT || edges == WMSZ_BOTTOMLEFT; }
bool moves_right(UINT edges) { return edges == WMSZ_RIGHT || edges == WMSZ_TOPRIGHT || edges == WMSZ_BOTTOMRIGHT; }
bool moves_top(UINT edges) { return edges == WMSZ_TOP || edges == WMSZ_TOPLEFT || edges == WMSZ_TOPRIGHT; }
bool moves_bottom(UINT edges) { return edges == WMSZ_BOTTOM || edges == WMSZ_BOTTOMLEFT || edges == WMSZ_BOTTOMRIGHT; }

LONG clamp_length(LONG length, LONG least, LONG most)
{
    return std::max(least, std::min(length, std::max(least, most)));
}

RECT dragged_rect(const Drag& drag, POINT pointer)
{
    LONG dx = pointer.x - drag.start.x;
    LONG dy = pointer.y - drag.start.y;
    RECT rect = drag.original;
    if (!drag.sizing) {
        OffsetRect(&rect, dx, dy);
        return rect;
    }
    const MINMAXINFO& limits = drag.limits;
    if (moves_left(drag.edges)) {
        LONG width = clamp_length(rect.right - rect.left - dx, limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
        rect.left = rect.right - width;
    } else if (moves_right(drag.edges)) {
        LONG width = clamp_length(rect.right - rect.left + dx, limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
        rect.right = rect.left + width;
    }
    if (moves_top(drag.edges)) {
        LONG height = clamp_length(rect.bottom - rect.top - dy, limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
        rect.top = rect.bottom - height;
    } else if (moves_bottom(drag.edges)) {
        LONG height = clamp_length(rect.bottom - rect.top + dy, limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
        rect.bottom = rect.top + height;
    }
    return rect;
}

void place(const Drag& drag, RECT rect)
{
    // The window may still change the rectangle, as it may at every step
    // of a drag on the platform.
    if (drag.sizing)
        SendMessageA(drag.window, WM_SIZING, drag.edges, reinterpret_cast<LPARAM>(&rect));
    else
        SendMessageA(drag.window, WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect));
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!drag.sizing)
        flags |= SWP_NOSIZE;
    SetWindowPos(drag.window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, flags);
}

void track(Drag drag)
{
    HWND window = drag.window;
    SendMessageA(window, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(window);
    // A release that reached no window of ours must still end the drag;
    // the timer comes only once the queue holds nothing else.
    UINT_PTR watch = SetTimer(nullptr, 0, kButtonWatchPeriod, nullptr);
    RECT last = drag.original;
    MSG msg {};
    for (;;) {
        if (GetCapture() != window)
            break;
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // The loop must not swallow the end of the program.
            if (got == 0)
                PostQuitMessage(int(msg.wParam));
            break;
        }
        if (input::is_mouse_message(msg.message)) {
            if (is_release(msg.message))
                break;
            if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
                RECT next = dragged_rect(drag, msg.pt);
                if (!EqualRect(&next, &last)) {
                    place(drag, next);
                    last = next;
                }
            }
            // A release that never came: the button is up as of this message.
            if (!(GetKeyState(VK_LBUTTON) & 0x8000))
                break;
            continue;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            if (msg.wParam == VK_ESCAPE) {
                place(drag, drag.original);
                break;
            }
            continue;
        }
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP || msg.message == WM_CHAR)
            continue;
        if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == watch) {
            if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000))
                break;
            continue;
        }
        DispatchMessageA(&msg);
    }
    KillTimer(nullptr, watch);
    if (GetCapture() == window)
        ReleaseCapture();
    SendMessageA(window, WM_EXITSIZEMOVE, 0, 0);
}

} // namespace

void default_min_max_info(const Window* window, MINMAXINFO* info)
{
    if (!info)
        return;
    int frame = window ? frame_thickness(window->style, window->ex_style) : 0;
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    info->ptMaxSize = POINT { width + 2 * frame, height + 2 * frame };
    info->ptMaxPosition = POINT { -frame, -frame };
    info->ptMinTrackSize = POINT { GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK) };
    info->ptMaxTrackSize = POINT { GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK) };
}

LRESULT sys_command(Window* window, WPARAM command, LPARAM lParam)
{
    if (!window)
        return 0;
    HWND handle = window->handle;
    UINT kind = UINT(command & 0xFFF0);
    switch (kind) {
    case SC_MOVE:
    case SC_SIZE: {
        // The keyboard form (from the window menu) comes without a button
        // held as of the message that led here.
        if (!(GetKeyState(VK_LBUTTON) & 0x8000))
            return 0;
        LONG style = GetWindowLongA(handle, GWL_STYLE);
        if (style & (WS_MAXIMIZE | WS_MINIMIZE))
            return 0;
        Drag drag {};
        drag.window = handle;
        drag.sizing = kind == SC_SIZE;
        drag.edges = UINT(command & 0x000F);
        if (drag.sizing && (drag.edges < WMSZ_LEFT || drag.edges > WMSZ_BOTTOMRIGHT))
            return 0;
        drag.start = POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        if (lParam == 0)
            GetCursorPos(&drag.start);
        drag.original = placed_rect(handle);
        if (drag.sizing)
            drag.limits = track_limits(handle);
        track(drag);
        return 0;
    }
    case SC_CLOSE:
        SendMessageA(handle, WM_CLOSE, 0, 0);
        return 0;
    case SC_MINIMIZE:
        ShowWindow(handle, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(handle, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(handle, SW_RESTORE);
        return 0;
    case SC_MOUSEMENU:
    case SC_KEYMENU:
        menus::open_window_menu(handle, command, lParam);
        return 0;
    default:
        return 0;
    }
}

} // namespace user::nc
