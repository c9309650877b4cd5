/*
 * Draws one line in steps that must keep their order: measure, clip, fill the background, draw the
 * glyphs, then report the touched area to the DC. The width comes from text_width, so tabs are not
 * expanded here.
 */
#include "gdi/text_drawing.h"

#include "gdi/color.h"

namespace gdi {

int draw_text_line(DeviceContext& dc, int x, int y, std::string_view text, const Underlines& underlines,
                   const RECT* clip, TextBackground background)
{
    const Font* font = dc.state().font.get();
    const FontFace* found = font ? font->face() : nullptr;
    if (!found)
        return 0;
    const FontFace& face = *found;
    int width = face.text_width(text);
    int height = face.metrics().tmHeight;
    if (text.empty() && background == TextBackground::Transparent)
        return 0;
    cairo_t* cr = dc.cairo();
    RECT cell{x, y, x + width, y + height};
    if (clip) {
        cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
        cairo_clip(cr);
    }
    if (background == TextBackground::Opaque && width > 0) {
        COLORREF back = dc.device_color(dc.state().bk_color);
        // SOURCE replaces the pixels under the cell; OVER is set again afterwards so that the
        // glyphs blend onto the new background.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, red_of(back), green_of(back), blue_of(back));
        cairo_rectangle(cr, cell.left, cell.top, width, height);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    COLORREF color = dc.device_color(dc.state().text_color);
    cairo_set_source_rgb(cr, red_of(color), green_of(color), blue_of(color));
    face.draw(cr, x, y, text, underlines);
    // Italic and overhanging glyphs may reach a little past their advances.
    RECT inked{cell.left - height / 2 - 1, cell.top - 1, cell.right + height / 2 + 1, cell.bottom + 1};
    // With height 16, a cell from 10 to 60 is noted as 1 to 69. Clipping keeps the noted area from
    // exceeding what could be painted.
    if (clip)
        inked = rect_intersection(inked, *clip);
    dc.note_drawn(dc.to_target(inked));
    return width;
}

} // namespace gdi
