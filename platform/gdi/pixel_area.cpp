/*
 * Maps a rectangle of a cairo surface to memory on construction and gives it back on destruction,
 * so changed pixels count as written only once the PixelArea is gone.
 */
#include "gdi/pixel_area.h"

namespace gdi {

PixelArea::PixelArea(cairo_surface_t* surface, const RECT& area) : m_surface(surface), m_area(area)
{
    cairo_rectangle_int_t extents{int(area.left), int(area.top), int(area.right - area.left),
                                  int(area.bottom - area.top)};
    // An empty area maps nothing: ok() is then false and the destructor has nothing to undo.
    if (extents.width <= 0 || extents.height <= 0)
        return;
    m_image = cairo_surface_map_to_image(surface, &extents);
    cairo_format_t format = cairo_image_surface_get_format(m_image);
    // m_data stays null here while m_image is kept, so the destructor still unmaps it.
    if (cairo_surface_status(m_image) != CAIRO_STATUS_SUCCESS ||
        (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24))
        return;
    cairo_surface_flush(m_image);
    m_data = cairo_image_surface_get_data(m_image);
    m_stride = cairo_image_surface_get_stride(m_image);
    m_alpha = format == CAIRO_FORMAT_ARGB32;
}

PixelArea::~PixelArea()
{
    if (!m_image)
        return;
    // Must come before the unmapping, so that cairo knows of the writes made through at().
    cairo_surface_mark_dirty(m_image);
    cairo_surface_unmap_image(m_surface, m_image);
    // The mapped image of an image surface shares its memory; the surface
    // itself must still learn that it changed.
    if (m_data && cairo_surface_get_type(m_surface) == CAIRO_SURFACE_TYPE_IMAGE)
        cairo_surface_mark_dirty_rectangle(m_surface, int(m_area.left), int(m_area.top),
                                           int(m_area.right - m_area.left), int(m_area.bottom - m_area.top));
}

} // namespace gdi
