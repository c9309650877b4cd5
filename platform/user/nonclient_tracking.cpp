// Moving and sizing: a loop of its own that takes this drag's mouse and
// keyboard input and dispatches everything else, so that sent messages,
// timers and paints of every window go on while the user drags. It starts
// either with the left button held on the caption or frame, or from the
// window menu, where the arrow keys (and the mouse) move the window until
// Enter or a click.
#include "user/nonclient.h"
#include "user/input_messages.h"
#include "user/menu_window.h"
#include "user/nonclient_layout.h"
#include "user/wm_lock.h"
#include "user/modal_loop.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace user::nc {

namespace {

constexpr LONG kKeyStep = 8;  // pixels per arrow press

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
    bool by_keys;   // from the window menu, with no button held
    UINT edges;     // WMSZ_ code while sizing; 0 until the keys choose one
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

POINT middle(const RECT& rect)
{
    return { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 };
}

// Puts the pointer where the keyboard form starts: the caption's middle
// for a move, the window's for a size. Returns where it went, which the
// screen's bounds may have changed.
POINT place_pointer(HWND window, bool sizing)
{
    RECT screen {};
    GetWindowRect(window, &screen);
    POINT target = middle(screen);
    if (!sizing) {
        Layout layout = layout_for(DWORD(GetWindowLongA(window, GWL_STYLE)),
                                   DWORD(GetWindowLongA(window, GWL_EXSTYLE)),
                                   screen.right - screen.left, screen.bottom - screen.top);
        if (!IsRectEmpty(&layout.caption)) {
            target = middle(layout.caption);
            target.x += screen.left;
            target.y += screen.top;
        }
    }
    SetCursorPos(target.x, target.y);
    GetCursorPos(&target);
    return target;
}

UINT edge_of_arrow(WPARAM key)
{
    switch (key) {
    case VK_LEFT: return WMSZ_LEFT;
    case VK_RIGHT: return WMSZ_RIGHT;
    case VK_UP: return WMSZ_TOP;
    case VK_DOWN: return WMSZ_BOTTOM;
    default: return 0;
    }
}

// Sizing by keys, the first move of the mouse chooses the edge it heads for.
UINT edge_of_motion(POINT from, POINT to)
{
    LONG dx = to.x - from.x;
    LONG dy = to.y - from.y;
    if (dx == 0 && dy == 0)
        return 0;
    if (std::abs(dx) >= std::abs(dy))
        return dx < 0 ? WMSZ_LEFT : WMSZ_RIGHT;
    return dy < 0 ? WMSZ_TOP : WMSZ_BOTTOM;
}

// The first arrow of a size by keys chooses the edge and puts the pointer
// on its middle; every other arrow moves the pointer, and with it the window.
void arrow(Drag& drag, WPARAM key, RECT& last)
{
    UINT edge = edge_of_arrow(key);
    if (drag.sizing && drag.edges == 0) {
        RECT screen {};
        GetWindowRect(drag.window, &screen);
        POINT target = middle(screen);
        if (moves_left(edge))
            target.x = screen.left;
        else if (moves_right(edge))
            target.x = screen.right - 1;
        else if (moves_top(edge))
            target.y = screen.top;
        else
            target.y = screen.bottom - 1;
        SetCursorPos(target.x, target.y);
        GetCursorPos(&drag.start);
        drag.edges = edge;
        return;
    }
    POINT pointer {};
    GetCursorPos(&pointer);
    pointer.x += moves_left(edge) ? -kKeyStep : moves_right(edge) ? kKeyStep : 0;
    pointer.y += moves_top(edge) ? -kKeyStep : moves_bottom(edge) ? kKeyStep : 0;
    SetCursorPos(pointer.x, pointer.y);
    GetCursorPos(&pointer);
    RECT next = dragged_rect(drag, pointer);
    if (!EqualRect(&next, &last)) {
        place(drag, next);
        last = next;
    }
}

bool is_press(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

void track(Drag drag)
{
    HWND window = drag.window;
    SendMessageA(window, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(window);
    std::optional<ButtonWatch> watch;
    if (!drag.by_keys)
        watch.emplace();
    RECT last = drag.original;
    MSG msg {};
    for (;;) {
        if (GetCapture() != window || !wait_modal_message(msg))
            break;
        if (input::is_mouse_message(msg.message)) {
            if (drag.by_keys ? is_press(msg.message) : is_release(msg.message))
                break;
            if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
                if (drag.sizing && drag.edges == 0)
                    drag.edges = edge_of_motion(drag.start, msg.pt);
                RECT next = drag.sizing && drag.edges == 0 ? last : dragged_rect(drag, msg.pt);
                if (!EqualRect(&next, &last)) {
                    place(drag, next);
                    last = next;
                }
            }
            // A release that never came: the button is up as of this message.
            if (!drag.by_keys && !(GetKeyState(VK_LBUTTON) & 0x8000))
                break;
            continue;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            if (msg.wParam == VK_ESCAPE) {
                place(drag, drag.original);
                break;
            }
            if (drag.by_keys && msg.wParam == VK_RETURN)
                break;
            if (drag.by_keys && edge_of_arrow(msg.wParam))
                arrow(drag, msg.wParam, last);
            continue;
        }
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP || msg.message == WM_CHAR)
            continue;
        if (watch && watch->is_tick(msg)) {
            if (ButtonWatch::button_up())
                break;
            continue;
        }
        DispatchMessageA(&msg);
    }
    watch.reset();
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
        LONG style = GetWindowLongA(handle, GWL_STYLE);
        if (style & (WS_MAXIMIZE | WS_MINIMIZE))
            return 0;
        Drag drag {};
        drag.window = handle;
        drag.sizing = kind == SC_SIZE;
        // The keyboard form (from the window menu) comes without a button
        // held as of the message that led here.
        drag.by_keys = !(GetKeyState(VK_LBUTTON) & 0x8000);
        drag.edges = drag.by_keys ? 0 : UINT(command & 0x000F);
        if (drag.sizing && !drag.by_keys && (drag.edges < WMSZ_LEFT || drag.edges > WMSZ_BOTTOMRIGHT))
            return 0;
        if (drag.by_keys) {
            drag.start = place_pointer(handle, drag.sizing);
        } else {
            drag.start = POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
            if (lParam == 0)
                GetCursorPos(&drag.start);
        }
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
