// The non-client area of captioned and framed windows: its measures, its
// drawing, its hit testing, and what DefWindowProcA does with a press on it
// and with the system commands (the move and size tracking loops).
#pragma once

#include "user/window.h"

namespace user::nc {

// The client rectangle, in window coordinates, of a window of the given
// styles and window size.
RECT client_rect_for(DWORD style, DWORD ex_style, int width, int height);

// DefWindowProcA's answers.
LRESULT hit_test(Window* window, POINT screen);
void paint(Window* window);  // draws frame and caption into the window's DC
LRESULT button_down(Window* window, WPARAM hit, POINT screen);
LRESULT double_click(Window* window, WPARAM hit, POINT screen);
LRESULT sys_command(Window* window, WPARAM command, LPARAM lParam);
void default_min_max_info(const Window* window, MINMAXINFO* info);
// The caption of a top-level window shows it as active or inactive.
void set_active_look(Window* window, bool active);

} // namespace user::nc
