// Icon files (.ico, and .cur, which has the same layout) and the icon images
// they hold: a device-independent bitmap followed by its AND mask, or a PNG
// file. Icon resources in programs hold the same images.
#pragma once

#include "gdi/xpm.h"

#include <cstdint>
#include <span>
#include <vector>

namespace shellapi {

struct IconEntry {
    int width;     // 1 to 256
    int height;    // 1 to 256
    int bit_count; // 0 when the directory does not say
    std::span<const uint8_t> data;
};

// True when the bytes begin like an icon or cursor file's directory.
bool looks_like_ico(std::span<const uint8_t> file);

// The images of an icon file whose bytes lie wholly inside it, in the order
// of its directory; empty for a file that is not one.
std::vector<IconEntry> read_ico_entries(std::span<const uint8_t> file);

// The entry that shows best at size by size: that size with the most
// colours, else the nearest larger one, else the largest. Null when empty.
const IconEntry* best_icon_entry(const std::vector<IconEntry>& entries, int size);

// One image, decoded into an ARGB32 surface; null when it is damaged or of
// a kind we do not read.
gdi::SurfacePtr decode_icon_image(std::span<const uint8_t> data);

bool looks_like_png(std::span<const uint8_t> file);

// A PNG file's bytes, decoded; null for anything else.
gdi::SurfacePtr decode_png(std::span<const uint8_t> data);

} // namespace shellapi
