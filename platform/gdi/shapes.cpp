// Rectangles, lines and the focus rectangle.
#include "gdi/brush.h"
#include "gdi/color.h"
#include "gdi/device_context.h"
#include "gdi/painting.h"
#include "gdi/pixel_area.h"

#include <algorithm>

using gdi::dc_or_fail;

// A brush that paints nothing still counts as success; 0 means a bad DC or a null rectangle.
QAPI int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    COLORREF color;
    bool paints = gdi::brush_color(brush, &color);
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context || !rect)
        return 0;
    if (paints)
        gdi::fill_rect(*context, *rect, color);
    return 1;
}

// Draws four strips one unit thick just inside the rectangle. For {0, 0, 10, 5} the bottom strip
// is {0, 4, 10, 5} and the right one {9, 0, 10, 5}, since right and bottom are exclusive.
QAPI int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    COLORREF color;
    bool paints = gdi::brush_color(brush, &color);
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context || !rect)
        return 0;
    const RECT& r = *rect;
    if (!paints || gdi::rect_is_empty(r))
        return 1;
    gdi::fill_rect(*context, RECT{r.left, r.top, r.right, r.top + 1}, color);
    gdi::fill_rect(*context, RECT{r.left, r.bottom - 1, r.right, r.bottom}, color);
    gdi::fill_rect(*context, RECT{r.left, r.top, r.left + 1, r.bottom}, color);
    gdi::fill_rect(*context, RECT{r.right - 1, r.top, r.right, r.bottom}, color);
    return 1;
}

// Fills with the DC's brush first and then draws the pen's outline over it. Only solid brushes
// fill here. Corners may come in any order, as they are sorted before use.
QAPI BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return FALSE;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const gdi::Pen* pen = context->state().pen.get();
    const gdi::Brush* brush = context->state().brush.get();
    // The inset is the pen width, held to half the shorter side but at least 1. A pen 5 wide on a
    // 20 by 6 rectangle gives min(5, 3) = 3, so the top and bottom strips meet in the middle
    // instead of crossing the far edge.
    bool outlined = pen && pen->draws();
    // Without a pen the filled area is a pixel smaller each way.
    int inset = outlined ? std::min(pen->width(), std::max(1, std::min(right - left, bottom - top) / 2)) : 0;
    RECT inside = outlined ? RECT{left + inset, top + inset, right - inset, bottom - inset}
                           : RECT{left, top, right - 1, bottom - 1};
    if (brush && brush->style() == gdi::Brush::Style::Solid)
        gdi::fill_rect(*context, inside, brush->color());
    // With no width or height there is nothing to outline, which still counts as success.
    if (!outlined || right - left < 1 || bottom - top < 1)
        return TRUE;
    if (pen->width() == 1) {
        POINT corners[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
        for (int i = 0; i < 4; ++i)
            gdi::draw_line(*context, corners[i], corners[(i + 1) % 4]);
        // In a rectangle one unit wide or high the corners coincide in pairs (left equals right -
        // 1), so the sliver is also filled whole rather than left to the lines.
        if (right - left == 1 || bottom - top == 1)
            gdi::fill_rect(*context, RECT{left, top, right, bottom}, pen->color());
        return TRUE;
    }
    // A wide pen's frame lies inside the rectangle.
    COLORREF color = pen->color();
    gdi::fill_rect(*context, RECT{left, top, right, top + inset}, color);
    gdi::fill_rect(*context, RECT{left, bottom - inset, right, bottom}, color);
    gdi::fill_rect(*context, RECT{left, top, left + inset, bottom}, color);
    gdi::fill_rect(*context, RECT{right - inset, top, right, bottom}, color);
    return TRUE;
}

// The position kept here is where the next LineTo starts.
QAPI BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous)
{
    return gdi::exchange_point(dc, &gdi::DcState::position, POINT{x, y}, previous);
}

QAPI BOOL LineTo(HDC dc, int x, int y)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return FALSE;
    gdi::draw_line(*context, context->state().position, POINT{x, y});
    // Moving the position to the end point lets successive calls chain into one path.
    context->state().position = POINT{x, y};
    return TRUE;
}

QAPI BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context || !rect)
        return FALSE;
    // The outline stays unclipped, so that its edges remain the rectangle's real edges; `area`
    // only limits which pixels may be touched.
    RECT outline = context->to_target(*rect);
    RECT bounds{0, 0, context->target_width(), context->target_height()};
    RECT area = gdi::rect_intersection(gdi::rect_intersection(outline, bounds), context->clip().extents());
    if (gdi::rect_is_empty(area))
        return TRUE;
    gdi::PixelArea pixels(context->target(), area);
    if (!pixels.ok())
        return FALSE;
    const gdi::Region& clip = context->clip();
    auto invert = [&](int x, int y) {
        // Every other pixel, on a fixed checkerboard of the surface, so
        // that a second call on the same rectangle restores it.
        if ((x + y) % 2 != 0 || x < area.left || x >= area.right || y < area.top || y >= area.bottom ||
            !clip.contains(x, y))
            return;
        uint32_t& pixel = pixels.at(x, y);
        // Flips the colour bits and sets alpha to opaque: 0xFF123456 becomes 0xFFEDCBA9, and a
        // second pass brings it back.
        pixel = 0xFF000000u | (~pixel & 0x00FFFFFFu);
    };
    for (int x = outline.left; x < outline.right; ++x) {
        invert(x, outline.top);
        // When the outline is one pixel high, top and bottom are the same row; inverting it twice
        // would make it vanish.
        if (outline.bottom - 1 > outline.top)
            invert(x, outline.bottom - 1);
    }
    // Starts below the top row and stops above the bottom one, because the corners were already
    // inverted by the loop above.
    for (int y = outline.top + 1; y < outline.bottom - 1; ++y) {
        invert(outline.left, y);
        if (outline.right - 1 > outline.left)
            invert(outline.right - 1, y);
    }
    context->note_drawn(area);
    return TRUE;
}
