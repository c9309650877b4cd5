// The classic look of a scroll bar: raised arrow buttons with black
// triangles, the checkered trough and a raised thumb.
#pragma once

#include "controls/scrollbar_geometry.h"

namespace controls::scroll {

struct Look {
    Part pressed = Part::None;     // the part held down by the mouse
    bool focused = false;          // a control with the keyboard focus
    HBRUSH trough_brush = nullptr; // the parent's brush; null: the classic pattern
};

// Draws the whole bar of `geometry` into `dc` (in the geometry's coordinates).
void paint(HDC dc, const Geometry& geometry, const State& state, const Look& look);

// One arrow button pointing down, as a vertical bar's lower arrow: the
// button of a drop-down combo box.
void paint_down_arrow(HDC dc, const RECT& box, bool pressed, bool disabled);

} // namespace controls::scroll
