/*
 * Divides a window's rectangle into its non-client parts by peeling from the outside in: frame,
 * caption, client edge, scroll bars, and the client area is what remains. layout_for does this
 * from styles and size and keeps nothing between calls. hit_code then tests a point against the
 * rectangles, and client_rect_for hands out the client part alone. Coordinates are relative to the
 * window's top-left corner, and a part that is absent stays empty, so no point can fall in it.
 */
#include "user/nonclient_layout.h"
#include "user/nonclient.h"

#include <algorithm>

namespace user::nc {

namespace {

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a plain border is no
// caption.
bool has_caption(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}

bool contains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top
        && point.y < rect.bottom;
}

// A rectangle too small for the inset collapses to empty instead of turning inside out: 4 wide,
// inset by 3, gives left 3 and right 1, and right is raised to 3.
RECT inset(const RECT& rect, int by)
{
    RECT result { rect.left + by, rect.top + by, rect.right - by, rect.bottom - by };
    result.right = std::max(result.right, result.left);
    result.bottom = std::max(result.bottom, result.top);
    return result;
}

} // namespace

// The order of the tests matters: a captioned window also carries the WS_DLGFRAME bit, so the
// sizing frame must be looked for first. layout_for chooses its Frame in the same order, and the
// two must agree.
int frame_thickness(DWORD style, DWORD ex_style)
{
    if (style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER)
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

Layout layout_for(DWORD style, DWORD ex_style, int width, int height)
{
    Layout layout;
    width = std::max(width, 0);
    height = std::max(height, 0);
    layout.window = RECT { 0, 0, width, height };
    if (style & WS_THICKFRAME)
        layout.frame = Frame::Sizing;
    else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME))
        layout.frame = Frame::Dialog;
    else if (style & WS_BORDER)
        layout.frame = Frame::Border;
    layout.thickness = frame_thickness(style, ex_style);
    layout.inner = inset(layout.window, layout.thickness);

    RECT rest = layout.inner;
    if (has_caption(style)) {
        // The bar itself, then one line that parts it from the client area.
        int bar = GetSystemMetrics(SM_CYCAPTION) - 1;
        int button = GetSystemMetrics(SM_CXSIZE);
        // In a window too short for a full caption the bar stops at the inner bottom, so it does
        // not run into the frame.
        layout.caption = RECT { rest.left, rest.top, rest.right,
                                std::min<LONG>(rest.top + bar, rest.bottom) };
        rest.top = std::min<LONG>(rest.top + bar + 1, rest.bottom);

        const RECT& cap = layout.caption;
        if (style & WS_SYSMENU)
            layout.system_box = RECT { cap.left, cap.top, std::min<LONG>(cap.left + button, cap.right),
                                       cap.bottom };
        // The buttons are two pixels narrower and four lower than their
        // slot, side by side at the right end of the bar.
        LONG right = cap.right - 2;
        LONG top = cap.top + 2;
        LONG bottom = std::max<LONG>(cap.bottom - 2, top);
        // With a button size of 18 and cap.right at 200, the maximize box spans 182 to 198 and the
        // minimize box 166 to 182. Without a maximize box the minimize box takes its place at the
        // right.
        if (style & WS_MAXIMIZEBOX) {
            layout.maximize_box = RECT { right - (button - 2), top, right, bottom };
            right = layout.maximize_box.left;
        }
        if (style & WS_MINIMIZEBOX)
            layout.minimize_box = RECT { right - (button - 2), top, right, bottom };
    }

    // The client edge wins when both styles are set; draw_edges makes the same choice and grows
    // the rectangle back by the same 2 or 1.
    if (ex_style & WS_EX_CLIENTEDGE)
        rest = inset(rest, 2);
    else if (ex_style & WS_EX_STATICEDGE)
        rest = inset(rest, 1);
    layout.edge = rest;

    int bar_width = GetSystemMetrics(SM_CXVSCROLL);
    int bar_height = GetSystemMetrics(SM_CYHSCROLL);
    // A bar that does not fit is left out although its style is set, so the client area never gets
    // a negative size from it.
    bool vertical = (style & WS_VSCROLL) && rest.right - rest.left >= bar_width;
    bool horizontal = (style & WS_HSCROLL) && rest.bottom - rest.top >= bar_height;
    // When both bars show, each stops short of the other, which leaves a corner square that
    // belongs to neither.
    if (vertical)
        layout.vscroll = RECT { rest.right - bar_width, rest.top, rest.right,
                                horizontal ? rest.bottom - bar_height : rest.bottom };
    if (horizontal)
        layout.hscroll = RECT { rest.left, rest.bottom - bar_height,
                                vertical ? rest.right - bar_width : rest.right, rest.bottom };
    layout.client = rest;
    if (vertical)
        layout.client.right -= bar_width;
    if (horizontal)
        layout.client.bottom -= bar_height;
    return layout;
}

