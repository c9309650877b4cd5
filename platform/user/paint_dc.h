// The DCs that the window system hands out over backing stores.
#pragma once

#include "user/window.h"

namespace user {

enum class DcArea { Client, Window };

// A DC over the window's top-level backing store at the window's place,
// clipped to what the window may paint, and further to `within` (client
// coordinates) when given. Null for a window without a backing store.
// Lock held.
HDC open_window_dc(Window* w, DcArea area, const cairo_region_t* within);

// Ends a DC of open_window_dc: what was drawn through it (and `painted`,
// in client coordinates, for a background filled behind GDI's back)
// becomes damage of its top-level window. False for a DC we did not make.
bool close_window_dc(HDC dc, const RECT* painted);

} // namespace user
