/*
 * Mirrors top-level windows onto the display backend, each with a native window and a cairo
 * surface as its backing store. create makes both, the sync functions pass on later changes of the
 * window's fields, present shows part of the backing, and destroy releases everything. A map
 * remembers the kind last told for each native window, so that sync_kinds reports only
 * differences. Most calls do nothing for a window without a native counterpart.
 */
#include "user/native_window.h"

#include "display/display.h"
#include "user/window_tree.h"
#include "user/z_order.h"

#include <algorithm>
#include <unordered_map>

namespace user::native {

namespace {

display::WindowKind kind_of(const Window* w)
{
    // A transparent popup of its own at the bottom shows the desktop; what
    // else lies in that band stays just above it.
    if (z_order::in_bottom_band(w)) {
        if (!w->owner && (w->style & WS_POPUP) && (w->ex_style & WS_EX_TRANSPARENT))
            return display::WindowKind::Bottom;
        return display::WindowKind::Floater;
    }
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be present: a popup with
    // only a border is still a Popup. An unowned popup with a full caption ends up Normal.
    bool caption = (w->style & WS_CAPTION) == WS_CAPTION;
    if (w->owner && caption)
        return display::WindowKind::Dialog;
    if ((w->style & WS_POPUP) && !caption)
        return display::WindowKind::Popup;
    return display::WindowKind::Normal;
}

SIZE size_of(const RECT& r)
{
    // At least one pixel each way, so a window 0 by 20 gets a backing of 1 by 20.
    return { std::max<LONG>(r.right - r.left, 1), std::max<LONG>(r.bottom - r.top, 1) };
}

cairo_surface_t* make_backing(Window* top)
{
    SIZE size = size_of(top->window_rect);
    return display::backend().create_backing(top->native, size.cx, size.cy);
}

bool shown(const Window* top)
{
    return top->visible && !(top->style & WS_MINIMIZE);
}

// The kind the display last heard for each native window: a change of the
// stacking tells it only of the windows whose kind it changed.
std::unordered_map<display::NativeWindow, display::WindowKind>& kinds_sent()
{
    static std::unordered_map<display::NativeWindow, display::WindowKind> kinds;
    return kinds;
}

} // namespace

SIZE screen_size()
{
    return display::backend().screen_size();
}

void create(Window* top)
{
    display::TopLevelInfo info;
    info.handle = top->handle;
    info.kind = kind_of(top);
    info.rect = top->window_rect;
    info.title = top->text;
    info.class_name = top->window_class ? top->window_class->name : std::string();
    info.transient_for = top->owner ? top->owner->native : 0;
    info.accepts_files = top->accepts_files;
    // Must precede make_backing, which passes the native handle to the backend.
    top->native = display::backend().create_window(info);
    if (top->native)
        kinds_sent()[top->native] = info.kind;
    if (top->backing)
        cairo_surface_destroy(top->backing);
    top->backing = make_backing(top);
    restack();
}

void destroy(Window* top)
{
    if (top->native) {
        display::backend().destroy_window(top->native);
        // Without this, a later window given the same native handle would be compared with the old
        // one's kind.
        kinds_sent().erase(top->native);
    }
    top->native = 0;
    if (top->backing)
        cairo_surface_destroy(top->backing);
    top->backing = nullptr;
}

void sync_rect(Window* top)
{
    // A window still being created gets its backing store with its native window.
    if (!top->backing)
        return;
    if (top->native)
        display::backend().set_rect(top->native, top->window_rect);
    SIZE size = size_of(top->window_rect);
    // A mere move stops here and keeps the backing. The comparison uses the size raised to one
    // pixel, so an empty window does not get a new surface each time.
    if (cairo_image_surface_get_width(top->backing) == size.cx
        && cairo_image_surface_get_height(top->backing) == size.cy)
        return;
    cairo_surface_t* old = top->backing;
    top->backing = make_backing(top);
    cairo_t* cr = cairo_create(top->backing);
    // The old picture is kept at the top left corner. The SOURCE operator copies alpha as well
    // instead of blending, and leaves what lies beyond the old surface transparent.
    cairo_set_source_surface(cr, old, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(old);
}

void sync_visible(Window* top)
{
    if (top->native)
        display::backend().set_visible(top->native, shown(top));
}

void sync_title(Window* top)
{
    if (top->native)
        display::backend().set_title(top->native, top->text.c_str());
}

void sync_accepts_files(Window* top)
{
    if (top->native)
        display::backend().set_accepts_files(top->native, top->accepts_files);
}

// Sends the full list of native windows in the order of the desktop's children; those without a
// native window are left out.
void restack()
{
    std::vector<display::NativeWindow> order;
    for (Window* w : desktop_window()->children) {
        if (w->native)
            order.push_back(w->native);
    }
    display::backend().restack(order);
}

void sync_kinds()
{
    auto& sent = kinds_sent();
    for (Window* w : desktop_window()->children) {
        if (!w->native)
            continue;
        display::WindowKind kind = kind_of(w);
        auto it = sent.find(w->native);
        // A window missing from the map is told its kind as well.
        if (it != sent.end() && it->second == kind)
            continue;
        sent[w->native] = kind;
        display::backend().set_kind(w->native, kind);
    }
}

void present(Window* top, const RECT& area)
{
    if (top->native && top->backing)
        display::backend().present(top->native, top->backing, area);
}

void flush()
{
    display::backend().flush();
}

} // namespace user::native
