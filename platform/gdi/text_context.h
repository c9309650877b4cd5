// The pango context that every font is loaded and every text laid out in.
// Its options are fixed once, so that text draws the same everywhere:
// greyscale antialiasing (none for fonts that ask for none) and hinted
// metrics, which keep advances on whole pixels.
#pragma once

#include <pango/pangocairo.h>

namespace gdi {

// Call with the GDI lock held. Waits for the warming below if it runs.
PangoContext* text_context(bool antialiased);

// Starts making the font map on a thread of its own and loading the sans
// face into it: reading the font configuration and the face takes longer
// than connecting to the display and making the first windows, which need
// no text. Nothing when the context is made already.
void warm_text_context();

} // namespace gdi
