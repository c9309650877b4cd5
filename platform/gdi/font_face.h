// A font as it is drawn: the installed face that a LOGFONTA matches, sized
// so that its cell and character heights follow the platform's rules,
// with its text metrics, its advances and the glyphs it last drew.
//
// Text is drawn without kerning, ligatures, bidi or shaping, as the
// platform draws it: one glyph per character on one left-to-right line, so
// that the width of a text is the sum of its characters' advances. That
// lets measuring (which happens far more often than drawing) add up a
// table for plain ASCII text instead of looking up glyphs.
//
// Every member is called with the GDI lock held.
#pragma once

#include "gdi/glyph_runs.h"

#include <windows.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gdi {

// Byte ranges [first, second) of a text to underline.
using Underlines = std::vector<std::pair<size_t, size_t>>;

class FontFace {
public:
    // Shared by every font created with the same drawing-relevant fields;
    // null when not even a substitute face can be loaded.
    static std::shared_ptr<const FontFace> for_logfont(const LOGFONTA& logfont);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const TEXTMETRICA& metrics() const { return m_metrics; }
    // The family that is drawn ("DejaVu Sans" for "Helv").
    const std::string& face_name() const { return m_face_name; }

    // The width of clean text (valid UTF-8 without control characters;
    // see text_clean.h).
    int text_width(std::string_view text) const;
    int ascii_advance(unsigned char c) const { return c < 128 ? m_ascii[c] : 0; }

    // Draws clean text with the top of its cell at (x, y) in the user
    // space of `cr`, in the current source.
    void draw(cairo_t* cr, int x, int y, std::string_view text, const Underlines& underlines) const;

private:
    // A line across the text, from the baseline down (negative: up).
    struct Stroke {
        int offset = 0;
        int thickness = 1;
    };

    FontFace() = default;
    bool load(const LOGFONTA& logfont);
    const GlyphLine& line_for(std::string_view text) const;
    void draw_stroke(cairo_t* cr, int left, int right, int baseline, Stroke stroke) const;

    std::unique_ptr<GlyphFonts> m_fonts;
    bool m_underline = false;
    bool m_strike_out = false;
    Stroke m_underline_stroke, m_strike_stroke;
    TEXTMETRICA m_metrics{};
    std::string m_face_name;
    int m_ascii[128]{};

    // Bounded caches, cleared when full.
    mutable std::unordered_map<std::string, int> m_widths;
    mutable std::unordered_map<std::string, GlyphLine> m_lines;
};

} // namespace gdi
