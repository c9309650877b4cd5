// The colour behind a brush handle, for the window system's erasing.
#pragma once

#include <windows.h>

namespace gdi {

// The colour a brush paints with, for a real brush and for a class
// background given as (HBRUSH)(COLOR_x + 1). False for the null brush and
// for a handle that is neither.
bool brush_color(HBRUSH brush, COLORREF* color);

} // namespace gdi
