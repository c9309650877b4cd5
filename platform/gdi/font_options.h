// The cairo font options that every text is measured and drawn with. They
// are fixed, so that text looks the same everywhere: greyscale
// antialiasing (none for fonts that ask for none) and slight hinting. The
// metrics are the face's own, not hinted ones: hinting widens many glyphs'
// advances by a pixel at small sizes (a space in DejaVu Sans at 11 pixels
// would be 4 wide instead of 3.5), so each advance is the designed one
// rounded to a whole pixel instead (see glyph_runs.cpp).
#pragma once

#include <cairo.h>

namespace gdi {

// Never released. Call with the GDI lock held.
const cairo_font_options_t* font_options(bool antialiased);

} // namespace gdi
