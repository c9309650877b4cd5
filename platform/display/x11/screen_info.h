// The measures of the X screen that the window system asks for.
#pragma once

#include <windows.h>

#include <X11/Xlib.h>

namespace display::x11 {

// Xft.dpi from the server's resource database, the setting that desktop
// toolkits follow; 96 when it is not set or makes no sense. The screen's
// millimetre size is not used: servers often make it up (Xvfb, many
// monitors' EDID), and a shell laid out at a made-up size reads worse
// than one at the standard size. Lock held.
int resource_dpi(Display* display);

// The root window's size. Lock held.
SIZE root_size(Display* display, ::Window root);

} // namespace display::x11
