// Fonts: the LOGFONTA a font was created with, and the face that draws it.
#pragma once

#include "gdi/font_face.h"
#include "gdi/gdi_object.h"

namespace gdi {

class Font : public GdiObject {
public:
    Font(const LOGFONTA& logfont, std::shared_ptr<const FontFace> face)
        : GdiObject(ObjectKind::Font), m_logfont(logfont), m_face(std::move(face))
    {
    }

    const LOGFONTA& logfont() const { return m_logfont; }
    const FontFace& face() const { return *m_face; }

private:
    LOGFONTA m_logfont;
    std::shared_ptr<const FontFace> m_face;
};

// A new font object with its handle; null when no face can be found at all.
HFONT create_font(const LOGFONTA& logfont);

std::shared_ptr<Font> find_font(HFONT font);

// The dialog base units of a font, as the dialog manager converts dialog
// units: the average width of the letters A to Z and a to z, rounded up
// to a whole pixel, and the cell height. The system font's for a handle
// that is not a font.
SIZE dialog_base_units(HFONT font);

} // namespace gdi
