// Memory DCs, saved states and the attributes of a DC.
#include "gdi/color.h"
#include "gdi/device_context.h"

using gdi::DeviceContext;

namespace {

std::shared_ptr<DeviceContext> dc_or_fail(HDC dc)
{
    std::shared_ptr<DeviceContext> context = gdi::find_dc(dc);
    if (!context)
        SetLastError(ERROR_INVALID_HANDLE);
    return context;
}

} // namespace

QAPI HDC CreateCompatibleDC(HDC dc)
{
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
    gdi::ObjectTable::the().remove(dc);
    return TRUE;
}

QAPI int SaveDC(HDC dc)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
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
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    return context ? context->state().bk_mode : 0;
}

QAPI COLORREF SetBkColor(HDC dc, COLORREF color)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return CLR_INVALID;
    COLORREF previous = context->state().bk_color;
    context->state().bk_color = gdi::plain_color(color);
    return previous;
}

QAPI COLORREF GetBkColor(HDC dc)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    return context ? context->state().bk_color : CLR_INVALID;
}

QAPI COLORREF SetTextColor(HDC dc, COLORREF color)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return CLR_INVALID;
    COLORREF previous = context->state().text_color;
    context->state().text_color = gdi::plain_color(color);
    return previous;
}

QAPI COLORREF GetTextColor(HDC dc)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    return context ? context->state().text_color : CLR_INVALID;
}

QAPI UINT SetTextAlign(HDC dc, UINT align)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return GDI_ERROR;
    UINT previous = context->state().text_align;
    context->state().text_align = align;
    return previous;
}

QAPI UINT GetTextAlign(HDC dc)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    return context ? context->state().text_align : GDI_ERROR;
}

QAPI BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return FALSE;
    if (previous)
        *previous = context->state().viewport;
    context->state().viewport = POINT{x, y};
    return TRUE;
}

QAPI BOOL GetViewportOrgEx(HDC dc, LPPOINT origin)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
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
    return context->intersect_clip(context->to_target(RECT{left, top, right, bottom}));
}

QAPI int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return RGN_ERROR;
    return context->exclude_clip(context->to_target(RECT{left, top, right, bottom}));
}

QAPI int GetClipBox(HDC dc, LPRECT rect)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context || !rect)
        return RGN_ERROR;
    RECT extents = context->clip().extents();
    POINT by = context->offset();
    *rect = gdi::rect_is_empty(extents) ? RECT{} : gdi::offset_rect(extents, POINT{-by.x, -by.y});
    return context->clip_kind();
}
