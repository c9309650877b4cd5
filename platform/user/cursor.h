// The pointer's position as the window system knows it.
#pragma once

#include <windows.h>

namespace user::input {

POINT cursor_position();
void set_cursor_position(POINT screen);

} // namespace user::input
