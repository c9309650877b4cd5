// Memory DCs, saved states and the attributes of a DC.
#include "gdi/color.h"
#include "gdi/device_context.h"

using gdi::DeviceContext;
using gdi::dc_or_fail;

QAPI HDC CreateCompatibleDC(HDC dc)
{
    // The given DC is only checked for validity; nothing is copied from it. Null is accepted, and
    // the new DC starts with default state either way.
    gdi::GdiLock lock = gdi::lock_gdi();
    if (dc && !dc_or_fail(dc))
        return nullptr;
    return HDC(gdi::ObjectTable::the().add(std::make_shared<DeviceContext>()));
}

QAPI BOOL DeleteDC(HDC dc)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    // A window's DC goes back to the window system with ReleaseDC.
    if (!context || !context->is_memory())
        return FALSE;
    // The local context still holds a reference after the removal. It is declared after the lock
    // and so released before it, which means that a DC whose last reference goes here is destroyed
    // with the lock held.
    gdi::ObjectTable::the().remove(dc);
    return TRUE;
}

QAPI int SaveDC(HDC dc)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    // Zero means failure.
    return context ? context->save() : 0;
}

QAPI BOOL RestoreDC(HDC dc, int level)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return FALSE;
    if (!context->restore(level)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

QAPI int SetBkMode(HDC dc, int mode)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return 0;
    // Refusing other values keeps the failure result 0 distinct from any mode set here.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int previous = context->state().bk_mode;
    context->state().bk_mode = mode;
    return previous;
}

QAPI int GetBkMode(HDC dc)
{
    return gdi::read_attribute(dc, &gdi::DcState::bk_mode, 0);
}

QAPI COLORREF SetBkColor(HDC dc, COLORREF color)
{
    // The flag byte is removed before storing, so a colour set here can never be mistaken for
    // CLR_INVALID when it is later returned as the previous one.
    return gdi::exchange_attribute(dc, &gdi::DcState::bk_color, gdi::plain_color(color), CLR_INVALID);
}

QAPI COLORREF GetBkColor(HDC dc)
{
    return gdi::read_attribute(dc, &gdi::DcState::bk_color, CLR_INVALID);
}

QAPI COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return gdi::exchange_attribute(dc, &gdi::DcState::text_color, gdi::plain_color(color), CLR_INVALID);
}

QAPI COLORREF GetTextColor(HDC dc)
{
    return gdi::read_attribute(dc, &gdi::DcState::text_color, CLR_INVALID);
}

QAPI UINT SetTextAlign(HDC dc, UINT align)
{
    // The flags are stored as given, without a check.
    return gdi::exchange_attribute(dc, &gdi::DcState::text_align, align, UINT(GDI_ERROR));
}

QAPI UINT GetTextAlign(HDC dc)
{
    return gdi::read_attribute(dc, &gdi::DcState::text_align, UINT(GDI_ERROR));
}

QAPI BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return gdi::exchange_point(dc, &gdi::DcState::viewport, POINT{x, y}, previous);
}

QAPI BOOL GetViewportOrgEx(HDC dc, LPPOINT origin)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    // The output pointer is required here, unlike the optional one in OffsetViewportOrgEx.
    if (!context || !origin)
        return FALSE;
    *origin = context->state().viewport;
    return TRUE;
}

QAPI BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return FALSE;
    // A reference, so the additions below change the DC's state directly. The old origin has to be
    // copied out first: from (10, 5), an offset of (-3, 2) reports (10, 5) and leaves (7, 7).
    POINT& viewport = context->state().viewport;
    if (previous)
        *previous = viewport;
    viewport.x += dx;
    viewport.y += dy;
    return TRUE;
}

QAPI int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return RGN_ERROR;
    // The clip is kept in target coordinates, so the caller's rectangle is converted before it is
    // combined.
    return context->intersect_clip(context->to_target(RECT{left, top, right, bottom}));
}

QAPI int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return RGN_ERROR;
    // Converted as in IntersectClipRect; the result is the kind of region, with RGN_ERROR kept for
    // a bad DC.
    return context->exclude_clip(context->to_target(RECT{left, top, right, bottom}));
}

QAPI int GetClipBox(HDC dc, LPRECT rect)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context || !rect)
        return RGN_ERROR;
    RECT extents = context->clip().extents();
    // Undoes the conversion made when clipping: with an offset of 100, a clip from 110 to 150 is
    // reported as 10 to 50. An empty clip is reported as all zeros, not as a shifted empty
    // rectangle.
    POINT by = context->offset();
    *rect = gdi::rect_is_empty(extents) ? RECT{} : gdi::offset_rect(extents, POINT{-by.x, -by.y});
    return context->clip_kind();
}
