// Icons and cursors: an ARGB image with a hot spot behind each HICON, in a
// table whose handles are never given out twice, so a destroyed icon's
// handle stays invalid.
#pragma once

#include <windows.h>

#include <cairo.h>

namespace gdi {

struct IconImage {
    cairo_surface_t* surface; // ARGB32, premultiplied; owned by the icon
    POINT hot_spot;
    bool is_cursor;
};

enum class IconSharing { Private, Shared };

// Takes ownership of the ARGB32 surface. Null when it is unusable.
HICON create_icon(cairo_surface_t* surface, POINT hot_spot, bool is_cursor,
                  IconSharing sharing = IconSharing::Private);

// Null for a handle that is not a live icon or cursor. The image stays valid
// until the icon is destroyed (shared icons are never destroyed).
const IconImage* icon_image(HICON icon);

// False for a handle that is not a live icon or cursor; a shared icon is
// left alive and the result is true.
bool destroy_icon(HICON icon);

// A new ARGB32 surface of width by height holding the surface scaled to
// fit; the source is not consumed.
cairo_surface_t* scaled_surface(cairo_surface_t* surface, int width, int height);

} // namespace gdi
