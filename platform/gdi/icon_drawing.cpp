/*
 * Draws an icon or cursor onto a device context, whole or as one of its two classic halves.
 * DrawIcon is DrawIconEx with default sizes; DrawIconEx checks the handles and flags, settles the
 * size, fills the optional background and then calls draw. That order matters, because draw scales
 * by the ratio of this size to the image's and lays the image over what the background fill left.
 */
#include "gdi/icon.h"
#include "gdi/surface_dc.h"

namespace {

enum class Part { Whole, ImageOnly, MaskOnly };

void draw(cairo_t* cr, int x, int y, int width, int height, const gdi::IconImage& image, Part part)
{
    int image_width = cairo_image_surface_get_width(image.surface);
    int image_height = cairo_image_surface_get_height(image.surface);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    // What the classic masks leave where the image is transparent: the
    // image alone is copied onto black, the mask alone is white there.
    if (part != Part::Whole) {
        double shade = part == Part::MaskOnly ? 1.0 : 0.0;
        cairo_set_source_rgb(cr, shade, shade, shade);
        cairo_paint(cr);
    }
    cairo_translate(cr, x, y);
    cairo_scale(cr, double(width) / image_width, double(height) / image_height);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.surface);
    bool same_size = width == image_width && height == image_height;
    cairo_pattern_set_filter(pattern, same_size ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    // Padding repeats the edge pixels where the smoothing filter samples past the image; without
    // it the border of a scaled icon would blend with transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, image_width, image_height);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (part == Part::MaskOnly) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        // The image serves only as an alpha mask here: full alpha turns the white to black, half
        // alpha leaves a mid grey.
        cairo_mask(cr, pattern);
    } else {
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
    }
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

} // namespace

QAPI BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                     HBRUSH background, UINT flags)
{
    const gdi::IconImage* image = gdi::icon_image(icon);
    if (!image) {
        SetLastError(ERROR_INVALID_ICON_HANDLE);
        return FALSE;
    }
    cairo_t* cr = gdi::is_dc(dc) ? gdi::dc_cairo(dc) : nullptr;
    if (!cr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if ((flags & DI_NORMAL) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Width and height are resolved separately, so 0 by 48 keeps the 48 and takes only the width
    // from the system metric or the image.
    if (width == 0)
        width = flags & DI_DEFAULTSIZE ? GetSystemMetrics(image->is_cursor ? SM_CXCURSOR : SM_CXICON)
                                       : cairo_image_surface_get_width(image->surface);
    if (height == 0)
        height = flags & DI_DEFAULTSIZE ? GetSystemMetrics(image->is_cursor ? SM_CYCURSOR : SM_CYICON)
                                        : cairo_image_surface_get_height(image->surface);
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (background) {
        RECT area = {x, y, x + width, y + height};
        FillRect(dc, &area, background);
    }
    // Flags with neither bit set were refused above, so the last case means the mask bit alone.
    Part part = (flags & DI_NORMAL) == DI_NORMAL ? Part::Whole
                : flags & DI_IMAGE              ? Part::ImageOnly
                                                : Part::MaskOnly;
    draw(cr, x, y, width, height, *image, part);
    return TRUE;
}

QAPI BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
