/*
 * Draws filled rectangles and lines through cairo, with an operator that replaces pixels instead
 * of blending. draw_line picks one of three ways: a stroke for wide pens, one rectangle for solid
 * thin lines along an axis, and a walk from pixel to pixel for the rest, where dashes apply.
 * Colours go through the DC's device_color first, and whatever was drawn is reported with
 * note_drawn in target coordinates.
 */
#include "gdi/painting.h"

#include "gdi/color.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace gdi {

namespace {

void set_color(cairo_t* cr, COLORREF color)
{
    cairo_set_source_rgb(cr, red_of(color), green_of(color), blue_of(color));
}

// On and off runs of the thin patterned pens, in pixels.
std::vector<int> dashes_of(int style)
{
    switch (style) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// Whether the n-th pixel of a line lies on a dash.
bool on_dash(const std::vector<int>& dashes, int n)
{
    if (dashes.empty())
        return true;
    int period = 0;
    for (int length : dashes)
        period += length;
    // PS_DASHDOT has a period of 24: pixel 40 becomes 16, loses 9 and then 6, and the remaining 1
    // falls in the third run, whose even index means on.
    n %= period;
    for (size_t i = 0; i < dashes.size(); ++i) {
        if (n < dashes[i])
            return i % 2 == 0;
        n -= dashes[i];
    }
    return true;
}

} // namespace

void fill_rect(DeviceContext& dc, const RECT& logical, COLORREF color)
{
    if (rect_is_empty(logical))
        return;
    cairo_t* cr = dc.cairo();
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    set_color(cr, dc.device_color(color));
    cairo_rectangle(cr, logical.left, logical.top, logical.right - logical.left, logical.bottom - logical.top);
    cairo_fill(cr);
    dc.note_drawn(dc.to_target(logical));
}

void draw_line(DeviceContext& dc, POINT from, POINT to)
{
    const Pen* pen = dc.state().pen.get();
    if (!pen || !pen->draws() || (from.x == to.x && from.y == to.y))
        return;
    cairo_t* cr = dc.cairo();
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    int width = pen->width();
    // The margin is a whole pen width on each side, more than the half that a stroke covers; the
    // extra 1 makes right and bottom exclusive.
    RECT touched{std::min(from.x, to.x) - width, std::min(from.y, to.y) - width,
                 std::max(from.x, to.x) + width + 1, std::max(from.y, to.y) + width + 1};

    if (width > 1) {
        set_color(cr, dc.device_color(pen->color()));
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        // The half pixel puts the line through pixel centres: at y 10 a horizontal line of width 3
        // spans 9 to 12, exactly rows 9, 10 and 11.
        cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
        cairo_line_to(cr, to.x + 0.5, to.y + 0.5);
        cairo_stroke(cr);
        dc.note_drawn(dc.to_target(touched));
        return;
    }

    std::vector<int> dashes = dashes_of(pen->style());
    if (dashes.empty() && (from.x == to.x || from.y == to.y)) {
        RECT line{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
        // The end point is left out whichever way the line runs.
        if (from.y == to.y) {
            line.bottom = line.top + 1;
            // From x 10 to x 4 the rectangle covers pixels 4 to 9; moved by one it covers 5 to 10,
            // keeping the start and dropping the end.
            if (to.x < from.x)
                ++line.left, ++line.right;
        } else {
            line.right = line.left + 1;
            if (to.y < from.y)
                ++line.top, ++line.bottom;
        }
        set_color(cr, dc.device_color(pen->color()));
        cairo_rectangle(cr, line.left, line.top, line.right - line.left, line.bottom - line.top);
        cairo_fill(cr);
        dc.note_drawn(dc.to_target(line));
        return;
    }

    // Bresenham's walk, the end point left out, each pixel a unit square.
    bool opaque_gaps = !dashes.empty() && dc.state().bk_mode == OPAQUE;
    std::vector<POINT> on, off;
    int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    int step_x = from.x < to.x ? 1 : -1, step_y = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    POINT at = from;
    // From (0,0) to (4,2) the error starts at 2 and the walk collects (0,0), (1,1), (2,1) and
    // (3,2). It arrives at the end point exactly, which is what stops the loop.
    for (int n = 0; at.x != to.x || at.y != to.y; ++n) {
        (on_dash(dashes, n) ? on : off).push_back(at);
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.x += step_x;
        }
        if (twice <= dx) {
            error += dx;
            at.y += step_y;
        }
    }
    auto fill_points = [&](const std::vector<POINT>& points, COLORREF color) {
        if (points.empty())
            return;
        for (POINT p : points)
            cairo_rectangle(cr, p.x, p.y, 1, 1);
        set_color(cr, dc.device_color(color));
        cairo_fill(cr);
    };
    fill_points(on, pen->color());
    // In transparent mode the gap pixels are left as they were.
    if (opaque_gaps)
        fill_points(off, dc.state().bk_color);
    dc.note_drawn(dc.to_target(touched));
}

} // namespace gdi
