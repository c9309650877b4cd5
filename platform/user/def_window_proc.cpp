// DefWindowProcA: what a window does with a message its procedure leaves
// to the system.
#include "gdi/surface_dc.h"
#include "gdi/brush.h"
#include "user/input_messages.h"
#include "user/nonclient.h"
#include "user/window_pos.h"
#include "user/window_table.h"
#include "user/window_text.h"
#include "user/window_tree.h"

#include <algorithm>
#include <cstring>

namespace user {
namespace {

// The flag of a key message's lParam that says Alt is held.
constexpr LPARAM alt_down = LPARAM(1) << 29;

Window* lookup(HWND hwnd)
{
    WmLock lock = lock_wm();
    return window_from_handle(hwnd);
}

// Hands out a handle, not a pointer, so that callers can send to the parent after the lock is
// released. A window that is not a child gives null, which is where messages passed upwards stop.
HWND parent_of_child(HWND hwnd)
{
    WmLock lock = lock_wm();
    Window* w = window_from_handle(hwnd);
    return w && w->is_child() && w->parent ? w->parent->handle : nullptr;
}

HWND top_level_handle(HWND hwnd)
{
    WmLock lock = lock_wm();
    Window* w = top_level_of(window_from_handle(hwnd));
    return w ? w->handle : nullptr;
}

// Turns the window rectangle in lParam into the client rectangle, in place and in the same
// coordinates. With calc_valid set, lParam is an NCCALCSIZE_PARAMS whose first rectangle is the
// one to change; otherwise it is a plain RECT.
LRESULT calc_size(HWND hwnd, WPARAM calc_valid, LPARAM lParam)
{
    DWORD style;
    DWORD ex_style;
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w || !lParam)
            return 0;
        style = w->style;
        ex_style = w->ex_style;
    }
    RECT* rect = calc_valid ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                            : reinterpret_cast<RECT*>(lParam);
    // The client rectangle comes back relative to the window's corner, so the corner is added
    // again. A window at 100,100 whose client area starts at 4,23 gets a client corner of 104,123.
    // The new rectangle is built in full from the old corner before it is assigned.
    RECT client = nc::client_rect_for(style, ex_style, rect->right - rect->left, rect->bottom - rect->top);
    *rect = { rect->left + client.left, rect->top + client.top, rect->left + client.right,
              rect->top + client.bottom };
    return 0;
}

// Returns 1 only when the background was painted. A class without a brush, a brush without a plain
// colour or an unusable DC gives 0, which tells the sender that the background still needs
// erasing.
LRESULT erase_background(HWND hwnd, HDC dc)
{
    HBRUSH brush;
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w || !w->window_class)
            return 0;
        brush = w->window_class->background;
    }
    COLORREF color;
    if (!brush || !gdi::is_dc(dc) || !gdi::brush_color(brush, &color))
        return 0;
    cairo_t* cr = gdi::dc_cairo(dc);
    if (!cr)
        return 0;
    // Save and restore keep the colour set here from leaking into the program's later drawing on
    // the same DC.
    cairo_save(cr);
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    cairo_paint(cr);
    cairo_restore(cr);
    return 1;
}

// Copies at most size - 1 bytes and always ends them with a zero: "Hello!" into a buffer of 5
// gives "Hell" and returns 4. The test for size 0 has to come first, since size - 1 would wrap
// around.
LRESULT get_text(HWND hwnd, WPARAM size, LPSTR buffer)
{
    if (!buffer || size == 0)
        return 0;
    WmLock lock = lock_wm();
    Window* w = window_from_handle(hwnd);
    if (!w) {
        buffer[0] = '\0';
        return 0;
    }
    size_t count = std::min(w->text.size(), size_t(size - 1));
    std::memcpy(buffer, w->text.data(), count);
    buffer[count] = '\0';
    return LRESULT(count);
}

// Derives WM_MOVE and WM_SIZE from one position change, so a window procedure that handles
// WM_WINDOWPOSCHANGED itself and does not pass it on gets neither from here. Both messages use the
// place read at the start, even if the WM_MOVE handler moves the window again.
LRESULT position_changed(HWND hwnd, const WINDOWPOS* pos)
{
    ClientPlace place;
    if (!pos || !client_place(hwnd, place))
        return 0;
    if (!(pos->flags & swp_no_client_move))
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(place.origin.x, place.origin.y));
    if (!(pos->flags & swp_no_client_size))
        SendMessageA(hwnd, WM_SIZE, place.kind, MAKELPARAM(place.size.cx, place.size.cy));
    return 0;
}

bool is_button_press(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case input::kNcMButtonDown:
        return true;
    default:
        return false;
    }
}

// The arrows of the sizing frame, by hit-test code; null elsewhere.
LPCSTR sizing_cursor(LRESULT hit)
{
    switch (hit) {
    case HTLEFT: case HTRIGHT: return IDC_SIZEWE;
    case HTTOP: case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT: case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT: case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return nullptr;
    }
}

