/*
 * Turns a scroll bar's range, page and position into pixel rectangles, and thumb offsets back into
 * positions. New values come in through apply_info, which normalizes the state; layout then places
 * arrows, trough and thumb, and part_at and position_at read that result. No data is kept between
 * calls. Differences of range ends are taken in 64 bits because they can exceed an int.
 */
#include "controls/scrollbar_geometry.h"

#include <algorithm>
#include <cstdint>

namespace controls::scroll {

namespace {

// A proportional thumb never gets thinner than this, so it can be caught.
constexpr int kSmallestThumb = 8;

// Both ends count, so 0..100 spans 101 positions.
int64_t span_of(const State& state)
{
    return int64_t(state.max) - int64_t(state.min) + 1;
}

// The right and bottom edges lie outside, so a point where two pieces meet belongs to only one of
// them.
bool contains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top
        && point.y < rect.bottom;
}

// A piece of the bar from `start` to `end` along it, across its whole width.
RECT piece(const RECT& bar, bool vertical, int start, int end)
{
    if (vertical)
        return RECT { bar.left, start, bar.right, end };
    return RECT { start, bar.top, end, bar.bottom };
}

// Rounds to nearest for a non-negative `a` and a positive `b`: 7 / 2 gives (7 + 1) / 2 = 4.
int64_t rounded_div(int64_t a, int64_t b)
{
    return (a + b / 2) / b;
}

} // namespace

int last_position(const State& state)
{
    // With 0..100 and a page of 10 the last position is 100 - 9 = 91, which shows 91..100. Pages 0
    // and 1 both leave 100.
    int64_t last = int64_t(state.max) - std::max<int64_t>(int64_t(state.page) - 1, 0);
    return int(std::max<int64_t>(last, state.min));
}

void normalize(State& state)
{
    if (state.max < state.min)
        state.max = state.min;
    // The page is cut before the positions are clamped, since last_position depends on it. A page
    // of 200 on 0..100 becomes 101 and leaves only position 0.
    int64_t span = span_of(state);
    if (int64_t(state.page) > span)
        state.page = UINT(span);
    state.pos = std::clamp(state.pos, state.min, last_position(state));
    state.track_pos = std::clamp(state.track_pos, state.min, last_position(state));
}

void apply_info(State& state, const SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        state.min = info.nMin;
        state.max = info.nMax;
    }
    if (info.fMask & SIF_PAGE)
        state.page = info.nPage;
    if (info.fMask & SIF_POS)
        state.pos = info.nPos;
    // Runs once all fields are in, so a position set together with a range is clamped to the new
    // range, not the old one.
    normalize(state);
}

void fill_info(const State& state, SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        info.nMin = state.min;
        info.nMax = state.max;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = state.page;
    if (info.fMask & SIF_POS)
        info.nPos = state.pos;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = state.track_pos;
}

bool scrolls(const State& state)
{
    return last_position(state) > state.min;
}

Geometry layout(const RECT& bar, bool vertical, const State& state, int drag_offset)
{
    Geometry g;
    g.vertical = vertical;
    g.bar = bar;
    int start = vertical ? bar.top : bar.left;
    int length = std::max<int>(0, vertical ? bar.bottom - bar.top : bar.right - bar.left);
    int thickness = std::max<int>(0, vertical ? bar.right - bar.left : bar.bottom - bar.top);

    // The arrows are square, and share a bar too short for two squares.
    int arrow = std::min(thickness, length / 2);
    g.up = piece(bar, vertical, start, start + arrow);
    g.down = piece(bar, vertical, start + length - arrow, start + length);
    g.trough = piece(bar, vertical, start + arrow, start + length - arrow);
    g.trough_length = length - 2 * arrow;

    // Returning here leaves thumb_length at 0, which part_at, position_at and paint take to mean
    // that there is no thumb.
    if (!state.enabled || !scrolls(state))
        return g;
    int thumb;
    if (state.page == 0) {
        thumb = thickness;
    } else {
        // In a trough of 100 pixels, page 10 of 0..99 gives a thumb of 10. Page 1 would give 1 and
        // is raised to 8, or to the thickness of a thinner bar.
        int64_t proportional = int64_t(g.trough_length) * state.page / span_of(state);
        thumb = int(std::max<int64_t>(proportional, std::min(kSmallestThumb, thickness)));
    }
    if (thumb <= 0 || thumb > g.trough_length)
        return g;
    g.thumb_length = thumb;
    int room = g.trough_length - thumb;
    if (drag_offset >= 0) {
        g.thumb_offset = std::clamp(drag_offset, 0, room);
    } else {
        // The scrolls() test above makes steps at least 1, so it can divide. With room 92 and 99
        // steps, position 50 lands at offset 46.
        int64_t steps = int64_t(last_position(state)) - state.min;
        g.thumb_offset = int(rounded_div(int64_t(room) * (int64_t(state.pos) - state.min), steps));
    }
    int thumb_start = start + arrow + g.thumb_offset;
    g.thumb = piece(bar, vertical, thumb_start, thumb_start + thumb);
    return g;
}

Part part_at(const Geometry& g, POINT point)
{
    if (!contains(g.bar, point))
        return Part::None;
    if (contains(g.up, point))
        return Part::LineUp;
    if (contains(g.down, point))
        return Part::LineDown;
    if (g.thumb_length == 0)
        return Part::None;
    if (contains(g.thumb, point))
        return Part::Thumb;
    int thumb_start = g.vertical ? g.thumb.top : g.thumb.left;
    return along(g, point) < thumb_start ? Part::PageUp : Part::PageDown;
}

int clamp_offset(const Geometry& g, int offset)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    return std::clamp(offset, 0, std::max(0, g.trough_length - g.thumb_length));
}

int position_at(const Geometry& g, const State& state, int offset)
{
    int room = g.trough_length - g.thumb_length;
    // A thumb that is missing or fills the trough cannot move, so the position stays, and room is
    // never 0 as a divisor.
    if (g.thumb_length == 0 || room <= 0)
        return state.pos;
    int64_t steps = int64_t(last_position(state)) - state.min;
    // The reverse of the placing in layout: with room 92 and 99 steps, offset 46 gives (46 * 99 +
    // 46) / 92 = 50.
    return int(state.min + rounded_div(int64_t(clamp_offset(g, offset)) * steps, room));
}

} // namespace controls::scroll
