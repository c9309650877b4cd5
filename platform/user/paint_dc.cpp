// GetDC, GetWindowDC, ReleaseDC, BeginPaint and EndPaint.
#include "user/paint_dc.h"

#include "gdi/surface_dc.h"
#include "user/message_delivery.h"
#include "user/native_window.h"
#include "user/paint_regions.h"
#include "user/window_table.h"
#include "user/window_tree.h"

#include <unordered_map>

namespace user {

namespace {

// Keeps handles rather than pointers because a window may be destroyed while its DC is open;
// close_window_dc looks the top-level window up again.
struct OpenDc {
    HWND window = nullptr;     // null for the screen DC
    HWND top = nullptr;
    // The client area's origin even for a DC over the whole window, because the `painted`
    // rectangle of close_window_dc is in client coordinates.
    POINT client_origin {};    // in the top-level's coordinates
    // Set by BeginPaint, and makes ReleaseDC refuse the DC.
    bool from_paint = false;
};

// Maps each open DC to its record. It is used with the lock held and never destroyed, so it stays
// usable during static destruction.
std::unordered_map<HDC, OpenDc>& open_dcs()
{
    static auto* dcs = new std::unordered_map<HDC, OpenDc>;
    return *dcs;
}

// The screen DC draws into a scratch surface of the screen's size, good
// for measuring; what is drawn there is shown nowhere.
cairo_surface_t* screen_scratch()
{
    // Made on the first call with the screen size of that moment and shared by all screen DCs
    // afterwards.
    static cairo_surface_t* surface = [] {
        SIZE size = native::screen_size();
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
    }();
    return surface;
}

HDC open_screen_dc()
{
    WmLock lock = lock_wm();
    HDC dc = gdi::create_surface_dc(screen_scratch(), { 0, 0 }, nullptr);
    if (dc)
        open_dcs()[dc] = {};
    return dc;
}

HDC get_dc(HWND window, DcArea area)
{
    if (!window)
        return open_screen_dc();
    WmLock lock = lock_wm();
    Window* w = live_window(window);
    if (!w)
        return nullptr;
    if (w == desktop_window()) {
        // open_screen_dc takes the lock itself, so it is given up first.
        lock.unlock();
        return open_screen_dc();
    }
    return open_window_dc(w, area, nullptr);
}

} // namespace

HDC open_window_dc(Window* w, DcArea area, const cairo_region_t* within)
{
    Window* top = top_level_of(w);
    if (!top || !top->backing)
        return nullptr;
    bool client = area == DcArea::Client;
    // This region belongs to this function, which destroys it once the DC has been created.
    cairo_region_t* clip = paintable_region(w, client);
    POINT client_origin = origin_in_top(w, true);
    if (within) {
        // `within` is in client coordinates and the clip in those of the top-level window. A copy
        // is moved, since erase_now passes the window's own update region: with the client origin
        // at (8, 30), its point (0, 0) lands on (8, 30).
        cairo_region_t* limit = cairo_region_copy(within);
        cairo_region_translate(limit, client_origin.x, client_origin.y);
        cairo_region_intersect(clip, limit);
        cairo_region_destroy(limit);
    }
    HDC dc = gdi::create_surface_dc(top->backing, origin_in_top(w, client), clip);
    cairo_region_destroy(clip);
    if (dc)
        open_dcs()[dc] = { w->handle, top->handle, client_origin, false };
    return dc;
}

bool close_window_dc(HDC dc, const RECT* painted)
{
    WmLock lock = lock_wm();
    auto found = open_dcs().find(dc);
    if (found == open_dcs().end())
        return false;
    // Copied, because erasing the entry invalidates the iterator.
    OpenDc open = found->second;
    open_dcs().erase(found);
    // If the top-level window is gone there is nothing to damage, but the DC is still deleted
    // below.
    if (Window* top = window_from_handle(open.top)) {
        // Must be read before the DC is deleted.
        RECT drawn = gdi::dc_drawn_bounds(dc);
        if (painted) {
            RECT area = *painted;
            OffsetRect(&area, open.client_origin.x, open.client_origin.y);
            UnionRect(&drawn, &drawn, &area);
        }
        add_damage(top, drawn);
    }
    gdi::delete_surface_dc(dc);
    return true;
}

} // namespace user

using namespace user;

QAPI HDC GetDC(HWND window)
{
    return get_dc(window, DcArea::Client);
}

QAPI HDC GetWindowDC(HWND window)
{
    return get_dc(window, DcArea::Window);
}

// Only the DC decides what is released; the `window` argument is not consulted.
QAPI int ReleaseDC(HWND window, HDC dc)
{
    {
        WmLock lock = lock_wm();
        auto found = open_dcs().find(dc);
        // A DC of BeginPaint is EndPaint's to end.
        if (found == open_dcs().end() || found->second.from_paint)
            return 0;
    }
    return close_window_dc(dc, nullptr) ? 1 : 0;
}

QAPI HDC BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    *paint = {};
    bool frame;
    {
        WmLock lock = lock_wm();
        Window* w = live_window(window);
        if (!w)
            return nullptr;
        frame = w->frame_pending && IsWindowVisible(window);
        // Cleared before WM_NCPAINT is delivered, so a frame request made by the handler survives.
        w->frame_pending = false;
    }
    if (frame)
        deliver_sent(window, WM_NCPAINT, 1, 0, true);

    HDC dc;
    bool erase;
    RECT area {};
    {
        WmLock lock = lock_wm();
        // Looked up again, as the WM_NCPAINT handler may have destroyed the window.
        Window* w = live_window(window);
        if (!w)
            return nullptr;
        // A copy, because validate_window below destroys the original. Without an update region an
        // empty one stands in, which clips away all drawing.
        cairo_region_t* update = w->update ? cairo_region_copy(w->update) : cairo_region_create();
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(update, &extents);
        area = { extents.x, extents.y, extents.x + extents.width, extents.y + extents.height };
        // Has to be read before validate_window, which clears it.
        erase = w->erase_pending;
        // Validating before the caller draws means that an invalidation made during painting
        // starts a new region and is not lost at EndPaint.
        validate_window(w, nullptr);
        dc = open_window_dc(w, DcArea::Client, update);
        cairo_region_destroy(update);
        if (!dc) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // open_window_dc records the DC with this flag false, so it is set afterwards.
        open_dcs()[dc].from_paint = true;
    }
    paint->hdc = dc;
    paint->rcPaint = area;
    // A handler that returns zero did not erase, so fErase becomes true and the job is left to the
    // caller.
    if (erase)
        paint->fErase = !SendMessageA(window, WM_ERASEBKGND, WPARAM(dc), 0);
    // The background is part of what changed, whoever filled it.
    paint->fRestore = erase;
    return dc;
}

// fRestore carries over from BeginPaint whether an erase was due. If so, all of rcPaint becomes
// damage, not just what the DC recorded as drawn.
QAPI BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    close_window_dc(paint->hdc, paint->fRestore ? &paint->rcPaint : nullptr);
    return TRUE;
}
