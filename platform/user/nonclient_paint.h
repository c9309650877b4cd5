// Drawing parts of the non-client area on their own, for the caption
// buttons' pressed look while the mouse holds them.
#pragma once

#include "user/window.h"

namespace user::nc {

// Draws one caption button (HTMINBUTTON or HTMAXBUTTON) up or pressed.
void paint_caption_button(HWND window, LRESULT button, bool pressed);

} // namespace user::nc
