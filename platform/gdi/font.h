// Fonts: the LOGFONTA a font was created with, and the face that draws it.
#pragma once

#include "gdi/font_face.h"
#include "gdi/gdi_object.h"

namespace gdi {

class Font : public GdiObject {
public:
    explicit Font(const LOGFONTA& logfont) : GdiObject(ObjectKind::Font), m_logfont(logfont) {}

    const LOGFONTA& logfont() const { return m_logfont; }

    // The face is found when the font is first measured or drawn with,
    // not when it is made: every DC holds the system font, and most never
    // draw with it. Null when not even a substitute face can be loaded.
    // Call with the GDI lock held.
    const FontFace* face() const;

private:
    LOGFONTA m_logfont;
    mutable std::shared_ptr<const FontFace> m_face;
    mutable bool m_looked_up = false;
};

// A new font object with its handle.
HFONT create_font(const LOGFONTA& logfont);

std::shared_ptr<Font> find_font(HFONT font);

// The dialog base units of a font, as the dialog manager converts dialog
// units: the average width of the letters A to Z and a to z, rounded up
// to a whole pixel, and the cell height. The system font's for a handle
// that is not a font; nothing when no face can be loaded.
SIZE dialog_base_units(HFONT font);

} // namespace gdi
