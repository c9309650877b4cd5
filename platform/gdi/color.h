// COLORREF values and the 32-bit pixels of cairo image surfaces
// (0xAARRGGBB in native byte order).
#pragma once

#include <windows.h>

#include <cstdint>

namespace gdi {

// The red, green and blue of a COLORREF; the flag byte on top is ignored.
inline COLORREF plain_color(COLORREF color) { return color & 0x00FFFFFFu; }

inline uint32_t pixel_from_color(COLORREF color)
{
    return 0xFF000000u | (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) |
           GetBValue(color);
}

inline COLORREF color_from_pixel(uint32_t pixel)
{
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// Black or white, whichever is nearer: what a colour becomes on a
// monochrome bitmap.
inline COLORREF monochrome_color(COLORREF color)
{
    int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
    return sum >= 383 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

inline double red_of(COLORREF color) { return GetRValue(color) / 255.0; }
inline double green_of(COLORREF color) { return GetGValue(color) / 255.0; }
inline double blue_of(COLORREF color) { return GetBValue(color) / 255.0; }

} // namespace gdi
