/*
 * Turns the point where a menu should open into a screen rectangle for its popup. Each anchor
 * function computes a preferred corner and the edges to end at if that corner leaves too little
 * room. place_on_screen then settles each axis on its own.
 */
#include "user/menu_placement.h"
#include "user/menu_layout.h"
#include "user/nonclient_layout.h"

#include <windows.h>

#include <algorithm>

namespace user::menus {

namespace {

// On a 1000-wide screen, a 200-wide popup starting at 900 with flip 880 lands at 680 and so ends
// at 880. One longer than the screen starts at 0, since the max is applied last.
LONG fit(LONG start, LONG length, LONG flip, LONG screen)
{
    if (start + length > screen)
        start = flip - length;
    return std::max<LONG>(0, std::min(start, screen - length));
}

} // namespace

RECT place_on_screen(const Anchor& anchor, SIZE size)
{
    LONG x = fit(anchor.at.x, size.cx, anchor.flip_x, GetSystemMetrics(SM_CXSCREEN));
    LONG y = fit(anchor.at.y, size.cy, anchor.flip_y, GetSystemMetrics(SM_CYSCREEN));
    return RECT { x, y, x + size.cx, y + size.cy };
}

Anchor window_menu_anchor(HWND window)
{
    RECT rect {};
    GetWindowRect(window, &rect);
    DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
    DWORD ex_style = DWORD(GetWindowLongA(window, GWL_EXSTYLE));
    nc::Layout layout = nc::layout_for(style, ex_style, rect.right - rect.left, rect.bottom - rect.top);
    LONG left = IsRectEmpty(&layout.system_box) ? layout.inner.left : layout.system_box.left;
    LONG top = IsRectEmpty(&layout.caption) ? layout.inner.top : layout.caption.top;
    // Below the line that parts the caption from the client area.
    LONG bottom = IsRectEmpty(&layout.caption) ? layout.inner.top
                                               : std::min(layout.caption.bottom + 1, layout.inner.bottom);
    Anchor anchor;
    anchor.at = POINT { rect.left + left, rect.top + bottom };
    anchor.flip_x = rect.left + left;
    // Flipped upward, the popup aims to end at the caption's top and so leave it visible.
    anchor.flip_y = rect.top + top;
    return anchor;
}

Anchor point_anchor(int x, int y, UINT flags, SIZE size)
{
    LONG left = x;
    // Left and top alignment are zero flags, so they are what remains when no other is set.
    if (flags & TPM_RIGHTALIGN)
        left = x - size.cx;
    else if (flags & TPM_CENTERALIGN)
        left = x - size.cx / 2;
    LONG top = y;
    if (flags & TPM_BOTTOMALIGN)
        top = y - size.cy;
    else if (flags & TPM_VCENTERALIGN)
        top = y - size.cy / 2;
    Anchor anchor;
    anchor.at = POINT { left, top };
    anchor.flip_x = x;
    anchor.flip_y = y;
    return anchor;
}

Anchor submenu_anchor(const RECT& parent_popup, const RECT& row_on_screen)
{
    Anchor anchor;
    // The offset by one border makes the frames of the two popups overlap.
    anchor.at = POINT { parent_popup.right - kPopupBorder, row_on_screen.top - kPopupBorder };
    anchor.flip_x = parent_popup.left + kPopupBorder;
    anchor.flip_y = row_on_screen.bottom + kPopupBorder;
    return anchor;
}

} // namespace user::menus
