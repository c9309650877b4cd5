/*
 * Turns cairo image surfaces into X cursors and keeps the last ones used in a list ordered by use.
 * A lookup compares the surface's address and hot spot, not its pixels; a miss has the pixels
 * copied into a new cursor. Each entry holds a reference to its surface, so that the address can't
 * be taken by another one meanwhile.
 */
#include "display/x11/cursors.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>

#include <algorithm>

namespace display::x11 {

namespace {

constexpr size_t kKept = 48;

} // namespace

Cursors::~Cursors()
{
    for (Entry& entry : m_entries)
        cairo_surface_destroy(entry.image);
}

::Cursor Cursors::cursor_for(cairo_surface_t* image, POINT hot_spot)
{
    Display* display = m_connection.display();
    if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) {
        if (!m_arrow)
            m_arrow = XCreateFontCursor(display, XC_left_ptr);
        return m_arrow;
    }
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->image == image && it->hot_spot.x == hot_spot.x && it->hot_spot.y == hot_spot.y) {
            // Copied first, since erase ends the iterator; the entry's reference moves along with
            // it to the recent end.
            Entry found = *it;
            m_entries.erase(it);
            m_entries.push_back(found);
            return found.cursor;
        }
    }
    ::Cursor cursor = make(image, hot_spot);
    // The null image takes the arrow branch, so this goes one call deep.
    if (!cursor)
        return cursor_for(nullptr, hot_spot);
    if (m_entries.size() >= kKept) {
        // A window may still show it: the server keeps it for as long.
        XFreeCursor(display, m_entries.front().cursor);
        cairo_surface_destroy(m_entries.front().image);
        m_entries.erase(m_entries.begin());
    }
    m_entries.push_back(Entry { cairo_surface_reference(image), hot_spot, cursor });
    return cursor;
}

::Cursor Cursors::make(cairo_surface_t* image, POINT hot_spot)
{
    // Drawing still pending in cairo must reach memory before the pixels are read directly.
    cairo_surface_flush(image);
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    cairo_format_t format = cairo_image_surface_get_format(image);
    if (width <= 0 || height <= 0 || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24))
        return 0;
    XcursorImage* cursor_image = XcursorImageCreate(width, height);
    if (!cursor_image)
        return 0;
    // The hot spot must lie inside the image: with a width of 32, an x of 40 becomes 31.
    cursor_image->xhot = XcursorDim(std::clamp<LONG>(hot_spot.x, 0, width - 1));
    cursor_image->yhot = XcursorDim(std::clamp<LONG>(hot_spot.y, 0, height - 1));
    // Both are premultiplied ARGB in native words.
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        XcursorPixel* out = cursor_image->pixels + size_t(y) * size_t(width);
        // RGB24 leaves its top byte undefined, so it is made opaque here.
        for (int x = 0; x < width; ++x)
            out[x] = format == CAIRO_FORMAT_RGB24 ? (row[x] | 0xFF000000u) : row[x];
    }
    ::Cursor cursor = XcursorImageLoadCursor(m_connection.display(), cursor_image);
    XcursorImageDestroy(cursor_image);
    return cursor;
}

} // namespace display::x11
