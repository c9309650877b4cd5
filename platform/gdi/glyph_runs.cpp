#include "gdi/glyph_runs.h"

#include "kernel/utf8.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>

namespace gdi {

namespace {

constexpr size_t kChosenLimit = 1024;

// Rounds to the nearest whole pixel: 6.4 becomes 6 and 6.5 becomes 7.
int advance_of(cairo_scaled_font_t* font, unsigned long index)
{
    cairo_glyph_t glyph{index, 0, 0};
    cairo_text_extents_t extents{};
    cairo_scaled_font_glyph_extents(font, &glyph, 1, &extents);
    return int(std::lround(extents.x_advance));
}

} // namespace

// The caller owns the result. Cairo reports failure through an error object, not a null pointer,
// so each status is checked and the failed object released.
cairo_scaled_font_t* make_scaled_font(FcPattern* font, double em, const cairo_font_options_t* options)
{
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(font);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, em, em);
    // A slant or a shape that fontconfig asks for (an oblique made from an
    // upright face) is a matrix in its y-up space.
    FcMatrix* shape = nullptr;
    if (FcPatternGetMatrix(font, FC_MATRIX, 0, &shape) == FcResultMatch && shape) {
        cairo_matrix_t extra;
        // Cairo's y axis points down, so the two mixed terms change sign. With xy = 0.2, a point
        // 10 above the baseline has y = -10 and moves by -0.2 * -10 = 2 to the right.
        cairo_matrix_init(&extra, shape->xx, -shape->yx, -shape->xy, shape->yy, 0, 0);
        cairo_matrix_multiply(&size, &extra, &size);
    }
    cairo_matrix_t ctm;
    cairo_matrix_init_identity(&ctm);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &size, &ctm, options);
    cairo_font_face_destroy(face);
    if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(scaled);
        return nullptr;
    }
    return scaled;
}

GlyphFonts::GlyphFonts(std::unique_ptr<FontMatch> match, cairo_scaled_font_t* primary, double em,
                       const cairo_font_options_t* options)
    : m_match(std::move(match)), m_primary(primary), m_em(em), m_options(options)
{
}

// A GlyphRun holds its font without a reference of its own, so a GlyphLine must not be drawn after
// this object is gone.
GlyphFonts::~GlyphFonts()
{
    for (auto& [pattern, font] : m_stand_ins) {
        if (font)
            cairo_scaled_font_destroy(font);
    }
    cairo_scaled_font_destroy(m_primary);
}

cairo_scaled_font_t* GlyphFonts::font_for(char32_t c)
{
    if (m_match->has(c))
        return m_primary;
    auto chosen = m_chosen.find(c);
    if (chosen != m_chosen.end())
        return chosen->second;

    cairo_scaled_font_t* font = m_primary;  // its missing-glyph box when no face has c
    if (FcPattern* stand_in = m_match->stand_in_for(c)) {
        auto known = std::find_if(m_stand_ins.begin(), m_stand_ins.end(),
                                  [&](const auto& entry) { return entry.first == stand_in; });
        if (known == m_stand_ins.end()) {
            m_stand_ins.emplace_back(stand_in, make_scaled_font(stand_in, m_em, m_options));
            known = m_stand_ins.end() - 1;
        }
        if (known->second)
            font = known->second;
    }
    // Forgets only the choices; the scaled fonts stay in m_stand_ins, so lines made earlier remain
    // valid.
    if (m_chosen.size() >= kChosenLimit)
        m_chosen.clear();
    m_chosen.emplace(c, font);
    return font;
}

GlyphLine GlyphFonts::line(std::string_view text)
{
    GlyphLine line;
    cairo_scaled_font_t* run_font = nullptr;
    size_t run_start = 0, run_characters = 0;
    for (size_t at = 0; at < text.size();) {
        kernel::utf8::Character c = kernel::utf8::decode(text, at);
        cairo_scaled_font_t* font = font_for(c.code);
        if (font != run_font) {
            if (run_characters > 0)
                add_run(line, run_font, text.substr(run_start, at - run_start), run_characters);
            run_font = font;
            run_start = at;
            run_characters = 0;
        }
        ++run_characters;
        at += c.length;
    }
    // No font change closes the last run. Empty text gives no runs and width 0.
    if (run_characters > 0)
        add_run(line, run_font, text.substr(run_start), run_characters);
    return line;
}

void GlyphFonts::add_run(GlyphLine& line, cairo_scaled_font_t* font, std::string_view text, size_t characters)
{
    // One slot per character is normally enough. Cairo may replace the pointer with an array of
    // its own, and only that one is passed to cairo_glyph_free().
    std::vector<cairo_glyph_t> buffer(characters);
    cairo_glyph_t* glyphs = buffer.data();
    int count = int(buffer.size());
    cairo_status_t status = cairo_scaled_font_text_to_glyphs(font, 0, 0, text.data(), int(text.size()), &glyphs,
                                                             &count, nullptr, nullptr, nullptr);
    // The run is dropped and the line's width stays as it was.
    if (status != CAIRO_STATUS_SUCCESS) {
        if (glyphs != buffer.data())
            cairo_glyph_free(glyphs);
        return;
    }
    GlyphRun run{font, std::vector<cairo_glyph_t>(glyphs, glyphs + count)};
    if (glyphs != buffer.data())
        cairo_glyph_free(glyphs);
    // Replaces cairo's positions with whole-pixel ones. From width 10, advances of 6, 4 and 7 put
    // the glyphs at 10, 16 and 20 and leave the width at 27.
    for (cairo_glyph_t& glyph : run.glyphs) {
        glyph.x = line.width;
        glyph.y = 0;
        line.width += advance_of(font, glyph.index);
    }
    line.runs.push_back(std::move(run));
}

} // namespace gdi
