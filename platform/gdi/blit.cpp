// Block transfers and single pixels.
#include "gdi/color.h"
#include "gdi/device_context.h"
#include "gdi/pixel_area.h"
#include "gdi/raster.h"

#include <cmath>

using gdi::DeviceContext;

namespace {

// Wider or taller than any surface can be; refused before tables of that
// size are made.
constexpr int kMaxExtent = 1 << 20;

// Both ends are exclusive, so 1048575 passes and 1048576 does not, in either sign.
bool extent_ok(int width, int height)
{
    return width > -kMaxExtent && width < kMaxExtent && height > -kMaxExtent && height < kMaxExtent;
}

// A rectangle from a corner and a size that may be negative.
RECT normalized(int x, int y, int width, int height)
{
    // The corner moves to the other end: x = 10 with width -4 becomes left 6, right 10.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    return RECT{x, y, x + width, y + height};
}

// For each of `count` destination steps, the source index when `length`
// source pixels are spread over them, nearest pixel, mirrored on request.
std::vector<int> spread(int start, int length, int count, bool mirrored)
{
    std::vector<int> result(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Sampling at the middle of each step keeps the offset between 0 and length - 1. Two
        // source pixels over four steps give 0, 0, 1, 1, and mirrored 1, 1, 0, 0; start is added
        // to each.
        int offset = int(std::floor((i + 0.5) * length / count));
        result[size_t(i)] = start + (mirrored ? length - 1 - offset : offset);
    }
    return result;
}

} // namespace

QAPI BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = gdi::find_dc(dc);
    // There is no source DC here, so an operation that reads one is refused. The handle is tested
    // first and decides which error is set.
    if (!context || gdi::rop_uses_source(rop)) {
        SetLastError(context ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    gdi::raster(*context, context->to_target(normalized(x, y, width, height)), rop, nullptr);
    return TRUE;
}

QAPI BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                     int sourceY, int sourceWidth, int sourceHeight, DWORD rop)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto to = gdi::find_dc(dest);
    if (!to) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Without a source in the operation, the source handle and source sizes are never looked at,
    // so they may be null or zero. No index tables are built either, which is why the extent check
    // comes later.
    if (!gdi::rop_uses_source(rop)) {
        gdi::raster(*to, to->to_target(normalized(x, y, width, height)), rop, nullptr);
        return TRUE;
    }
    auto from = gdi::find_dc(source);
    if (!from) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!extent_ok(width, height) || !extent_ok(sourceWidth, sourceHeight)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Nothing to draw counts as success. It must stop here, since for an empty source spread would
    // still return indices, of pixels outside the rectangle.
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return TRUE;
    // A negative extent on one side and not the other mirrors the image.
    bool mirror_x = (width < 0) != (sourceWidth < 0);
    // Two negative extents cancel out: height -10 with source height -5 is drawn upright, 10 with
    // -5 is flipped.
    bool mirror_y = (height < 0) != (sourceHeight < 0);
    RECT area = to->to_target(normalized(x, y, width, height));
    RECT from_area = from->to_target(normalized(sourceX, sourceY, sourceWidth, sourceHeight));
    // One source column for each destination column and one source row for each destination row,
    // both in the source's target coordinates. The sizes are taken after conversion, so the tables
    // match the area given to raster.
    gdi::RasterSource pixels{from.get(),
                             spread(from_area.left, from_area.right - from_area.left, area.right - area.left, mirror_x),
                             spread(from_area.top, from_area.bottom - from_area.top, area.bottom - area.top, mirror_y)};
    gdi::raster(*to, area, rop, &pixels);
    return TRUE;
}

QAPI BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                 int sourceY, DWORD rop)
{
    // Giving the same signed size to both sides means no mirroring and no scaling, only normalized
    // corners. It also keeps negative sizes away from the vector sizes below.
    if (width < 0 || height < 0)
        return StretchBlt(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop);
    gdi::GdiLock lock = gdi::lock_gdi();
    auto to = gdi::find_dc(dest);
    if (!to) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    RECT area = to->to_target(RECT{x, y, x + width, y + height});
    if (!gdi::rop_uses_source(rop)) {
        gdi::raster(*to, area, rop, nullptr);
        return TRUE;
    }
    auto from = gdi::find_dc(source);
    if (!from) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!extent_ok(width, height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The source corner is converted once and the tables count on from it: an origin.x of 5 and a
    // width of 3 give columns 5, 6, 7.
    POINT origin = from->to_target(sourceX, sourceY);
    gdi::RasterSource pixels{from.get(), std::vector<int>(size_t(width)), std::vector<int>(size_t(height))};
    for (int i = 0; i < width; ++i)
        pixels.columns[size_t(i)] = origin.x + i;
    for (int i = 0; i < height; ++i)
        pixels.rows[size_t(i)] = origin.y + i;
    gdi::raster(*to, area, rop, &pixels);
    return TRUE;
}

QAPI BOOL InvertRect(HDC dc, const RECT* rect)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = gdi::find_dc(dc);
    if (!context || !rect) {
        SetLastError(context ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // DSTINVERT works on the destination alone, so no source is passed.
    gdi::raster(*context, context->to_target(*rect), DSTINVERT, nullptr);
    return TRUE;
}

QAPI COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = gdi::find_dc(dc);
    if (!context)
        return CLR_INVALID;
    POINT at = context->to_target(x, y);
    // The clip is tested with the converted point, as it is held in target coordinates. A pixel
    // outside it is left alone and reported as CLR_INVALID.
    if (!context->clip().contains(at.x, at.y))
        return CLR_INVALID;
    // The colour the device can show is both stored and returned, so the result may differ from
    // the colour asked for.
    COLORREF shown = context->device_color(color);
    gdi::PixelArea pixels(context->target(), RECT{at.x, at.y, at.x + 1, at.y + 1});
    if (!pixels.ok())
        return CLR_INVALID;
    pixels.at(at.x, at.y) = gdi::pixel_from_color(shown);
    // Noted only once the pixel is written; the earlier exits have drawn nothing.
    context->note_drawn(RECT{at.x, at.y, at.x + 1, at.y + 1});
    return shown;
}

QAPI COLORREF GetPixel(HDC dc, int x, int y)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    auto context = gdi::find_dc(dc);
    if (!context)
        return CLR_INVALID;
    POINT at = context->to_target(x, y);
    if (!context->clip().contains(at.x, at.y))
        return CLR_INVALID;
    gdi::PixelArea pixels(context->target(), RECT{at.x, at.y, at.x + 1, at.y + 1});
    // The alpha byte is dropped in the conversion, so a pixel never reads back as CLR_INVALID by
    // its value.
    return pixels.ok() ? gdi::color_from_pixel(pixels.at(at.x, at.y)) : CLR_INVALID;
}
