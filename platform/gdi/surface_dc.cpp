/*
 * Registers device contexts over cairo surfaces in the object table and finds them again by
 * handle. Each function takes the GDI lock itself, but dc_cairo returns a raw pointer that is used
 * after the lock is released, so the caller must keep the DC alive meanwhile.
 */
#include "gdi/surface_dc.h"

#include "gdi/device_context.h"

namespace gdi {

HDC create_surface_dc(cairo_surface_t* target, POINT origin, const cairo_region_t* clip)
{
    if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    GdiLock lock = lock_gdi();
    return HDC(ObjectTable::the().add(std::make_shared<DeviceContext>(target, origin, clip)));
}

void delete_surface_dc(HDC dc)
{
    GdiLock lock = lock_gdi();
    std::shared_ptr<DeviceContext> context = find_dc(dc);
    // Memory DCs and unknown handles are left alone.
    if (context && !context->is_memory())
        ObjectTable::the().remove(dc);
}

bool is_dc(HDC dc)
{
    GdiLock lock = lock_gdi();
    return find_dc(dc) != nullptr;
}

cairo_t* dc_cairo(HDC dc)
{
    GdiLock lock = lock_gdi();
    std::shared_ptr<DeviceContext> context = find_dc(dc);
    if (!context)
        return nullptr;
    // What the caller draws is not seen here, so all it may reach counts.
    context->note_drawn(context->clip().extents());
    return context->cairo();
}

RECT dc_drawn_bounds(HDC dc)
{
    GdiLock lock = lock_gdi();
    std::shared_ptr<DeviceContext> context = find_dc(dc);
    return context ? context->drawn_bounds() : RECT{};
}

} // namespace gdi
