// Reading XPM 3 images into cairo ARGB32 surfaces. An XPM image is its
// values line ("width height colours chars-per-pixel [x-hot y-hot]"), one
// line per colour and one per row of pixels; a file holds those lines as the
// strings of a C array.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <string_view>

namespace gdi {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

struct XpmHotSpot {
    int x;
    int y;
};

struct XpmImage {
    SurfacePtr surface; // ARGB32, premultiplied; "None" is transparent
    std::optional<XpmHotSpot> hot_spot;
};

// From the lines of an embedded image, as its array declares them. The
// array must hold as many lines as its values line announces.
std::optional<XpmImage> read_xpm(const char* const* lines);

// From the text of an .xpm file.
std::optional<XpmImage> read_xpm_text(std::string_view text);

// True when the text looks like an XPM file (its "/* XPM */" mark).
bool is_xpm_text(std::string_view text);

} // namespace gdi
