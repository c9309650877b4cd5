#include "gdi/text_context.h"

namespace gdi {

namespace {

PangoContext* make_context(PangoFontMap* map, bool antialiased)
{
    PangoContext* context = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialiased ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, TRUE);
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
    return context;
}

} // namespace

PangoContext* text_context(bool antialiased)
{
    // Our own font map, not the thread's default one, so that every thread
    // draws with the same fonts (under the GDI lock). Never released.
    static PangoFontMap* map = pango_cairo_font_map_new();
    static PangoContext* smooth = make_context(map, true);
    static PangoContext* sharp = make_context(map, false);
    return antialiased ? smooth : sharp;
}

} // namespace gdi
