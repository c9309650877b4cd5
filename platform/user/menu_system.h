// The window menu: each window's own copy with the standard entries.
#pragma once

#include <windows.h>

namespace user::menus {

// Greys the standard entries that do not apply to the window as it is now
// and enables the others. Lock not held.
void grey_standard_entries(HWND window, HMENU menu);

// The window whose window menu this is; null for any other menu. Lock
// not held.
HWND window_of_menu(HMENU menu);

} // namespace user::menus
