// Device contexts over cairo surfaces, for the window system: a window's DC
// draws into its top-level window's backing store at the window's offset,
// clipped to what the window may paint.
#pragma once

#include <windows.h>

#include <cairo.h>

namespace gdi {

// A DC drawing into `target` with its logical origin at `origin` (target
// coordinates) and clipped to `clip` (target coordinates; copied; null for
// no clip beyond the target). The DC is owned by the caller.
HDC create_surface_dc(cairo_surface_t* target, POINT origin, const cairo_region_t* clip);
void delete_surface_dc(HDC dc);

// True for a live DC of any kind.
bool is_dc(HDC dc);

// The cairo context of a DC, with the DC's origin and clip applied, for
// parts of the platform that draw what GDI has no call for. Valid until the
// DC is deleted or released.
cairo_t* dc_cairo(HDC dc);

// The bounds of everything drawn through the DC since it was created, in
// target coordinates; empty when nothing was drawn.
RECT dc_drawn_bounds(HDC dc);

// Bitmaps over cairo image surfaces. bitmap_from_surface takes ownership.
HBITMAP bitmap_from_surface(cairo_surface_t* surface);
cairo_surface_t* bitmap_surface(HBITMAP bitmap);

} // namespace gdi
