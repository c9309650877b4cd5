// DrawTextA: text laid out in a rectangle, measured or drawn.
#include "gdi/device_context.h"
#include "gdi/text_clean.h"
#include "gdi/text_drawing.h"
#include "gdi/text_lines.h"

#include <algorithm>
#include <cstring>

namespace {

// Draws a line whose tabs were kept: each piece at its tab stop.
void draw_line(gdi::DeviceContext& dc, int x, int y, const gdi::TextLine& line, const RECT* clip,
               gdi::TextBackground background)
{
    // The face must exist: DrawTextA returns earlier when there is none.
    const gdi::FontFace& face = *dc.state().font->face();
    std::string_view text = line.text;
    size_t at = 0;
    while (true) {
        // Each pass draws the piece up to the next tab or the end, so a line without tabs takes
        // one pass. For "a", a tab and "bc" the pieces are [0, 1) and [2, 4).
        size_t tab = text.find('\t', at);
        size_t end = tab == std::string_view::npos ? text.size() : tab;
        gdi::Underlines underlines;
        for (auto [first, last] : line.underlines) {
            // Underline positions count from the line's start and are rebased to the piece: 2 to 3
            // becomes 0 to 1 in a piece that begins at 2.
            if (first >= at && last <= end)
                underlines.emplace_back(first - at, last - at);
        }
        // Measured from the start of the line, tabs included, because a tab stop depends on what
        // comes before it.
        int piece_x = x + gdi::line_width(face, text.substr(0, at));
        gdi::draw_text_line(dc, piece_x, y, text.substr(at, end - at), underlines, clip, background);
        if (tab == std::string_view::npos)
            return;
        at = tab + 1;
    }
}

} // namespace

QAPI int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    // A null text passes only with a count of 0; with a negative count, strlen would be handed the
    // null pointer.
    if (!rect || (!text && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = gdi::find_dc(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const gdi::FontFace* found = context->state().font ? context->state().font->face() : nullptr;
    if (!found) {
        SetLastError(ERROR_GEN_FAILURE);
        return 0;
    }
    const gdi::FontFace& face = *found;
    const TEXTMETRICA& metrics = face.metrics();
    size_t length = count < 0 ? std::strlen(text) : size_t(count);
    gdi::CleanText clean(std::string_view(text ? text : "", length), gdi::CleanText::Breaks::Keep);

    gdi::LineRules rules;
    rules.max_width = int(rect->right - rect->left);
    rules.word_break = format & DT_WORDBREAK;
    rules.single_line = format & DT_SINGLELINE;
    rules.prefixes = !(format & DT_NOPREFIX);
    rules.expand_tabs = format & DT_EXPANDTABS;
    rules.end_ellipsis = format & DT_END_ELLIPSIS;
    std::vector<gdi::TextLine> lines = gdi::break_lines(clean.view(), rules, face);

    int line_height = int(metrics.tmHeight) + (format & DT_EXTERNALLEADING ? int(metrics.tmExternalLeading) : 0);
    int height = line_height * int(lines.size());
    int widest = 0;
    for (const gdi::TextLine& line : lines)
        widest = std::max(widest, line.width);

    // Vertical placement applies to a single line only.
    int top = int(rect->top);
    if (rules.single_line) {
        if (format & DT_VCENTER)
            top = int(rect->top) + (int(rect->bottom - rect->top) - height) / 2;
        else if (format & DT_BOTTOM)
            top = int(rect->bottom) - height;
    }
    int result = rules.single_line && (format & (DT_VCENTER | DT_BOTTOM)) ? top - int(rect->top) + height : height;

    // Measuring moves only the right and bottom edges and draws nothing.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return result;
    }

    const RECT* clip = format & DT_NOCLIP ? nullptr : rect;
    auto background = context->state().bk_mode == OPAQUE ? gdi::TextBackground::Opaque
                                                         : gdi::TextBackground::Transparent;
    int y = top;
    for (const gdi::TextLine& line : lines) {
        int x = int(rect->left);
        // When centred, a line wider than the rectangle gets a negative shift and spills over both
        // sides evenly: 140 in 100 starts 20 to the left.
        if (format & DT_CENTER)
            x += (rules.max_width - line.width) / 2;
        else if (format & DT_RIGHT)
            x = int(rect->right) - line.width;
        draw_line(*context, x, y, line, clip, background);
        y += line_height;
    }
    return result;
}
