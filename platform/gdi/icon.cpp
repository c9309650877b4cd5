/*
 * Keeps icons and cursors in one table of handles, each as an ARGB32 image surface with its hot
 * spot. create_icon() takes over a surface and gives a handle, icon_image() looks the image up,
 * and destroy_icon() frees it unless it is shared. The exported calls wrap these and set the last
 * error for an unknown handle. The table has a mutex of its own, apart from the GDI lock.
 */
#include "gdi/icon.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace gdi {
namespace {

// Owns one reference to the surface; copying is ruled out so that it is released just once.
struct Icon {
    Icon(IconImage image_, IconSharing sharing_)
        : image(image_)
        , sharing(sharing_)
    {
    }
    ~Icon() { cairo_surface_destroy(image.surface); }
    Icon(const Icon&) = delete;
    Icon& operator=(const Icon&) = delete;

    IconImage image;
    IconSharing sharing;
};

class IconTable {
public:
    static IconTable& the()
    {
        // Never destroyed: icons may still be drawn while the process exits.
        static IconTable* table = new IconTable;
        return *table;
    }

    // Values rise by 4 and are not reused, so the handle of a destroyed icon does not come to name
    // a newer one.
    HICON add(std::unique_ptr<Icon> icon)
    {
        std::lock_guard lock(m_mutex);
        uintptr_t value = m_next_value;
        m_next_value += 4;
        m_icons.emplace(value, std::move(icon));
        return reinterpret_cast<HICON>(value);
    }

    // The mutex covers only the lookup. The pointer survives later additions, since the map holds
    // the icon by pointer, but ends when the icon is destroyed.
    Icon* find(HICON handle) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_icons.find(reinterpret_cast<uintptr_t>(handle));
        return it == m_icons.end() ? nullptr : it->second.get();
    }

    bool destroy(HICON handle)
    {
        // Declared before the lock and so destroyed after it: the surface is released once the
        // mutex is free again.
        std::unique_ptr<Icon> doomed;
        std::lock_guard lock(m_mutex);
        auto it = m_icons.find(reinterpret_cast<uintptr_t>(handle));
        if (it == m_icons.end())
            return false;
        // Destroying a shared icon reports success but leaves it in the table, and its handle
        // stays valid.
        if (it->second->sharing == IconSharing::Shared)
            return true;
        doomed = std::move(it->second);
        m_icons.erase(it);
        return true;
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<uintptr_t, std::unique_ptr<Icon>> m_icons;
    // Apart from the values 0 and 1, which ExtractIconA gives as results,
    // and from the other tables' handles.
    uintptr_t m_next_value = 0x7C0000;
};

// At equal size scaled_surface() takes its nearest-pixel path, so the pixels are copied unchanged.
cairo_surface_t* copy_surface(cairo_surface_t* surface)
{
    return scaled_surface(surface, cairo_image_surface_get_width(surface),
                          cairo_image_surface_get_height(surface));
}

} // namespace

// Takes over the caller's reference to the surface even on failure: a surface of the wrong type or
// format is released here, so the caller must not release it again.
HICON create_icon(cairo_surface_t* surface, POINT hot_spot, bool is_cursor, IconSharing sharing)
{
    if (!surface)
        return nullptr;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto icon = std::make_unique<Icon>(IconImage{surface, hot_spot, is_cursor}, sharing);
    return IconTable::the().add(std::move(icon));
}

// The result points into the table's entry and must not be used after destroy_icon() has freed
// that icon.
const IconImage* icon_image(HICON icon)
{
    Icon* found = IconTable::the().find(icon);
    return found ? &found->image : nullptr;
}

bool destroy_icon(HICON icon)
{
    return IconTable::the().destroy(icon);
}

// The caller owns the result. An empty source leaves it fully transparent and returns before the
// divisions by its size.
cairo_surface_t* scaled_surface(cairo_surface_t* surface, int width, int height)
{
    cairo_surface_t* result = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    int source_width = cairo_image_surface_get_width(surface);
    int source_height = cairo_image_surface_get_height(surface);
    if (source_width <= 0 || source_height <= 0)
        return result;
    cairo_t* cr = cairo_create(result);
    // Set before the source, so that the source is placed in its own pixel units and stretched to
    // fill the result.
    cairo_scale(cr, double(width) / source_width, double(height) / source_height);
    cairo_set_source_surface(cr, surface, 0, 0);
    // Small images grow by whole pixels and stay crisp; everything else is
    // filtered, which also averages a large image down.
    bool whole_multiple = width >= source_width && height >= source_height &&
                          width % source_width == 0 && height % source_height == 0;
    cairo_pattern_t* source = cairo_get_source(cr);
    // From 16 to 32 pixels each pixel becomes a 2 by 2 block; 16 to 40 and 32 to 16 are filtered.
    cairo_pattern_set_filter(source, whole_multiple ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    // Without padding the filter would fade the image's border pixels.
    cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
    // Copies colour and alpha as they are instead of blending them over the result.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(result);
    return result;
}

} // namespace gdi

QAPI BOOL DestroyIcon(HICON icon)
{
    if (!gdi::destroy_icon(icon)) {
        SetLastError(ERROR_INVALID_ICON_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// Cursors live in the same table as icons, so only the error code differs from DestroyIcon.
QAPI BOOL DestroyCursor(HCURSOR cursor)
{
    if (!gdi::destroy_icon(cursor)) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    return TRUE;
}

QAPI HICON CopyIcon(HICON icon)
{
    const gdi::IconImage* image = gdi::icon_image(icon);
    if (!image) {
        SetLastError(ERROR_INVALID_ICON_HANDLE);
        return nullptr;
    }
    // The copy has its own surface, which create_icon() takes over, so it outlives the original
    // icon.
    return gdi::create_icon(gdi::copy_surface(image->surface), image->hot_spot, image->is_cursor);
}
