#include "gdi/pen.h"

#include "gdi/color.h"

QAPI HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Patterned styles exist only for thin pens; a wide one is solid.
    if (width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT)
        style = PS_SOLID;
    gdi::GdiLock lock = gdi::lock_gdi();
    auto pen = std::make_shared<gdi::Pen>(style, width < 1 ? 1 : width, gdi::plain_color(color));
    return HPEN(gdi::ObjectTable::the().add(pen));
}
