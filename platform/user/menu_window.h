// The window menu opened from the caption: what DefWindowProcA does with
// SC_MOUSEMENU (a press on the system-menu box) and SC_KEYMENU (Alt+Space).
#pragma once

#include <windows.h>

namespace user::menus {

// Opens the window's menu and, once it has closed, sends the chosen
// command to the window as WM_SYSCOMMAND. Lock not held.
void open_window_menu(HWND window, WPARAM command, LPARAM lParam);

} // namespace user::menus
