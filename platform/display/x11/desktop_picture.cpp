/*
 * Picks the background the X server paints for the desktop window: the root's own, a pixmap named
 * by a root property, or the plain desktop colour. The clear at the end makes the choice visible,
 * as setting a background repaints nothing.
 */
#include "display/x11/desktop_picture.h"
#include "display/x11/properties.h"

#include <windows.h>

#include <X11/Xatom.h>

namespace display::x11 {

namespace {

// The root's picture when one was left and it still exists at our depth.
Pixmap root_picture(Connection& c)
{
    Display* display = c.display();
    for (Atom property : { c.atoms().root_picture, c.atoms().root_picture_old }) {
        Property found = read_property(display, c.root(), property, false);
        if (found.type != XA_PIXMAP || found.items.empty() || !found.items[0])
            continue;
        Pixmap pixmap = Pixmap(found.items[0]);
        ::Window root = None;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        // The property can outlive its pixmap; asking for the geometry of a dead one raises an X
        // error, which the trap turns into a plain no.
        c.begin_trap();
        Status known = XGetGeometry(display, pixmap, &root, &x, &y, &width, &height, &border, &depth);
        bool fine = c.end_trap() && known;
        if (fine && int(depth) == c.depth())
            return pixmap;
    }
    return None;
}

// A COLORREF has red in its low byte, the pixel has it in bits 16 to 23: 0x00A56E3A becomes
// 0x3A6EA5.
unsigned long pixel_of(COLORREF colour)
{
    return (unsigned long)(GetRValue(colour)) << 16 | (unsigned long)(GetGValue(colour)) << 8
        | GetBValue(colour);
}

} // namespace

void show_desktop_picture(Connection& c, ::Window window, bool window_manager)
{
    Display* display = c.display();
    // ParentRelative needs the window to have its parent's depth, or the server answers BadMatch.
    bool root_depth = c.depth() == DefaultDepth(display, c.screen());
    if (!window_manager && root_depth) {
        XSetWindowBackgroundPixmap(display, window, ParentRelative);
    } else if (Pixmap picture = window_manager ? root_picture(c) : Pixmap(None)) {
        XSetWindowBackgroundPixmap(display, window, picture);
    } else {
        XSetWindowBackground(display, window, pixel_of(GetSysColor(COLOR_BACKGROUND)));
    }
    XClearWindow(display, window);
}

} // namespace display::x11
