// The system colours: the classic defaults, changed by the [colors]
// section of win.ini, read once at the first use.
#pragma once

#include <windows.h>

namespace gdi {

constexpr int kSysColorCount = COLOR_INFOBK + 1;

bool is_sys_color(int index);
COLORREF sys_color(int index);

} // namespace gdi
