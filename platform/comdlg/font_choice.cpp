/*
 * Converts between LOGFONTA and the dialog's FontChoice, with sizes kept as whole tenths of a
 * point. An incoming font is created and measured on the screen to learn the face and character
 * height that really result; an outgoing one is filled in from the choice alone. Both ways need
 * the same dpi, or a font would come back with another height.
 */
#include "comdlg/font_choice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace comdlg {

namespace {

constexpr int kSmallest = 10;
constexpr int kLargest = 9990;

// Rounds halves away from zero for either sign, where plain integer division would cut toward
// zero; by must be positive.
long rounded_div(long long value, long long by)
{
    return long(value >= 0 ? (value + by / 2) / by : -((-value + by / 2) / by));
}

struct Measured {
    std::string face;
    LONG character_height = 0;
};

// The face that draws the font and the height of its characters.
Measured measure(const LOGFONTA& logfont)
{
    Measured measured;
    HFONT font = CreateFontIndirectA(&logfont);
    HDC dc = GetDC(nullptr);
    if (font && dc) {
        HGDIOBJ old = SelectObject(dc, font);
        char face[LF_FACESIZE] = {};
        if (GetTextFaceA(dc, LF_FACESIZE, face) > 0)
            measured.face = face;
        TEXTMETRICA metrics {};
        if (GetTextMetricsA(dc, &metrics))
            measured.character_height = metrics.tmHeight - metrics.tmInternalLeading;
        // A font must not be deleted while a DC has it selected, so the old one goes back first.
        SelectObject(dc, old);
    }
    if (dc)
        ReleaseDC(nullptr, dc);
    if (font)
        DeleteObject(font);
    return measured;
}

} // namespace

int screen_dpi()
{
    HDC dc = GetDC(nullptr);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc)
        ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
}

LONG height_for(int tenths, int dpi)
{
    // An inch has 720 tenths of a point: 100 tenths at 96 dpi come to 13.3 pixels, so -13.
    return -LONG(rounded_div(static_cast<long long>(tenths) * dpi, 720));
}

FontChoice choice_from_logfont(const LOGFONTA& logfont, int dpi)
{
    FontChoice choice;
    Measured measured = measure(logfont);
    choice.face = measured.face.empty() ? std::string(logfont.lfFaceName, strnlen(logfont.lfFaceName, LF_FACESIZE))
                                        : measured.face;
    choice.bold = logfont.lfWeight >= FW_SEMIBOLD;
    choice.italic = logfont.lfItalic != 0;
    choice.underline = logfont.lfUnderline != 0;
    choice.strike_out = logfont.lfStrikeOut != 0;
    // A cell height, or the default one, is measured for its characters.
    LONG characters = logfont.lfHeight < 0 ? -logfont.lfHeight : measured.character_height;
    if (characters <= 0)
        return choice;
    int tenths = int(rounded_div(static_cast<long long>(characters) * 720, dpi));
    // Whole points when they give the same height, which is what the
    // sizes of the list do.
    int whole = int(rounded_div(tenths, 10)) * 10;
    // 13 pixels at 96 dpi are 97.5, rounded to 98 tenths; whole is then 100, which also gives -13,
    // so the size shows as 10 and not 9.8.
    if (height_for(whole, dpi) == -characters)
        tenths = whole;
    choice.tenths = std::max(kSmallest, std::min(kLargest, tenths));
    return choice;
}

LOGFONTA logfont_for(const FontChoice& choice, BYTE pitch_and_family, int dpi)
{
    LOGFONTA logfont {};
    logfont.lfHeight = height_for(choice.tenths, dpi);
    logfont.lfWeight = choice.bold ? FW_BOLD : FW_NORMAL;
    logfont.lfItalic = choice.italic ? 1 : 0;
    logfont.lfUnderline = choice.underline ? 1 : 0;
    logfont.lfStrikeOut = choice.strike_out ? 1 : 0;
    logfont.lfCharSet = ANSI_CHARSET;
    logfont.lfPitchAndFamily = pitch_and_family;
    // The struct starts zeroed and the last byte of the name is never written, so even a face that
    // is cut short stays zero-terminated.
    std::memcpy(logfont.lfFaceName, choice.face.data(), std::min<size_t>(choice.face.size(), LF_FACESIZE - 1));
    return logfont;
}

std::optional<int> read_point_size(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int tenths = 0;
    size_t digits = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        // Stopping at three digits also keeps a long row of them from overflowing the sum.
        if (digits >= 3)
            return std::nullopt;
        tenths = tenths * 10 + (text[i] - '0');
    }
    if (digits == 0)
        return std::nullopt;
    tenths *= 10;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && text[i] >= '0' && text[i] <= '9')
            tenths += text[i++] - '0';
    }
    // Text left over refuses the size: "10.5" gives 105 and "10." gives 100, but "10.55" gives
    // nothing.
    if (i != text.size() || tenths < kSmallest || tenths > kLargest)
        return std::nullopt;
    return tenths;
}

std::string point_size_text(int tenths)
{
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10)
        text += "." + std::to_string(tenths % 10);
    return text;
}

} // namespace comdlg
