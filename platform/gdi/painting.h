// Filling and line drawing on exact pixels, shared by the drawing calls.
#pragma once

#include "gdi/device_context.h"

namespace gdi {

// Fills a logical rectangle (right and bottom excluded) with a colour.
void fill_rect(DeviceContext& dc, const RECT& logical, COLORREF color);

// Draws the pen's pixels from `from` up to, not including, `to`
// (logical coordinates): the pen's colour on its dashes and, in OPAQUE
// mode, the background colour in their gaps.
void draw_line(DeviceContext& dc, POINT from, POINT to);

} // namespace gdi
