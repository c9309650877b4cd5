/*
 * Turns a LOGFONTA into a loaded face with whole-pixel metrics, then measures and draws text with
 * it. FontFace::for_logfont hands out one shared face per FaceKey; load must succeed before a face
 * is used, since it fills the metrics and the ASCII widths that measuring and drawing read.
 * Layouts and non-ASCII widths are cached as they are asked for. Those caches and the table of
 * faces change without a lock here, so calls must not overlap.
 */
#include "gdi/font_face.h"

#include "gdi/font_options.h"
#include "kernel/ascii_case.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

namespace gdi {

namespace {

constexpr int kDefaultCellHeight = 16;
constexpr size_t kCacheLimit = 256;
// The share of the cell that the em takes in common faces; a positive
// height names the cell, and the face's own share is known only once it
// is loaded.
constexpr double kCommonEmShare = 0.86;

// The fields of a LOGFONTA that change what is drawn.
struct FaceKey {
    LONG height;
    LONG weight;
    bool italic, underline, strike_out, antialiased;
    BYTE pitch_and_family;
    std::string face;  // lower-cased: face names are matched case-blind

    auto tie() const
    {
        return std::tie(height, weight, italic, underline, strike_out, antialiased, pitch_and_family, face);
    }
    bool operator<(const FaceKey& other) const { return tie() < other.tie(); }
};

// Flags are reduced to bool and the quality to antialiased or not, so values that differ without
// effect, such as an italic of 1 and of 255, find the same face.
FaceKey key_of(const LOGFONTA& logfont)
{
    return FaceKey{logfont.lfHeight, logfont.lfWeight, logfont.lfItalic != 0, logfont.lfUnderline != 0,
                   logfont.lfStrikeOut != 0, logfont.lfQuality != NONANTIALIASED_QUALITY,
                   logfont.lfPitchAndFamily,
                   kernel::ascii_lowered(std::string_view(logfont.lfFaceName, strnlen(logfont.lfFaceName, LF_FACESIZE)))};
}

bool all_ascii(std::string_view text)
{
    for (unsigned char c : text) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

// A face's vertical proportions, in ems: ascent, descent and line gap, the
// underline's centre below the baseline and the strike-out's top above it.
struct Proportions {
    double ascent = 0, descent = 0, gap = 0;
    double underline_centre = 0.1, underline_size = 0.07;
    double strike_top = 0.3, strike_size = 0.07;
};

std::optional<Proportions> scalable_proportions(FT_Face face)
{
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return std::nullopt;
    double units = face->units_per_EM;
    Proportions p;
    // Null when the face has no such table; FreeType also marks a missing one by version 0xFFFF,
    // so both are tested.
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // A face that sets USE_TYPO_METRICS wants its typographic values used
    // in place of the horizontal header's.
    if (os2 && os2->version != 0xFFFF && (os2->fsSelection & (1u << 7))) {
        p.ascent = os2->sTypoAscender / units;
        p.descent = -os2->sTypoDescender / units;
        p.gap = os2->sTypoLineGap / units;
    } else {
        // FreeType gives a descender below the baseline as negative, hence the change of sign.
        // With 1000 units to the em, ascender 900, descender -250 and height 1200 give 0.9, 0.25
        // and a gap of 0.05.
        p.ascent = face->ascender / units;
        p.descent = -face->descender / units;
        p.gap = face->height / units - p.ascent - p.descent;
    }
    if (face->underline_thickness > 0) {
        p.underline_centre = -face->underline_position / units;
        p.underline_size = face->underline_thickness / units;
    }
    p.strike_size = p.underline_size;
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        p.strike_top = os2->yStrikeoutPosition / units;
        p.strike_size = os2->yStrikeoutSize / units;
    }
    return p;
}

std::optional<Proportions> proportions_of(cairo_scaled_font_t* font, double em)
{
    std::optional<Proportions> p;
    if (FT_Face face = cairo_ft_scaled_font_lock_face(font)) {
        p = scalable_proportions(face);
        cairo_ft_scaled_font_unlock_face(font);
    }
    // Faces without usable design units are measured through cairo, whose extents are in pixels at
    // this em; dividing by em makes them shares of it.
    if (!p) {
        cairo_font_extents_t extents{};
        cairo_scaled_font_extents(font, &extents);
        p = Proportions{};
        p->ascent = extents.ascent / em;
        p->descent = extents.descent / em;
        p->gap = std::max(0.0, extents.height - extents.ascent - extents.descent) / em;
    }
    // load divides by this sum, so a face without height is refused.
    if (p->ascent + p->descent <= 0)
        return std::nullopt;
    return p;
}

} // namespace

std::shared_ptr<const FontFace> FontFace::for_logfont(const LOGFONTA& logfont)
{
    static auto* faces = new std::map<FaceKey, std::shared_ptr<const FontFace>>;
    FaceKey key = key_of(logfont);
    auto it = faces->find(key);
    if (it != faces->end())
        return it->second;
    std::shared_ptr<FontFace> face(new FontFace);
    if (!face->load(logfont))
        return nullptr;
    faces->emplace(std::move(key), face);
    return face;
}

FontFace::~FontFace() = default;

bool FontFace::load(const LOGFONTA& logfont)
{
    const cairo_font_options_t* options = font_options(logfont.lfQuality != NONANTIALIASED_QUALITY);
    m_underline = logfont.lfUnderline != 0;
    m_strike_out = logfont.lfStrikeOut != 0;
    LONG weight = logfont.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(logfont.lfWeight, 100, 1000);

    // A positive height is the cell, a negative one the em; the cell
    // minus the em is the internal leading.
    int asked_cell = logfont.lfHeight > 0 ? int(logfont.lfHeight) : kDefaultCellHeight;
    // For a cell height this is only a guess, used to find a match: a height of 24 starts with
    // 20.64 and is corrected below.
    double em = logfont.lfHeight < 0 ? -double(logfont.lfHeight) : asked_cell * kCommonEmShare;
    std::unique_ptr<FontMatch> match = FontMatch::find(logfont, em, options);
    if (!match)
        return false;
    cairo_scaled_font_t* primary = make_scaled_font(match->font(), em, options);
    if (!primary)
        return false;
    std::optional<Proportions> p = proportions_of(primary, em);
    if (!p) {
        cairo_scaled_font_destroy(primary);
        return false;
    }
    int cell;
    if (logfont.lfHeight < 0) {
        cell = std::max(1, int(std::lround(em * (p->ascent + p->descent))));
    } else {
        cell = asked_cell;
        // The em that makes ascent plus descent fill the cell exactly: with proportions that add
        // up to 1.2, 24 / 1.2 = 20. A scaled font has its size built in, so it is made again when
        // this differs from the guess.
        double fitted = cell / (p->ascent + p->descent);
        if (fitted != em) {
            em = fitted;
            cairo_scaled_font_destroy(primary);
            primary = make_scaled_font(match->font(), em, options);
            if (!primary)
                return false;
        }
    }
    // Read before match is moved away on the next line.
    m_face_name = match->family();
    m_fonts = std::make_unique<GlyphFonts>(std::move(match), primary, em, options);

    TEXTMETRICA& tm = m_metrics;
    tm.tmHeight = cell;
    tm.tmAscent = std::clamp(int(std::lround(em * p->ascent)), 0, cell);
    // Taken as the remainder, so that ascent and descent add up to the cell despite rounding.
    tm.tmDescent = cell - tm.tmAscent;
    tm.tmInternalLeading = std::max(0, cell - int(std::lround(em)));
    tm.tmExternalLeading = std::max(0, int(std::lround(em * p->gap)));

    // Lines are whole pixels, at least one thick; the underline stays
    // inside the cell.
    Stroke& under = m_underline_stroke;
    under.thickness = std::max(1, int(std::lround(em * p->underline_size)));
    // Offsets run down from the baseline to the line's top. With em 20, centre 0.1 and thickness 1
    // this is 1.5, rounded to 2; the next step lifts the line if it would pass the descent, but
    // not above the baseline.
    under.offset = int(std::lround(em * p->underline_centre - under.thickness / 2.0));
    under.offset = std::max(0, std::min(under.offset, tm.tmDescent - under.thickness));
    Stroke& strike = m_strike_stroke;
    strike.thickness = std::max(1, int(std::lround(em * p->strike_size)));
    // Negative is above the baseline; the whole line stays above it even when the face gives a
    // position near 0.
    strike.offset = std::min(-int(std::lround(em * p->strike_top)), -strike.thickness);

    for (int c = 0x20; c < 0x7F; ++c) {
        char one = char(c);
        m_ascii[c] = m_fonts->line(std::string_view(&one, 1)).width;
    }

    bool monospace = m_ascii['i'] == m_ascii['M'] && m_ascii['i'] > 0;
    tm.tmAveCharWidth = m_ascii['x'];
    tm.tmMaxCharWidth = *std::max_element(m_ascii + 0x20, m_ascii + 0x7F);
    tm.tmWeight = weight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = logfont.lfItalic ? 1 : 0;
    tm.tmUnderlined = m_underline ? 1 : 0;
    tm.tmStruckOut = m_strike_out ? 1 : 0;
    BYTE family_bits = logfont.lfPitchAndFamily & 0xF0;
    if (family_bits == FF_DONTCARE)
        family_bits = monospace ? FF_MODERN : FF_SWISS;
    // TMPF_FIXED_PITCH is set for variable pitch, contrary to its name.
    tm.tmPitchAndFamily = BYTE(family_bits | TMPF_VECTOR | TMPF_TRUETYPE | (monospace ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = logfont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logfont.lfCharSet;
    return true;
}

int FontFace::text_width(std::string_view text) const
{
    // The width of plain ASCII is the sum of single advances, with no layout or cache lookup;
    // other text is laid out as a whole.
    if (all_ascii(text)) {
        int width = 0;
        for (unsigned char c : text)
            width += m_ascii[c];
        return width;
    }
    std::string key(text);
    auto it = m_widths.find(key);
    if (it != m_widths.end())
        return it->second;
    int width = m_fonts->line(text).width;
    if (m_widths.size() >= kCacheLimit)
        m_widths.clear();
    m_widths.emplace(std::move(key), width);
    return width;
}

const GlyphLine& FontFace::line_for(std::string_view text) const
{
    std::string key(text);
    auto it = m_lines.find(key);
    if (it != m_lines.end())
        return it->second;
    if (m_lines.size() >= kCacheLimit)
        m_lines.clear();
    // The reference lasts until a later call empties m_lines. draw relies on this: between taking
    // the line and its last use it calls text_width, which touches m_widths only.
    return m_lines.emplace(std::move(key), m_fonts->line(text)).first->second;
}

void FontFace::draw(cairo_t* cr, int x, int y, std::string_view text, const Underlines& underlines) const
{
    if (text.empty())
        return;
    const GlyphLine& line = line_for(text);
    // Every face's glyphs sit on the cell's baseline.
    int baseline = y + m_metrics.tmAscent;
    std::vector<cairo_glyph_t> placed;
    for (const GlyphRun& run : line.runs) {
        // A copy is shifted, since the cached glyphs are placed from the start of the line and
        // serve later draws at other positions.
        placed = run.glyphs;
        for (cairo_glyph_t& glyph : placed) {
            glyph.x += x;
            glyph.y = baseline;
        }
        cairo_set_scaled_font(cr, run.font);
        cairo_show_glyphs(cr, placed.data(), int(placed.size()));
    }
    // An underlined font already has its line under the whole text, so single underlines are
    // skipped.
    if (m_underline) {
        draw_stroke(cr, x, x + line.width, baseline, m_underline_stroke);
    } else {
        for (auto [first, last] : underlines) {
            // Byte offsets beyond the text are cut to its end, and a range left empty draws
            // nothing.
            first = std::min(first, text.size());
            last = std::min(last, text.size());
            if (first < last)
                draw_stroke(cr, x + text_width(text.substr(0, first)), x + text_width(text.substr(0, last)), baseline,
                            m_underline_stroke);
        }
    }
    if (m_strike_out)
        draw_stroke(cr, x, x + line.width, baseline, m_strike_stroke);
}

void FontFace::draw_stroke(cairo_t* cr, int left, int right, int baseline, Stroke stroke) const
{
    if (right <= left)
        return;
    // Filled with the source already set on cr, so the caller picks the colour before calling
    // draw.
    cairo_rectangle(cr, left, baseline + stroke.offset, right - left, stroke.thickness);
    cairo_fill(cr);
}

} // namespace gdi
