// Pens: the style, width and colour of lines and outlines.
#pragma once

#include "gdi/gdi_object.h"

namespace gdi {

class Pen : public GdiObject {
public:
    Pen(int style, int width, COLORREF color)
        : GdiObject(ObjectKind::Pen), m_style(style), m_width(width), m_color(color)
    {
    }

    int style() const { return m_style; }
    int width() const { return m_width; }
    COLORREF color() const { return m_color; }
    bool draws() const { return m_style != PS_NULL; }

private:
    int m_style;
    int m_width;
    COLORREF m_color;
};

} // namespace gdi
