// The window that shows one popup menu: a topmost popup of the platform's
// class "#32768" that never takes activation and paints what its view
// holds.
#pragma once

#include "user/menu_layout.h"

#include <windows.h>

namespace user::menus {

struct PopupView {
    PopupLayout layout;
    int highlight = -1;
};

// Creates the popup owned by `owner` at `place` (screen), not yet shown;
// `view` must outlive the window. Null on failure.
HWND create_popup(HWND owner, const RECT& place, PopupView* view);

// Repaints the rows of the popup, now that its highlight is `highlight`.
void set_popup_highlight(HWND popup, PopupView& view, int highlight);

} // namespace user::menus
