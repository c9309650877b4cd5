// Bitmaps: a cairo image surface (RGB24 or ARGB32) behind each HBITMAP. A
// monochrome bitmap holds only black and white pixels and says so, so that
// blits to and from it convert colours as the platform does.
#pragma once

#include "gdi/gdi_object.h"

#include <cairo.h>

namespace gdi {

class DeviceContext;

class Bitmap : public GdiObject {
public:
    // Takes ownership of the surface.
    Bitmap(cairo_surface_t* surface, bool monochrome);
    ~Bitmap() override;

    cairo_surface_t* surface() const { return m_surface; }
    bool is_monochrome() const { return m_monochrome; }
    int width() const;
    int height() const;

    // The memory DC the bitmap is selected into, if any.
    DeviceContext* holder() const { return m_holder; }
    void set_holder(DeviceContext* dc) { m_holder = dc; }

private:
    cairo_surface_t* m_surface;
    bool m_monochrome;
    DeviceContext* m_holder = nullptr;
};

// A black bitmap; null when the size is not positive or too large.
std::shared_ptr<Bitmap> make_bitmap(int width, int height, bool monochrome);

} // namespace gdi
