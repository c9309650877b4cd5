// Text metrics, measuring, and drawing text at a point.
#include "gdi/device_context.h"
#include "gdi/text_clean.h"
#include "gdi/text_drawing.h"
#include "kernel/utf8.h"

#include <algorithm>
#include <cstring>
#include <string_view>

using gdi::CleanText;

namespace {

// The DC and the face of its font, or null with the last error set.
const gdi::FontFace* face_of(HDC dc, std::shared_ptr<gdi::DeviceContext>& context)
{
    // The context goes back through the caller's shared_ptr, so the DC stays alive while the
    // caller works with the raw face pointer. The callers here take the GDI lock before they ask
    // for it.
    context = gdi::find_dc(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const gdi::Font* font = context->state().font.get();
    const gdi::FontFace* face = font ? font->face() : nullptr;
    if (!face)
        SetLastError(ERROR_GEN_FAILURE);
    return face;
}

// The face that measures `count` characters of `text` into `size`, or
// null with the last error set.
const gdi::FontFace* measuring_face(HDC dc, std::shared_ptr<gdi::DeviceContext>& context, LPCSTR text,
                                    int count, LPSIZE size)
{
    const gdi::FontFace* face = face_of(dc, context);
    // A null text passes as long as count is 0. When face_of has already failed, its own error
    // stays in place.
    if (face && (!size || count < 0 || (count > 0 && !text))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return face;
}

std::string_view text_of(LPCSTR text, int count)
{
    // A negative count must stop here, since converting it to size_t would give a huge length.
    if (!text || count <= 0)
        return {};
    return std::string_view(text, size_t(count));
}

// The length of the character at the start of `text`: a valid UTF-8
// sequence, or one byte that stands for a replacement mark.
size_t character_length(std::string_view text)
{
    // The loops that step by this length call it only while bytes are left, and they end because
    // it is at least one there.
    return kernel::utf8::decode(text).length;
}

} // namespace

QAPI BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    std::shared_ptr<gdi::DeviceContext> context;
    const gdi::FontFace* face = face_of(dc, context);
    if (!face || !metrics)
        return FALSE;
    *metrics = face->metrics();
    return TRUE;
}

QAPI int GetTextFaceA(HDC dc, int size, LPSTR name)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    std::shared_ptr<gdi::DeviceContext> context;
    const gdi::FontFace* face = face_of(dc, context);
    if (!face)
        return 0;
    const std::string& face_name = face->face_name();
    // A null buffer asks for the room needed, terminating zero included: 6 for a face named
    // "Arial".
    if (!name)
        return int(face_name.size()) + 1;
    if (size <= 0)
        return 0;
    // One byte is kept back for the terminating zero. With size 4, "Arial" is cut to "Ari" and the
    // result is 4; with size 1 only the zero is written.
    size_t count = std::min(face_name.size(), size_t(size - 1));
    std::memcpy(name, face_name.data(), count);
    name[count] = 0;
    return int(count) + 1;
}

QAPI BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    std::shared_ptr<gdi::DeviceContext> context;
    const gdi::FontFace* face = measuring_face(dc, context, text, count, size);
    if (!face)
        return FALSE;
    // Measures the cleaned text, as ExtTextOutA does when it has no advances, so both work from
    // the same width. The height is the font's, whatever the text holds.
    CleanText clean(text_of(text, count));
    *size = SIZE{face->text_width(clean.view()), face->metrics().tmHeight};
    return TRUE;
}

QAPI BOOL GetTextExtentExPointA(HDC dc, LPCSTR text, int count, int maxExtent, LPINT fit,
                                LPINT widths, LPSIZE size)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    std::shared_ptr<gdi::DeviceContext> context;
    const gdi::FontFace* face = measuring_face(dc, context, text, count, size);
    if (!face)
        return FALSE;
    std::string_view raw = text_of(text, count);
    int fitting = 0;
    int width = 0;
    // The cast matters where char is signed: a byte above 127 would be negative there and pass for
    // ASCII. Empty text takes this branch too and gives a fit and a width of 0.
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return (unsigned char)c < 0x80; })) {
        // ASCII widths add up, controls taking no room, so one pass gives
        // every prefix; measuring each prefix anew would grow with the
        // square of the text.
        for (size_t i = 0; i < raw.size(); ++i) {
            unsigned char c = (unsigned char)raw[i];
            // A control still gets its entry in widths, with the total unchanged. If A and B are 7
            // wide, "A\tB" gives 7, 7, 14, and a maxExtent of 10 makes fit 2.
            if (c >= 0x20 && c != 0x7F)
                width += face->ascii_advance(c);
            if (widths)
                widths[i] = width;
            // The loop goes on after the limit is passed, because widths and size cover the whole
            // text and only fit depends on maxExtent.
            if (width <= maxExtent)
                fitting = int(i + 1);
        }
        if (fit)
            *fit = fitting;
        *size = SIZE{width, face->metrics().tmHeight};
        return TRUE;
    }
    for (size_t at = 0; at < raw.size();) {
        size_t length = character_length(raw.substr(at));
        width = face->text_width(CleanText(raw.substr(0, at + length)).view());
        // widths is indexed by byte, so each byte of a multi-byte character gets the width of the
        // prefix that ends with that character.
        for (size_t i = at; i < at + length; ++i) {
            if (widths)
                widths[i] = width;
        }
        // fit counts bytes but moves by whole characters: for a two-byte character followed by "a"
        // it can be 0, 2 or 3, not 1.
        if (width <= maxExtent)
            fitting = int(at + length);
        at += length;
    }
    if (fit)
        *fit = fitting;
    *size = SIZE{width, face->metrics().tmHeight};
    return TRUE;
}