// The parent is asked first, and a nonzero answer from it ends the search. A parent that also
// leaves the message to the default asks its own parent in turn, so the outermost window has the
// first say.
LRESULT set_cursor(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (HWND parent = parent_of_child(hwnd)) {
        if (SendMessageA(parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
    }
    // Asked on behalf of a child, the default leaves the cursor to the
    // child, so that its own class cursor shows.
    if (reinterpret_cast<HWND>(wParam) != hwnd)
        return FALSE;
    // The hit-test code is signed: the low word 0xFFFE has to become -2 to compare equal to
    // HTERROR.
    LRESULT hit = SHORT(LOWORD(lParam));
    if (hit == HTCLIENT) {
        HCURSOR cursor;
        {
            WmLock lock = lock_wm();
            Window* w = window_from_handle(hwnd);
            cursor = w && w->window_class ? w->window_class->cursor : nullptr;
        }
        // Without a class cursor the current one is left alone, so a program that calls SetCursor
        // itself keeps its choice.
        if (!cursor)
            return FALSE;
        SetCursor(cursor);
        return TRUE;
    }
    if (LPCSTR arrows = sizing_cursor(hit)) {
        SetCursor(LoadCursorA(nullptr, arrows));
        return TRUE;
    }
    // With HTERROR the high word of lParam tells which mouse message led here, so the beep comes
    // on a press and not on mere movement.
    if (hit == HTERROR && is_button_press(HIWORD(lParam)))
        MessageBeep(0);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return FALSE;
}

HICON class_icon(HWND hwnd)
{
    WmLock lock = lock_wm();
    Window* w = window_from_handle(hwnd);
    return w && w->window_class ? w->window_class->icon : nullptr;
}

} // namespace
} // namespace user

using namespace user;

QAPI LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The name in CREATESTRUCTA may be a resource number instead of a pointer, and such a value
    // must not be read as a string. TRUE lets the creation go on.
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        WmLock lock = lock_wm();
        Window* w = window_from_handle(window);
        if (w && cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            store_window_text(w, cs->lpszName);
        return TRUE;
    }
    case WM_NCCALCSIZE:
        return calc_size(window, wParam, lParam);
    case WM_NCHITTEST:
        if (Window* w = lookup(window))
            return nc::hit_test(w, { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return HTNOWHERE;
    case WM_NCPAINT:
        if (Window* w = lookup(window))
            nc::paint(w);
        return 0;
    case WM_NCLBUTTONDOWN:
        if (Window* w = lookup(window))
            return nc::button_down(w, wParam, { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (Window* w = lookup(window))
            return nc::double_click(w, wParam, { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case WM_SYSCOMMAND:
        if (Window* w = lookup(window))
            return nc::sys_command(w, wParam, lParam);
        return 0;
    // TRUE agrees to the change of the title bar's active state; FALSE could hold up a
    // deactivation.
    case WM_NCACTIVATE:
        return TRUE;
    case WM_ERASEBKGND:
        return erase_background(window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        // Validates, so that a window that paints nothing is not asked again.
        PAINTSTRUCT ps;
        if (BeginPaint(window, &ps))
            EndPaint(window, &ps);
        return 0;
    }
    case WM_SETTEXT: {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(window);
        if (!w)
            return FALSE;
        store_window_text(w, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    }
    case WM_GETTEXT:
        return get_text(window, wParam, reinterpret_cast<LPSTR>(lParam));
    // Counts bytes without the closing zero, so a caller of WM_GETTEXT needs a buffer one larger.
    case WM_GETTEXTLENGTH: {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(window);
        return w ? LRESULT(w->text.size()) : 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_WINDOWPOSCHANGED:
        return position_changed(window, reinterpret_cast<const WINDOWPOS*>(lParam));
    // A parent's nonzero answer decides for the child; otherwise the click activates the window
    // and is passed on to it.
    case WM_MOUSEACTIVATE:
        if (HWND parent = parent_of_child(window)) {
            if (LRESULT answer = SendMessageA(parent, WM_MOUSEACTIVATE, wParam, lParam))
                return answer;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        return set_cursor(window, wParam, lParam);
    // The focus follows activation, except for a minimised window, which has no visible content to
    // type into.
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(window))
            SetFocus(window);
        return 0;
    // WM_RBUTTONUP carries client coordinates and WM_CONTEXTMENU wants screen ones, hence the
    // conversion. WM_NCRBUTTONUP below is in screen coordinates already and passes its lParam on
    // unchanged.
    case WM_RBUTTONUP: {
        POINT where { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        ClientToScreen(window, &where);
        SendMessageA(window, WM_CONTEXTMENU, WPARAM(window), MAKELPARAM(where.x, where.y));
        return 0;
    }
    case WM_NCRBUTTONUP:
        SendMessageA(window, WM_CONTEXTMENU, WPARAM(window), lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // F10 arrives as a system key even without Alt, so this test stands before the one for the
        // Alt flag. The 0x8000 bit of GetKeyState means the key is down.
        if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
            // From the keyboard: no point, the window chooses where.
            SendMessageA(window, WM_CONTEXTMENU, WPARAM(window), LPARAM(-1));
            return 0;
        }
        // The commands go to the top-level window, so Alt+F4 typed in a child control closes the
        // whole window and not the control.
        if (lParam & alt_down) {
            if (wParam == VK_F4)
                SendMessageA(top_level_handle(window), WM_SYSCOMMAND, SC_CLOSE, 0);
            else if (wParam == VK_SPACE)
                SendMessageA(top_level_handle(window), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        }
        return 0;
    // Climbs from child to parent until a procedure handles it. wParam keeps naming the window
    // that was clicked first.
    case WM_CONTEXTMENU:
        if (HWND parent = parent_of_child(window))
            SendMessageA(parent, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_QUERYDRAGICON:
        return LRESULT(class_icon(window));
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_DROPFILES:
    default:
        return 0;
    }
}