RECT button_slot(const Layout& layout, const RECT& box)
{
    // An absent button stays empty; widening it to the caption's height is for real boxes.
    if (box.right <= box.left)
        return box;
    return RECT { box.left, layout.caption.top, box.right, layout.caption.bottom };
}

LRESULT hit_code(const Layout& layout, DWORD style, POINT point)
{
    if (!contains(layout.window, point))
        return HTNOWHERE;
    // A minimized window answers as caption all over, whatever the layout says.
    if (style & WS_MINIMIZE)
        return HTCAPTION;
    if (contains(layout.client, point))
        return HTCLIENT;

    if (!contains(layout.inner, point)) {
        // A frame that is not for sizing, or that of a maximized window, gives HTBORDER, which
        // button_down ignores.
        if (layout.frame != Frame::Sizing || (style & WS_MAXIMIZE))
            return HTBORDER;
        // The corners reach one caption button's width along each edge.
        int corner = layout.thickness + GetSystemMetrics(SM_CXSIZE);
        LONG width = layout.window.right;
        LONG height = layout.window.bottom;
        bool left = point.x < corner;
        bool right = point.x >= width - corner;
        bool top = point.y < corner;
        bool bottom = point.y >= height - corner;
        // The side bands run the full height, so they are settled first. With a thickness of 4 and
        // a button size of 18, corner is 22: in a window 200 high, the point (2, 15) is HTTOPLEFT
        // and (2, 40) is HTLEFT.
        if (point.x < layout.inner.left || point.x >= layout.inner.right) {
            bool on_left = point.x < layout.inner.left;
            if (top)
                return on_left ? HTTOPLEFT : HTTOPRIGHT;
            if (bottom)
                return on_left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
            return on_left ? HTLEFT : HTRIGHT;
        }
        bool on_top = point.y < layout.inner.top;
        if (left)
            return on_top ? HTTOPLEFT : HTBOTTOMLEFT;
        if (right)
            return on_top ? HTTOPRIGHT : HTBOTTOMRIGHT;
        return on_top ? HTTOP : HTBOTTOM;
    }

    // In a caption so narrow that the boxes overlap, the system box wins, then the maximize
    // button.
    if (contains(layout.caption, point)) {
        if (contains(layout.system_box, point))
            return HTSYSMENU;
        if (contains(button_slot(layout, layout.maximize_box), point))
            return HTMAXBUTTON;
        if (contains(button_slot(layout, layout.minimize_box), point))
            return HTMINBUTTON;
        return HTCAPTION;
    }
    if (contains(layout.vscroll, point))
        return HTVSCROLL;
    if (contains(layout.hscroll, point))
        return HTHSCROLL;
    // What is left is the line under the caption, the client edge and the corner between two
    // scroll bars.
    return HTBORDER;
}

RECT client_rect_for(DWORD style, DWORD ex_style, int width, int height)
{
    return layout_for(style, ex_style, width, height).client;
}

} // namespace user::nc
