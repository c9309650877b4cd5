// How DrawTextA cuts a text into lines: '&' prefixes, hard line breaks,
// word wrapping at blanks, tab expansion and end ellipses.
#pragma once

#include "gdi/font_face.h"

#include <string>
#include <string_view>
#include <vector>

namespace gdi {

struct TextLine {
    std::string text;       // clean text; tabs only when they are expanded
    Underlines underlines;  // the characters that followed an '&'
    int width = 0;
};

struct LineRules {
    int max_width = 0;
    bool word_break = false;
    bool single_line = false;
    bool prefixes = true;
    bool expand_tabs = false;
    bool end_ellipsis = false;
};

// The width of a line whose tabs advance to the next multiple of eight
// average character widths.
int line_width(const FontFace& face, std::string_view text);

// `text` is clean text that kept its breaks and tabs. There is always at
// least one line; a break at the very end starts none.
std::vector<TextLine> break_lines(std::string_view text, const LineRules& rules, const FontFace& face);

} // namespace gdi
