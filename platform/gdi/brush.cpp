/*
 * Makes solid brushes and finds the colour behind a brush handle, which may be a real object or a
 * small number standing for a system colour.
 */
#include "gdi/brush.h"

#include "gdi/color.h"
#include "gdi/sys_colors.h"

namespace gdi {

// Takes no lock itself; brush_color holds the GDI lock around the call.
std::shared_ptr<Brush> find_brush(HBRUSH brush)
{
    return ObjectTable::the().find_as<Brush>(brush, ObjectKind::Brush);
}

bool brush_color(HBRUSH handle, COLORREF* color)
{
    auto value = reinterpret_cast<uintptr_t>(handle);
    // Handle value 1 means system colour 0, and 16 means 15.
    if (value >= 1 && value <= uintptr_t(kSysColorCount)) {
        *color = sys_color(int(value) - 1);
        return true;
    }
    GdiLock lock = lock_gdi();
    std::shared_ptr<Brush> brush = find_brush(handle);
    if (!brush || brush->style() != Brush::Style::Solid)
        return false;
    *color = brush->color();
    return true;
}

} // namespace gdi

QAPI HBRUSH CreateSolidBrush(COLORREF color)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto brush = std::make_shared<gdi::Brush>(gdi::Brush::Style::Solid, gdi::plain_color(color));
    return HBRUSH(gdi::ObjectTable::the().add(brush));
}
