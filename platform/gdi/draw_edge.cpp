// The classic 3D edges: up to two rings of lines, each with one colour on
// its top and left sides and another on its bottom and right.
#include "gdi/device_context.h"
#include "gdi/painting.h"
#include "gdi/sys_colors.h"

namespace {

struct Ring {
    int top_left;      // COLOR_ indexes
    int bottom_right;
};

// The raised bit wins when both outer bits are set. BF_SOFT trades the top left colours of the two
// rings: a raised edge goes from COLOR_3DLIGHT outside and COLOR_BTNHIGHLIGHT inside to the
// reverse.
Ring outer_ring(UINT edge, UINT flags)
{
    bool soft = flags & BF_SOFT;
    if (edge & BDR_RAISEDOUTER)
        return {soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    return {soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
}

Ring inner_ring(UINT edge, UINT flags)
{
    bool soft = flags & BF_SOFT;
    if (edge & BDR_RAISEDINNER)
        return {soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    return {soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// Draws one ring on the sides that `flags` names and moves those sides in.
// The bottom and right lines own the corners they share with the others.
void draw_ring(gdi::DeviceContext& dc, RECT& r, COLORREF top_left, COLORREF bottom_right, UINT flags)
{
    if (gdi::rect_is_empty(r))
        return;
    // The top and left lines stop one pixel short of a right or bottom line that is drawn too. For
    // a 10 by 10 rectangle at the origin with all four sides, the top line covers x 0 to 8 and the
    // right line x 9.
    LONG right_end = r.right - (flags & BF_RIGHT ? 1 : 0);
    LONG bottom_end = r.bottom - (flags & BF_BOTTOM ? 1 : 0);
    if (flags & BF_TOP)
        gdi::fill_rect(dc, RECT{r.left, r.top, right_end, r.top + 1}, top_left);
    if (flags & BF_LEFT)
        gdi::fill_rect(dc, RECT{r.left, r.top, r.left + 1, bottom_end}, top_left);
    if (flags & BF_BOTTOM)
        gdi::fill_rect(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
    if (flags & BF_RIGHT)
        gdi::fill_rect(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
    // The sides move only after the lines are drawn, since the lines are placed by r. That 10 by
    // 10 rectangle becomes 1, 1, 9, 9 for the next ring.
    if (flags & BF_LEFT)
        ++r.left;
    if (flags & BF_TOP)
        ++r.top;
    if (flags & BF_RIGHT)
        --r.right;
    if (flags & BF_BOTTOM)
        --r.bottom;
}

} // namespace

QAPI BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags)
{
    if (!rect || (flags & BF_DIAGONAL)) {
        SetLastError(rect ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = gdi::find_dc(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto color = [](int index) { return gdi::sys_color(index); };
    // The rings shrink this copy; the caller's rectangle changes only under BF_ADJUST.
    RECT inside = *rect;
    bool mono = flags & BF_MONO;
    bool flat = flags & BF_FLAT;
    if (edge & BDR_OUTER) {
        Ring ring = outer_ring(edge, flags);
        // BF_MONO wins over BF_FLAT when both are given; either one replaces the ring's colours
        // but not its sides.
        if (mono)
            ring = {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
        else if (flat)
            ring = {COLOR_BTNSHADOW, COLOR_BTNSHADOW};
        draw_ring(*context, inside, color(ring.top_left), color(ring.bottom_right), flags);
    }
    if (edge & BDR_INNER) {
        Ring ring = inner_ring(edge, flags);
        if (mono)
            ring = {COLOR_WINDOW, COLOR_WINDOW};
        else if (flat)
            ring = {COLOR_BTNFACE, COLOR_BTNFACE};
        draw_ring(*context, inside, color(ring.top_left), color(ring.bottom_right), flags);
    }
    // Filled last, when inside has shrunk past the rings, so the middle does not paint over them.
    if (flags & BF_MIDDLE)
        gdi::fill_rect(*context, inside, color(mono ? COLOR_WINDOW : COLOR_BTNFACE));
    if (flags & BF_ADJUST)
        *rect = inside;
    return TRUE;
}
