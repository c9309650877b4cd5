// A window's own scroll bar as the scroll-bar code works on it: the record
// the window keeps, copied to and from the State the geometry uses. Call
// with the window-system lock held.
#pragma once

#include "controls/scrollbar_geometry.h"
#include "user/window.h"

namespace controls::scroll {

inline user::Window::ScrollInfo& info_of(user::Window* w, int bar)
{
    return bar == SB_HORZ ? w->hscroll : w->vscroll;
}

inline State state_of(const user::Window::ScrollInfo& info)
{
    State state;
    state.min = info.min;
    state.max = info.max;
    state.page = info.page;
    state.pos = info.pos;
    state.track_pos = info.track_pos;
    state.enabled = info.enabled;
    return state;
}

inline void store_state(user::Window::ScrollInfo& info, const State& state)
{
    info.min = state.min;
    info.max = state.max;
    info.page = state.page;
    info.pos = state.pos;
    info.track_pos = state.track_pos;
    info.enabled = state.enabled;
}

} // namespace controls::scroll
