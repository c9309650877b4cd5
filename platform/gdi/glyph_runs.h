// Text as glyphs: one glyph per character, without shaping, each from the
// matched face when it has the character and otherwise from the first face
// that stands in for it, in runs of one face each. Pen positions are whole
// pixels, so the width of any prefix of a text is exactly where the next
// character's glyph is drawn.
#pragma once

#include "gdi/font_match.h"

#include <cairo.h>

#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gdi {

// Null when the face cannot be loaded.
cairo_scaled_font_t* make_scaled_font(FcPattern* font, double em, const cairo_font_options_t* options);

// Glyphs of one face, positioned from the pen's start on the baseline y = 0.
struct GlyphRun {
    cairo_scaled_font_t* font;
    std::vector<cairo_glyph_t> glyphs;
};

struct GlyphLine {
    std::vector<GlyphRun> runs;
    int width = 0;
};

// The scaled fonts that one font draws with: the matched face's and, made
// when a character first needs one, those of the faces standing in for it.
class GlyphFonts {
public:
    // Takes over `primary`, which draws match->font() at `em`.
    GlyphFonts(std::unique_ptr<FontMatch> match, cairo_scaled_font_t* primary, double em,
               const cairo_font_options_t* options);
    ~GlyphFonts();
    GlyphFonts(const GlyphFonts&) = delete;
    GlyphFonts& operator=(const GlyphFonts&) = delete;

    // The glyphs of clean text (valid UTF-8 without control characters).
    GlyphLine line(std::string_view text);

private:
    cairo_scaled_font_t* font_for(char32_t c);
    void add_run(GlyphLine& line, cairo_scaled_font_t* font, std::string_view text, size_t characters);

    std::unique_ptr<FontMatch> m_match;
    cairo_scaled_font_t* m_primary;
    double m_em;
    const cairo_font_options_t* m_options;
    std::vector<std::pair<FcPattern*, cairo_scaled_font_t*>> m_stand_ins;
    // Which font draws a character the matched face lacks; bounded.
    std::unordered_map<char32_t, cairo_scaled_font_t*> m_chosen;
};

} // namespace gdi
