// The pango context that every font is loaded and every text laid out in.
// Its options are fixed once, so that text draws the same everywhere:
// greyscale antialiasing (none for fonts that ask for none) and hinted
// metrics, which keep advances on whole pixels.
#pragma once

#include <pango/pangocairo.h>

namespace gdi {

// Call with the GDI lock held.
PangoContext* text_context(bool antialiased);

} // namespace gdi
