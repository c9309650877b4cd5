// Drawing a popup menu in the classic look.
#pragma once

#include "user/menu_layout.h"

namespace user::menus {

// The whole popup: menu face, raised border, and each row; the row at
// `highlight` (-1: none) on the highlight bar.
void paint_popup(HDC dc, const PopupLayout& layout, int highlight);

} // namespace user::menus
