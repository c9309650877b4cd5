/*
 * Creates font objects and puts off finding their faces until one is needed. create_font starts
 * the font setup and stores the new font in the object table; the first call of Font::face waits
 * for that setup, looks the face up and keeps it. The face and the flag beside it change without a
 * lock of their own, so callers hold the GDI lock.
 */
#include "gdi/font.h"

#include "gdi/font_setup.h"
#include "gdi/stock_objects.h"

#include <cstring>

namespace gdi {

const FontFace* Font::face() const
{
    // A separate flag, so that a failed lookup is remembered as null and not tried again.
    if (!m_looked_up) {
        await_font_setup();
        m_face = FontFace::for_logfont(m_logfont);
        m_looked_up = true;
    }
    return m_face.get();
}

HFONT create_font(const LOGFONTA& logfont)
{
    start_font_setup();
    return HFONT(ObjectTable::the().add(std::make_shared<Font>(logfont)));
}

std::shared_ptr<Font> find_font(HFONT font)
{
    return ObjectTable::the().find_as<Font>(font, ObjectKind::Font);
}

SIZE dialog_base_units(HFONT handle)
{
    GdiLock lock = lock_gdi();
    std::shared_ptr<Font> font = find_font(handle);
    if (!font)
        font = std::static_pointer_cast<Font>(stock_object(SYSTEM_FONT));
    const FontFace* face = font->face();
    if (!face)
        return SIZE{};
    int letters = 0;
    for (unsigned char c = 'A'; c <= 'Z'; ++c)
        letters += face->ascii_advance(c) + face->ascii_advance(c + ('a' - 'A'));
    // letters / 26 is twice the average width, and adding 1 before halving rounds it: a sum of 338
    // gives 13, then 7.
    return SIZE{(letters / 26 + 1) / 2, face->metrics().tmHeight};
}

} // namespace gdi

QAPI HFONT CreateFontIndirectA(const LOGFONTA* logfont)
{
    if (!logfont) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    gdi::GdiLock lock = gdi::lock_gdi();
    HFONT font = gdi::create_font(*logfont);
    if (!font)
        SetLastError(ERROR_GEN_FAILURE);
    return font;
}

QAPI HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                       DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                       DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                       DWORD pitchAndFamily, LPCSTR face)
{
    LOGFONTA logfont{};
    logfont.lfHeight = height;
    logfont.lfWidth = width;
    logfont.lfEscapement = escapement;
    logfont.lfOrientation = orientation;
    logfont.lfWeight = weight;
    logfont.lfItalic = BYTE(italic);
    logfont.lfUnderline = BYTE(underline);
    logfont.lfStrikeOut = BYTE(strikeOut);
    logfont.lfCharSet = BYTE(charSet);
    logfont.lfOutPrecision = BYTE(outPrecision);
    logfont.lfClipPrecision = BYTE(clipPrecision);
    logfont.lfQuality = BYTE(quality);
    logfont.lfPitchAndFamily = BYTE(pitchAndFamily);
    // Copies at most 31 characters; the zeroed structure supplies the terminator.
    if (face)
        std::strncpy(logfont.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&logfont);
}
