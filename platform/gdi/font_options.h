// The cairo font options that every text is measured and drawn with. They
// are fixed, so that text looks the same everywhere: greyscale
// antialiasing (none for fonts that ask for none), slight hinting, and
// hinted metrics, which put every advance on a whole pixel.
#pragma once

#include <cairo.h>

namespace gdi {

// Never released. Call with the GDI lock held.
const cairo_font_options_t* font_options(bool antialiased);

} // namespace gdi