QAPI BOOL GetCharWidthA(HDC dc, UINT first, UINT last, LPINT widths)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    std::shared_ptr<gdi::DeviceContext> context;
    const gdi::FontFace* face = face_of(dc, context);
    // The bound on last also lets the loop below end: with the largest UINT, c <= last would hold
    // for every c.
    if (!face || !widths || last < first || last > 0xFF) {
        if (face)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A byte of its own above 127 is not UTF-8: it shows the replacement mark.
    int replacement = face->text_width("\xEF\xBF\xBD");
    // The caller's array needs last - first + 1 entries; 'A' to 'C' fills widths[0] to widths[2].
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = c < 0x80 ? face->ascii_advance((unsigned char)c) : replacement;
    return TRUE;
}

QAPI BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                      UINT count, const INT* advances)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    std::shared_ptr<gdi::DeviceContext> context;
    const gdi::FontFace* face = face_of(dc, context);
    // The upper limit on count keeps the conversion to int below from turning negative.
    if (!face || (count > 0 && !text) || count > 0x7FFFFFFFu) {
        if (face)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    gdi::DcState& state = context->state();
    std::string_view raw = text_of(text, int(count));
    CleanText clean(raw);
    int width = 0;
    // advances holds one entry per byte of the raw text, not per character, and their sum replaces
    // the measured width in the alignment.
    if (advances) {
        for (UINT i = 0; i < count; ++i)
            width += advances[i];
    } else {
        width = face->text_width(clean.view());
    }
    const TEXTMETRICA& metrics = face->metrics();

    UINT align = state.text_align;
    // With TA_UPDATECP the caller's x and y are ignored and the text starts from the DC's current
    // position.
    if (align & TA_UPDATECP) {
        x = state.position.x;
        y = state.position.y;
    }
    int left = x;
    // TA_CENTER contains the TA_RIGHT bit, so it is compared in full and tested first. With x =
    // 100 and width = 41, centred text starts at 80 and right-aligned text at 59.
    if ((align & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (align & TA_RIGHT)
        left = x - width;
    int top = y;
    // TA_BASELINE likewise contains the TA_BOTTOM bit and has to be tested before it.
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = y - metrics.tmAscent;
    else if (align & TA_BOTTOM)
        top = y - metrics.tmHeight;
    // A centred text leaves the current position where it was.
    if ((align & TA_UPDATECP) && (align & TA_CENTER) != TA_CENTER)
        state.position.x = align & TA_RIGHT ? x - width : x + width;

    // The fill comes before the text so that the text lies on top, and it does not depend on
    // bk_mode. CAIRO_OPERATOR_SOURCE replaces the pixels instead of blending with them.
    if ((options & ETO_OPAQUE) && rect) {
        COLORREF back = context->device_color(state.bk_color);
        cairo_t* cr = context->cairo();
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, GetRValue(back) / 255.0, GetGValue(back) / 255.0, GetBValue(back) / 255.0);
        cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        cairo_fill(cr);
        context->note_drawn(context->to_target(*rect));
    }
    const RECT* clip = (options & ETO_CLIPPED) && rect ? rect : nullptr;
    auto background = state.bk_mode == OPAQUE ? gdi::TextBackground::Opaque : gdi::TextBackground::Transparent;
    if (!advances) {
        gdi::draw_text_line(*context, left, top, clean.view(), {}, clip, background);
        return TRUE;
    }
    // Each character at the place the caller's advances give it.
    int pen = left;
    for (size_t at = 0; at < raw.size();) {
        size_t length = character_length(raw.substr(at));
        gdi::draw_text_line(*context, pen, top, CleanText(raw.substr(at, length)).view(), {}, clip, background);
        // The advances of all the bytes of a character move the pen: 8 and 0 for a two-byte
        // character move it by 8.
        for (size_t i = at; i < at + length; ++i)
            pen += advances[i];
        at += length;
    }
    return TRUE;
}

QAPI BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count)
{
    // Refused before the conversion to UINT, which would make a large count of it. No lock is
    // taken here, as ExtTextOutA takes it.
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOutA(dc, x, y, 0, nullptr, text, UINT(count), nullptr);
}
