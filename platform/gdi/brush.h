// Brushes: a solid colour, or the null brush that paints nothing.
#pragma once

#include "gdi/brush_color.h"
#include "gdi/gdi_object.h"

namespace gdi {

class Brush : public GdiObject {
public:
    enum class Style { Solid, Null };

    Brush(Style style, COLORREF color) : GdiObject(ObjectKind::Brush), m_style(style), m_color(color) {}

    Style style() const { return m_style; }
    COLORREF color() const { return m_color; }

private:
    Style m_style;
    COLORREF m_color;
};

std::shared_ptr<Brush> find_brush(HBRUSH brush);

} // namespace gdi
