// A scroll bar's numbers and where its parts lie: the two arrow buttons at
// the ends, the trough between them and the thumb in the trough, sized by
// the page and placed by the position. Drawing, hit testing and tracking
// all read the same geometry, so what is drawn is what is hit.
#pragma once

#include <windows.h>

namespace controls::scroll {

// What a press on the bar hits, in the order of the bar from its top or
// left end.
enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct State {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int track_pos = 0;
    UINT disabled_arrows = ESB_ENABLE_BOTH;
    bool enabled = true;
};

// The highest position the range leaves for the page.
int last_position(const State& state);

// Keeps the page within the range and the position within what it leaves.
void normalize(State& state);

// Changes what `info` asks for (SIF_RANGE, SIF_PAGE, SIF_POS) and
// normalizes; fills what it asks to know (and SIF_TRACKPOS).
void apply_info(State& state, const SCROLLINFO& info);
void fill_info(const State& state, SCROLLINFO& info);

// Whether the range leaves anything to scroll.
bool scrolls(const State& state);

struct Geometry {
    bool vertical = false;
    RECT bar {};
    RECT up {};       // the arrow at the top or left end
    RECT down {};     // the arrow at the bottom or right end
    RECT trough {};
    RECT thumb {};    // empty when the bar shows no thumb
    int trough_length = 0;
    int thumb_length = 0;  // 0: no thumb
    int thumb_offset = 0;  // from the trough's start
};

// The geometry of a bar in `bar`; `drag_offset` (when not negative) puts
// the thumb there instead of at the position, as while it is dragged.
Geometry layout(const RECT& bar, bool vertical, const State& state, int drag_offset = -1);

Part part_at(const Geometry& geometry, POINT point);

// The coordinate of a point along the bar.
inline int along(const Geometry& geometry, POINT point)
{
    return geometry.vertical ? point.y : point.x;
}

// The thumb offsets that the trough allows, and the position that an
// offset stands for.
int clamp_offset(const Geometry& geometry, int offset);
int position_at(const Geometry& geometry, const State& state, int offset);

} // namespace controls::scroll
