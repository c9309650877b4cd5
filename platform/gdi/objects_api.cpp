// Selecting, describing and deleting GDI objects.
#include "gdi/device_context.h"
#include "gdi/stock_objects.h"

#include <algorithm>
#include <cstring>

using gdi::GdiObject;
using gdi::ObjectKind;

namespace {

// Copies at most `size` bytes, so a short buffer receives the leading part of the record, and
// returns the number copied. Without a buffer the result is the size the record needs, whatever
// `size` says. T must be plain data, since it goes through memcpy.
template<typename T>
int copy_record(const T& record, int size, LPVOID buffer)
{
    if (!buffer)
        return int(sizeof(T));
    if (size <= 0)
        return 0;
    int count = std::min(size, int(sizeof(T)));
    std::memcpy(buffer, &record, size_t(count));
    return count;
}

} // namespace

QAPI HGDIOBJ GetStockObject(int index)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    std::shared_ptr<GdiObject> object = gdi::stock_object(index);
    return object ? object->handle() : nullptr;
}

// Returns the handle that was selected before, so that the caller can put it back later. A null
// from select is a refusal and is reported with a different error than an unknown handle.
QAPI HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = gdi::find_dc(dc);
    std::shared_ptr<GdiObject> object = gdi::ObjectTable::the().find(handle);
    if (!context || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::shared_ptr<GdiObject> previous = context->select(object);
    if (!previous) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return previous->handle();
}

QAPI HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = gdi::find_dc(dc);
    if (!context)
        return nullptr;
    const gdi::DcState& state = context->state();
    // This pointer only borrows from the DC's state, so the handle is read from it while the lock
    // is still held.
    GdiObject* object = nullptr;
    switch (type) {
    case OBJ_PEN:
        object = state.pen.get();
        break;
    case OBJ_BRUSH:
        object = state.brush.get();
        break;
    case OBJ_FONT:
        object = state.font.get();
        break;
    case OBJ_BITMAP:
        object = state.bitmap.get();
        break;
    default:
        break;
    }
    return object ? object->handle() : nullptr;
}

QAPI BOOL DeleteObject(HGDIOBJ handle)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    std::shared_ptr<GdiObject> object = gdi::ObjectTable::the().find(handle);
    // DCs are found in the same table as the other objects, but this call refuses them.
    if (!object || object->kind() == ObjectKind::Dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Tested before the selection count, so that deleting a stock object succeeds without effect
    // even while it is selected.
    if (object->is_stock())
        return TRUE;
    if (object->selections() > 0) {
        SetLastError(ERROR_BUSY);
        return FALSE;
    }
    // The local shared_ptr keeps the object alive until the return, even if the table held the
    // last other reference.
    gdi::ObjectTable::the().remove(handle);
    return TRUE;
}

QAPI int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    std::shared_ptr<GdiObject> object = gdi::ObjectTable::the().find(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // The static casts below check nothing, so each case must name the class that its kind stands
    // for.
    switch (object->kind()) {
    case ObjectKind::Font:
        return copy_record(std::static_pointer_cast<gdi::Font>(object)->logfont(), size, buffer);
    case ObjectKind::Bitmap: {
        auto bitmap = std::static_pointer_cast<gdi::Bitmap>(object);
        BITMAP record{};
        record.bmWidth = bitmap->width();
        record.bmHeight = bitmap->height();
        record.bmPlanes = 1;
        record.bmBitsPixel = bitmap->is_monochrome() ? 1 : 32;
        // Rows are rounded up to 16-bit words: a monochrome width of 17 gives 32 / 16 * 2 = 4
        // bytes, a 32-bit width of 10 gives 335 / 16 * 2 = 40.
        record.bmWidthBytes = ((record.bmWidth * record.bmBitsPixel + 15) / 16) * 2;
        return copy_record(record, size, buffer);
    }
    case ObjectKind::Brush: {
        auto brush = std::static_pointer_cast<gdi::Brush>(object);
        // Brushes of any style but Solid are described as BS_NULL with colour 0.
        bool solid = brush->style() == gdi::Brush::Style::Solid;
        LOGBRUSH record{UINT(solid ? BS_SOLID : BS_NULL), solid ? brush->color() : 0, 0};
        return copy_record(record, size, buffer);
    }
    case ObjectKind::Pen: {
        auto pen = std::static_pointer_cast<gdi::Pen>(object);
        // A LOGPEN carries its width in the x of a POINT; the y is unused and set to 0.
        LOGPEN record{UINT(pen->style()), POINT{pen->width(), 0}, pen->color()};
        return copy_record(record, size, buffer);
    }
    // A DC has no record to copy and shares the error of an unknown handle.
    case ObjectKind::Dc:
        break;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}

QAPI DWORD GetObjectType(HGDIOBJ handle)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    std::shared_ptr<GdiObject> object = gdi::ObjectTable::the().find(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (object->kind()) {
    case ObjectKind::Pen:
        return OBJ_PEN;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Dc:
        // The only kind that needs a look at the object itself, since memory DCs have a type of
        // their own.
        return std::static_pointer_cast<gdi::DeviceContext>(object)->is_memory() ? OBJ_MEMDC : OBJ_DC;
    }
    return 0;
}
