/*
 * Creates bitmaps as cairo image surfaces and registers them in the object table, which hands out
 * their handles. Handles come either from a finished cairo surface or from a size with optional
 * caller bits; in the second case make_bitmap checks the size and allocates the pixels. Table
 * access happens under the GDI lock, while pixels are filled before the bitmap has a handle.
 */
#include "gdi/bitmap.h"

#include "gdi/device_context.h"
#include "gdi/region.h"
#include "gdi/surface_dc.h"

#include <cstring>

namespace gdi {

namespace {

// Beyond this many pixels a bitmap is refused rather than risking the
// memory of the whole session.
constexpr long long kMaxPixels = 1LL << 28;

// An ARGB32 copy of a surface of another format.
cairo_surface_t* as_argb32(cairo_surface_t* surface)
{
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface, 0, 0);
    // SOURCE replaces the target pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

} // namespace

Bitmap::Bitmap(cairo_surface_t* surface, bool monochrome)
    : GdiObject(ObjectKind::Bitmap), m_surface(surface), m_monochrome(monochrome)
{
}

Bitmap::~Bitmap() { cairo_surface_destroy(m_surface); }

int Bitmap::width() const { return cairo_image_surface_get_width(m_surface); }

int Bitmap::height() const { return cairo_image_surface_get_height(m_surface); }

std::shared_ptr<Bitmap> make_bitmap(int width, int height, bool monochrome)
{
    // Widening before the multiplication keeps large sizes from overflowing int: 65536 by 65536 is
    // 2^32 and is refused, while 16384 by 16384 is exactly 2^28 and passes.
    if (width <= 0 || height <= 0 || (long long)width * height > kMaxPixels)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // New image surfaces are zeroed: black, as a new bitmap is.
    return std::make_shared<Bitmap>(surface, monochrome);
}

// Takes ownership of the surface on every path: a failed or non-image surface is destroyed here, a
// converted one is replaced by its copy, and otherwise the Bitmap keeps it. Null gives null.
HBITMAP bitmap_from_surface(cairo_surface_t* surface)
{
    if (!surface)
        return nullptr;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        cairo_surface_t* copy = as_argb32(surface);
        cairo_surface_destroy(surface);
        surface = copy;
    }
    GdiLock lock = lock_gdi();
    return HBITMAP(ObjectTable::the().add(std::make_shared<Bitmap>(surface, false)));
}

// The pointer is borrowed: no cairo reference is added, so it is good only while the bitmap lives.
// The flush finishes pending drawing before the caller touches the pixels.
cairo_surface_t* bitmap_surface(HBITMAP handle)
{
    GdiLock lock = lock_gdi();
    auto bitmap = ObjectTable::the().find_as<Bitmap>(handle, ObjectKind::Bitmap);
    if (!bitmap)
        return nullptr;
    cairo_surface_flush(bitmap->surface());
    return bitmap->surface();
}

} // namespace gdi

namespace {

// The leftmost pixel is the top bit of its byte. For x = 10 this reads row[1] and shifts by 5. A
// set bit is white, a clear one black.
uint32_t pixel_of_mono_row(const BYTE* row, int x)
{
    return (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
}

void fill_from_bits(gdi::Bitmap& bitmap, UINT bits_per_pixel, const BYTE* bits)
{
    cairo_surface_t* surface = bitmap.surface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int width = bitmap.width();
    int height = bitmap.height();
    // Rows of the caller's bits are padded to whole 16-bit words.
    int row_bytes = ((width * int(bits_per_pixel) + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
        // At 1 bit, a width of 17 gives (17 + 15) / 16 * 2 = 4 bytes a row; at 32 bits, a width of
        // 3 gives 12. The surface has its own stride, so the two row offsets are computed
        // separately.
        const BYTE* source = bits + size_t(y) * size_t(row_bytes);
        auto* target = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            if (bits_per_pixel == 1) {
                target[x] = pixel_of_mono_row(source, x);
            } else {
                uint32_t value;
                // Copied bytewise because the caller's bits need not be aligned for a uint32_t.
                std::memcpy(&value, source + size_t(x) * 4, 4);
                target[x] = 0xFF000000u | (value & 0x00FFFFFFu);
            }
        }
    }
    // Cairo must be told of pixels written behind its back, or it may go on using cached contents.
    cairo_surface_mark_dirty(surface);
}

} // namespace

QAPI HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = gdi::make_bitmap(width, height, bitsPerPixel == 1);
    if (!bitmap) {
        // make_bitmap gives only null, so the size is looked at again to tell a bad argument from
        // one too large or out of memory.
        SetLastError(width <= 0 || height <= 0 ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (bits)
        fill_from_bits(*bitmap, bitsPerPixel, static_cast<const BYTE*>(bits));
    gdi::GdiLock lock = gdi::lock_gdi();
    return HBITMAP(gdi::ObjectTable::the().add(bitmap));
}

QAPI HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    gdi::GdiLock lock = gdi::lock_gdi();
    // A zero extent is not an error here: it yields a 1 by 1 monochrome bitmap. Negative extents
    // go on to make_bitmap and fail.
    if (width == 0 || height == 0)
        return HBITMAP(gdi::ObjectTable::the().add(gdi::make_bitmap(1, 1, true)));
    bool monochrome = false;
    if (dc) {
        auto context = gdi::find_dc(dc);
        if (!context) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        // Without a DC the bitmap is a colour one; with one it follows the DC.
        monochrome = context->is_monochrome();
    }
    auto bitmap = gdi::make_bitmap(width, height, monochrome);
    if (!bitmap) {
        SetLastError(width <= 0 || height <= 0 ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return HBITMAP(gdi::ObjectTable::the().add(bitmap));
}
