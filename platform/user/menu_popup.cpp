/*
 * Shows one menu level in a window whose look comes wholly from a PopupView kept by the caller.
 * The window stores only a pointer to it, which painting reads back. Changing the highlight
 * updates the view and invalidates rows, so the drawing itself waits for the next WM_PAINT.
 */
#include "user/menu_popup.h"
#include "user/menu_paint.h"
#include "user/window_class.h"

#include <windows.h>

namespace user::menus {

namespace {

constexpr char kClassName[] = "#32768";

PopupView* view_of(HWND popup)
{
    return reinterpret_cast<PopupView*>(GetWindowLongPtrA(popup, 0));
}

LRESULT popup_proc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    // Claims the background as erased, since WM_PAINT fills it and a separate erase would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(popup, &ps);
        if (dc) {
            // The view is null until create_popup has stored it, so a paint before then gets a
            // plain menu face.
            if (PopupView* view = view_of(popup)) {
                paint_popup(dc, view->layout, view->highlight);
            } else {
                RECT client;
                GetClientRect(popup, &client);
                FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_MENU + 1));
            }
        }
        EndPaint(popup, &ps);
        return 0;
    }
    case WM_CANCELMODE:
        // The menu's loop ends once its popup has lost the mouse.
        if (GetCapture() == popup)
            ReleaseCapture();
        return 0;
    default:
        return DefWindowProcA(popup, message, wParam, lParam);
    }
}

// The extra window bytes hold the pointer that view_of reads at offset 0.
const SystemClassRegistration registration(kClassName, popup_proc, CS_SAVEBITS,
                                            sizeof(PopupView*));

} // namespace

HWND create_popup(HWND owner, const RECT& place, PopupView* view)
{
    HWND popup = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP,
                                 place.left, place.top, place.right - place.left,
                                 place.bottom - place.top, owner, nullptr, nullptr, nullptr);
    if (popup)
        SetWindowLongPtrA(popup, 0, reinterpret_cast<LONG_PTR>(view));
    return popup;
}

void set_popup_highlight(HWND popup, PopupView& view, int highlight)
{
    if (view.highlight == highlight)
        return;
    // Moving from row 2 to -1 repaints row 2 alone, as indexes outside the entries are skipped.
    auto invalidate_row = [&](int index) {
        if (index >= 0 && size_t(index) < view.layout.entries.size())
            InvalidateRect(popup, &view.layout.entries[size_t(index)].rect, FALSE);
    };
    invalidate_row(view.highlight);
    invalidate_row(highlight);
    view.highlight = highlight;
}

} // namespace user::menus
