#include "gdi/text_context.h"

#include <mutex>
#include <system_error>
#include <cstdlib>
#include <thread>

namespace gdi {

namespace {

struct TextContexts {
    PangoFontMap* map;
    PangoContext* smooth;
    PangoContext* sharp;
};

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

TextContexts* make_contexts()
{
    // Our own font map, not the thread's default one, so that every thread
    // draws with the same fonts (under the GDI lock). Never released.
    PangoFontMap* map = pango_cairo_font_map_new();
    return new TextContexts{map, make_context(map, true), make_context(map, false)};
}

// What the first fonts need whatever their size: the configuration, the
// list of installed faces, the sans face's file and its shaping tables.
void warm(const TextContexts& contexts)
{
    PangoLayout* layout = pango_layout_new(contexts.smooth);
    PangoFontDescription* description = pango_font_description_from_string("Sans 13px");
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, "Aa", 2);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
}

std::mutex g_mutex;
TextContexts* g_contexts = nullptr;
std::thread* g_warming = nullptr;
TextContexts* g_warmed = nullptr;  // the warming thread's, read once it is joined

TextContexts* ready_contexts()
{
    std::lock_guard lock(g_mutex);
    if (g_warming) {
        g_warming->join();
        delete g_warming;
        g_warming = nullptr;
        g_contexts = g_warmed;
    }
    if (!g_contexts)
        g_contexts = make_contexts();
    return g_contexts;
}

// A program that ends before its first text must not leave the warming
// thread running while the process takes its statics down.
void finish_warming()
{
    std::lock_guard lock(g_mutex);
    if (g_warming && g_warming->joinable())
        g_warming->join();
}

} // namespace

void warm_text_context()
{
    std::lock_guard lock(g_mutex);
    if (g_contexts || g_warming)
        return;
    try {
        g_warming = new std::thread([] {
            TextContexts* contexts = make_contexts();
            warm(*contexts);
            g_warmed = contexts;
        });
        std::atexit(finish_warming);
    } catch (const std::system_error&) {
        // No thread to spare: the first text makes the context itself.
    }
}

PangoContext* text_context(bool antialiased)
{
    static TextContexts* contexts = ready_contexts();
    return antialiased ? contexts->smooth : contexts->sharp;
}

} // namespace gdi
