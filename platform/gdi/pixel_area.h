// Direct access to the 32-bit pixels of a rectangle of a surface, for the
// operations that cairo has no operator for (raster operations, pixel
// reads and writes). The pixels are written back when the area goes.
#pragma once

#include <windows.h>

#include <cairo.h>

#include <cstdint>

namespace gdi {

class PixelArea {
public:
    // `area` is in surface coordinates and must lie inside the surface.
    PixelArea(cairo_surface_t* surface, const RECT& area);
    ~PixelArea();
    PixelArea(const PixelArea&) = delete;
    PixelArea& operator=(const PixelArea&) = delete;

    // False when the surface's pixels are not 32-bit colour.
    bool ok() const { return m_data != nullptr; }
    bool has_alpha() const { return m_alpha; }

    uint32_t& at(int x, int y)
    {
        return reinterpret_cast<uint32_t*>(m_data + size_t(y - m_area.top) * size_t(m_stride))[x - m_area.left];
    }

private:
    cairo_surface_t* m_surface;
    cairo_surface_t* m_image = nullptr;
    RECT m_area;
    unsigned char* m_data = nullptr;
    int m_stride = 0;
    bool m_alpha = false;
};

} // namespace gdi
