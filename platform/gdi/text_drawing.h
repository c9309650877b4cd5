// Drawing one line of text with a DC's font and colours.
#pragma once

#include "gdi/device_context.h"

#include <string_view>

namespace gdi {

enum class TextBackground { Transparent, Opaque };

// Draws clean text (text_clean.h) with the top left of its cell at the
// logical point (x, y), optionally clipped to a logical rectangle; an
// opaque background fills the cell with the background colour first.
// Returns the width drawn.
int draw_text_line(DeviceContext& dc, int x, int y, std::string_view text, const Underlines& underlines,
                   const RECT* clip, TextBackground background);

} // namespace gdi
