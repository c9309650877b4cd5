// Between icons and bitmaps: GetIconInfo takes an icon apart into a colour
// image and a mask, CreateIconIndirect puts one together from them.
#include "gdi/icon.h"
#include "gdi/surface_dc.h"

#include <algorithm>
#include <cstdint>

namespace {

// The stride counts bytes and may exceed four times the width, so it is applied before the cast to
// 32-bit pixels.
uint32_t* row_of(cairo_surface_t* surface, int y)
{
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                       size_t(y) * size_t(cairo_image_surface_get_stride(surface)));
}

// White where the image is transparent, black elsewhere.
cairo_surface_t* mask_of(cairo_surface_t* image)
{
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(image);
    cairo_surface_flush(mask);
    for (int y = 0; y < height; ++y) {
        const uint32_t* in = row_of(image, y);
        uint32_t* out = row_of(mask, y);
        // Only an alpha of exactly 0 counts as transparent; an alpha of 1 already gives black.
        for (int x = 0; x < width; ++x)
            out[x] = (in[x] >> 24) == 0 ? 0xFFFFFFFFu : 0xFF000000u;
    }
    cairo_surface_mark_dirty(mask);
    return mask;
}

// Guards the direct pixel access in CreateIconIndirect: null, failed, non-image and empty surfaces
// are rejected, so the code after it can read size and data without asking again.
bool is_image(cairo_surface_t* surface)
{
    return surface && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_width(surface) > 0 && cairo_image_surface_get_height(surface) > 0;
}

bool has_transparency(cairo_surface_t* surface)
{
    // Only ARGB32 has a meaningful top byte; in RGB24 those bits are undefined and would be
    // mistaken for alpha.
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return false;
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = row_of(surface, y);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) != 0xFF)
                return true;
        }
    }
    return false;
}

// Makes the image transparent under the light pixels of the mask. Where the sizes differ, only the
// common top left area is touched.
void apply_mask(cairo_surface_t* image, cairo_surface_t* mask)
{
    // Scaling to the mask's own size amounts to a copy, but one in ARGB32, so row_of can read it
    // whatever format the mask has.
    cairo_surface_t* grey = gdi::scaled_surface(mask, cairo_image_surface_get_width(mask),
                                                cairo_image_surface_get_height(mask));
    int width = std::min(cairo_image_surface_get_width(image), cairo_image_surface_get_width(grey));
    int height = std::min(cairo_image_surface_get_height(image), cairo_image_surface_get_height(grey));
    for (int y = 0; y < height; ++y) {
        const uint32_t* bits = row_of(grey, y);
        uint32_t* out = row_of(image, y);
        for (int x = 0; x < width; ++x) {
            uint32_t p = bits[x];
            unsigned brightness = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            // The sum of the three channels is compared with 384: grey 0x808080 reaches it exactly
            // and is cleared, 0x7F7F7F sums to 381 and stays.
            if (brightness >= 3 * 128)
                out[x] = 0;
        }
    }
    cairo_surface_mark_dirty(image);
    cairo_surface_destroy(grey);
}

} // namespace

QAPI BOOL GetIconInfo(HICON icon, PICONINFO info)
{
    const gdi::IconImage* image = gdi::icon_image(icon);
    if (!image) {
        SetLastError(ERROR_INVALID_ICON_HANDLE);
        return FALSE;
    }
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int width = cairo_image_surface_get_width(image->surface);
    int height = cairo_image_surface_get_height(image->surface);
    info->fIcon = image->is_cursor ? FALSE : TRUE;
    // An icon reports its centre whatever hot spot is stored with it: 32 by 32 gives 16, 16.
    info->xHotspot = DWORD(image->is_cursor ? image->hot_spot.x : width / 2);
    info->yHotspot = DWORD(image->is_cursor ? image->hot_spot.y : height / 2);
    // The bitmap gets a copy, because the icon goes on owning its surface.
    info->hbmColor = gdi::bitmap_from_surface(gdi::scaled_surface(image->surface, width, height));
    info->hbmMask = gdi::bitmap_from_surface(mask_of(image->surface));
    return TRUE;
}

QAPI HICON CreateIconIndirect(PICONINFO info)
{
    cairo_surface_t* colour = info ? gdi::bitmap_surface(info->hbmColor) : nullptr;
    cairo_surface_t* mask = info ? gdi::bitmap_surface(info->hbmMask) : nullptr;
    // A null info leaves colour null and is refused here as well, which is why info can be read
    // without a check below. The mask is optional, the colour image is not.
    if (!is_image(colour) || (mask && !is_image(mask))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    cairo_surface_flush(colour);
    int width = cairo_image_surface_get_width(colour);
    int height = cairo_image_surface_get_height(colour);
    cairo_surface_t* image = gdi::scaled_surface(colour, width, height);
    // Alpha in the colour image wins over the mask: a single pixel below 0xFF is enough for the
    // mask to be ignored.
    if (!has_transparency(colour) && mask) {
        cairo_surface_flush(image);
        apply_mask(image, mask);
    }
    POINT hot_spot = info->fIcon ? POINT{width / 2, height / 2}
                                 : POINT{LONG(info->xHotspot), LONG(info->yHotspot)};
    return gdi::create_icon(image, hot_spot, !info->fIcon);
}
