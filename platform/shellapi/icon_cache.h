// The images that icon and image files decoded to lately, by the files'
// bytes. A desktop often shows the same icon many times, and decoding it is
// most of the cost of extracting it; an icon's image is never drawn on, so
// icons of the same file contents can share one.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>

namespace shellapi {

// A new reference to the image that these bytes decoded to, or null.
cairo_surface_t* remembered_image(std::span<const uint8_t> bytes);

// Remembers what the bytes decoded to (the cache takes a reference).
void remember_image(std::span<const uint8_t> bytes, cairo_surface_t* image);

} // namespace shellapi
