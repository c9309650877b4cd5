/*
 * Builds both option sets, smooth and without antialiasing, when font_options() first runs, and
 * returns the same two pointers from then on, so GlyphFonts can keep one without owning it.
 */
#include "gdi/font_options.h"

namespace gdi {

namespace {

cairo_font_options_t* make_options(bool antialiased)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialiased ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    return options;
}

} // namespace

const cairo_font_options_t* font_options(bool antialiased)
{
    static cairo_font_options_t* smooth = make_options(true);
    static cairo_font_options_t* sharp = make_options(false);
    return antialiased ? smooth : sharp;
}

} // namespace gdi
