/*
 * Gives the screen's DPI from the resource string and the root window's size from the server, each
 * with a fallback.
 */
#include "display/x11/screen_info.h"

#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace display::x11 {

namespace {

constexpr int kStandardDpi = 96;

} // namespace

int resource_dpi(Display* display)
{
    // Xlib read this string when the display was opened and owns it, so it is not freed here.
    const char* resources = XResourceManagerString(display);
    if (!resources)
        return kStandardDpi;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database)
        return kStandardDpi;
    int dpi = kStandardDpi;
    char* type = nullptr;
    XrmValue value {};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr
        && type && std::strcmp(type, "String") == 0) {
        char* end = nullptr;
        double parsed = std::strtod(value.addr, &end);
        // Trailing text is tolerated: "143.6" and "143.6 dpi" both give 144, while "abc", "30" and
        // "1000" leave 96.
        if (end != value.addr && std::isfinite(parsed) && parsed >= 48 && parsed <= 480)
            dpi = int(std::lround(parsed));
    }
    XrmDestroyDatabase(database);
    return dpi;
}

SIZE root_size(Display* display, ::Window root)
{
    XWindowAttributes attributes {};
    // Asks the server, since DisplayWidth and DisplayHeight may still hold the size from when the
    // connection opened.
    if (!XGetWindowAttributes(display, root, &attributes))
        return SIZE { DisplayWidth(display, DefaultScreen(display)),
                      DisplayHeight(display, DefaultScreen(display)) };
    return SIZE { attributes.width, attributes.height };
}

} // namespace display::x11
