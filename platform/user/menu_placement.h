// Where a popup menu goes on the screen.
#pragma once

#include <windows.h>

namespace user::menus {

// The popup's top-left corner, and the edges it ends at instead when it
// would pass the right or the bottom of the screen (it then lies left of
// flip_x, above flip_y). Whatever it does, it stays on the screen.
struct Anchor {
    POINT at {};
    LONG flip_x = 0;
    LONG flip_y = 0;
};

RECT place_on_screen(const Anchor& anchor, SIZE size);

// Below the window's system-menu box, at the left of its caption.
Anchor window_menu_anchor(HWND window);

// TrackPopupMenu's point with its TPM_ alignment.
Anchor point_anchor(int x, int y, UINT flags, SIZE size);

// Beside the row that opens it: to the right of its popup, else to its left.
Anchor submenu_anchor(const RECT& parent_popup, const RECT& row_on_screen);

} // namespace user::menus
