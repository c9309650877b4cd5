/*
 * Makes icons, cursors and bitmaps from XPM resources. Each load looks up the XPM lines, parses
 * them and hands the cairo surface on to the GDI object made from it. Icons and cursors go through
 * a cache and are shared, while each bitmap load makes a new object. A missing resource and an
 * unusable image both give null, with different last errors.
 */
#include "user/resources.h"

#include "gdi/icon.h"
#include "gdi/surface_dc.h"
#include "gdi/xpm.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

// Loaded icons and cursors, by the image they were made from: loading a
// resource again gives the same shared handle.
class SharedIcons {
public:
    static SharedIcons& the()
    {
        static SharedIcons* icons = new SharedIcons;
        return *icons;
    }

    HICON load(HINSTANCE instance, LPCSTR name, UINT type)
    {
        auto* lines = static_cast<const char* const*>(find_resource(instance, type, name));
        if (!lines) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        // Held while the image is made as well, so two threads loading the same icon cannot both
        // miss the cache and create it twice.
        std::lock_guard lock(m_mutex);
        // Keyed by the data's address, so two names registered with the same lines share a handle.
        // The type keeps an icon and a cursor from the same lines apart.
        auto key = std::make_pair(static_cast<const void*>(lines), type);
        auto found = m_icons.find(key);
        if (found != m_icons.end())
            return found->second;
        HICON icon = type == RT_CURSOR_XPM ? make_cursor(lines) : make_icon(lines);
        if (!icon) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        // Only successes are remembered; an image that failed is parsed again at the next load.
        m_icons.emplace(key, icon);
        return icon;
    }

private:
    static HICON make_icon(const char* const* lines)
    {
        std::optional<gdi::XpmImage> image = gdi::read_xpm(lines);
        if (!image)
            return nullptr;
        int width = GetSystemMetrics(SM_CXICON);
        int height = GetSystemMetrics(SM_CYICON);
        cairo_surface_t* surface = image->surface.get();
        // An image of the right size, 32 by 32, gives up its own surface. A 16 by 16 one is scaled
        // into a new surface, and the original stays owned by image.
        cairo_surface_t* sized = cairo_image_surface_get_width(surface) == width &&
                                         cairo_image_surface_get_height(surface) == height
                                     ? image->surface.release()
                                     : gdi::scaled_surface(surface, width, height);
        return gdi::create_icon(sized, POINT{width / 2, height / 2}, false, gdi::IconSharing::Shared);
    }

    static HICON make_cursor(const char* const* lines)
    {
        std::optional<gdi::XpmImage> image = gdi::read_xpm(lines);
        if (!image)
            return nullptr;
        // A cursor keeps the size it was drawn at, unlike an icon. Without a hot spot in the XPM,
        // the top left corner serves.
        POINT hot_spot = image->hot_spot ? POINT{image->hot_spot->x, image->hot_spot->y} : POINT{0, 0};
        return gdi::create_icon(image->surface.release(), hot_spot, true, gdi::IconSharing::Shared);
    }

    std::mutex m_mutex;
    std::map<std::pair<const void*, UINT>, HICON> m_icons;
};

} // namespace

QAPI HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    // The platform's Windows logo is its application icon here.
    if (!instance && name == IDI_WINLOGO)
        name = IDI_APPLICATION;
    return SharedIcons::the().load(instance, name, RT_ICON_XPM);
}

QAPI HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    return SharedIcons::the().load(instance, name, RT_CURSOR_XPM);
}

QAPI HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    auto* lines = static_cast<const char* const*>(find_resource(instance, RT_BITMAP_XPM, name));
    if (!lines) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::optional<gdi::XpmImage> image = gdi::read_xpm(lines);
    if (!image) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return gdi::bitmap_from_surface(image->surface.release());
}
