// What the desktop surface shows on X11. The surface is transparent to the
// window system, which never paints it: with a window manager it is the
// manager's desktop window and shows the desktop's picture itself (the
// pixmap a wallpaper setter left on the root, else the desktop colour);
// without one it lets the root show through, as a window with no pixels of
// its own would.
#pragma once

#include "display/x11/connection.h"

namespace display::x11 {

// Sets the window's background and repaints it. Lock held.
void show_desktop_picture(Connection& connection, ::Window window, bool window_manager);

} // namespace display::x11
