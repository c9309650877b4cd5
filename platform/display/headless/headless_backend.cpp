/*
 * Keeps the windows' last presented pixels and flattens them into one picture on request. Window
 * calls change the window map, the stacking list and the per-window Surface, and those that alter
 * the picture set m_dirty; compose() repaints when that flag or the desktop colour calls for it,
 * and pixel() and save_png() read its result. Injected input updates the pointer or the held keys
 * first and then goes to the input sink. One non-recursive mutex guards the state, so code holding
 * it may call find() but not the public methods that lock, and the sink is called only after it is
 * released.
 */
#include "display/headless/headless_backend.h"
#include "display/headless/us_layout.h"

#include <algorithm>

namespace display {

HeadlessBackend::HeadlessBackend(int width, int height)
    : m_size { width, height }
{
}

HeadlessBackend::~HeadlessBackend()
{
    for (auto& [id, surface] : m_windows)
        release(surface);
    if (m_cursor)
        cairo_surface_destroy(m_cursor);
    if (m_composed)
        cairo_surface_destroy(m_composed);
}

// Drops only the backend's own references, so a backing the window system still holds lives on.
// The pointers are cleared so that a second call does nothing.
void HeadlessBackend::release(Surface& surface)
{
    if (surface.backing)
        cairo_surface_destroy(surface.backing);
    if (surface.shown)
        cairo_surface_destroy(surface.shown);
    surface.backing = nullptr;
    surface.shown = nullptr;
}

// Takes no lock: the caller must hold m_mutex and keep it while using the result. Map nodes do not
// move, so the pointer stays good until that window is erased.
HeadlessBackend::Surface* HeadlessBackend::find(NativeWindow window)
{
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : &it->second;
}

const HeadlessBackend::Surface* HeadlessBackend::find(NativeWindow window) const
{
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : &it->second;
}

SIZE HeadlessBackend::screen_size() const
{
    std::lock_guard lock(m_mutex);
    return m_size;
}

void HeadlessBackend::set_screen_size(SIZE size)
{
    {
        std::lock_guard lock(m_mutex);
        // An unchanged size returns here, so the sink hears only of real changes.
        if (size.cx == m_size.cx && size.cy == m_size.cy)
            return;
        m_size = size;
        m_dirty = true;
    }
    // Called outside the lock, because a sink that asks for screen_size() in response would
    // otherwise deadlock on m_mutex.
    if (InputSink* sink = input_sink())
        sink->screen_changed(size);
}

NativeWindow HeadlessBackend::create_window(const TopLevelInfo& info)
{
    std::lock_guard lock(m_mutex);
    // Ids start at 1 and are not reused while counting up, which leaves 0 free to mean no window
    // in m_grab and m_focus. The new surface is invisible and has no pixels, so the composed
    // picture is still valid.
    NativeWindow id = m_next_window++;
    Surface& surface = m_windows[id];
    surface.info = info;
    // A new window lies above the others until the window system says
    // otherwise.
    m_stack.insert(m_stack.begin(), id);
    return id;
}

void HeadlessBackend::destroy_window(NativeWindow window)
{
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    release(it->second);
    m_windows.erase(it);
    // The stack must lose the id along with the map: restack() carries over whatever m_stack still
    // lists.
    std::erase(m_stack, window);
    m_dirty = true;
    if (m_grab == window)
        m_grab = 0;
    if (m_focus == window)
        m_focus = 0;
}

void HeadlessBackend::set_rect(NativeWindow window, const RECT& rect)
{
    std::lock_guard lock(m_mutex);
    if (Surface* surface = find(window)) {
        surface->info.rect = rect;
        m_dirty = true;
    }
}

void HeadlessBackend::set_visible(NativeWindow window, bool visible)
{
    std::lock_guard lock(m_mutex);
    if (Surface* surface = find(window)) {
        surface->visible = visible;
        m_dirty = true;
    }
}

void HeadlessBackend::set_title(NativeWindow window, const char* title)
{
    std::lock_guard lock(m_mutex);
    if (Surface* surface = find(window))
        surface->info.title = title ? title : "";
}

void HeadlessBackend::set_accepts_files(NativeWindow window, bool accepts)
{
    std::lock_guard lock(m_mutex);
    if (Surface* surface = find(window))
        surface->info.accepts_files = accepts;
}

bool HeadlessBackend::accepts_files(NativeWindow window) const
{
    std::lock_guard lock(m_mutex);
    const Surface* surface = find(window);
    return surface && surface->info.accepts_files;
}

// Builds the new order from the named windows first, skipping unknown ids and repeats. With
// m_stack {3, 2, 1}, a request of {1, 9, 1} gives {1, 3, 2}.
void HeadlessBackend::restack(const std::vector<NativeWindow>& top_to_bottom)
{
    std::lock_guard lock(m_mutex);
    std::vector<NativeWindow> order;
    order.reserve(m_windows.size());
    for (NativeWindow window : top_to_bottom) {
        if (m_windows.count(window) && std::find(order.begin(), order.end(), window) == order.end())
            order.push_back(window);
    }
    // Windows the order leaves out keep their place below the ones it names.
    for (NativeWindow window : m_stack) {
        if (std::find(order.begin(), order.end(), window) == order.end())
            order.push_back(window);
    }
    m_stack = std::move(order);
    m_dirty = true;
}

cairo_surface_t* HeadlessBackend::create_backing(NativeWindow window, int width, int height)
{
    cairo_surface_t* backing = Backend::create_backing(window, width, height);
    std::lock_guard lock(m_mutex);
    if (Surface* surface = find(window)) {
        if (surface->backing)
            cairo_surface_destroy(surface->backing);
        // Two references exist from here on: this one for the backend and the one returned to the
        // caller. For an unknown window only the caller's exists.
        surface->backing = cairo_surface_reference(backing);
    }
    return backing;
}

// Copies the changed area into the backend's own `shown` surface, so later drawing on the backing
// stays off the screen until it is presented too.
void HeadlessBackend::present(NativeWindow window, cairo_surface_t* backing, const RECT& area)
{
    if (!backing || cairo_surface_status(backing) != CAIRO_STATUS_SUCCESS)
        return;
    // Cairo may hold drawing back; flushing finishes it before the pixels are read.
    cairo_surface_flush(backing);
    std::lock_guard lock(m_mutex);
    Surface* surface = find(window);
    if (!surface)
        return;
    // The backing may differ from the one create_backing() recorded; the backend then swaps its
    // reference to the new one.
    if (surface->backing != backing) {
        if (surface->backing)
            cairo_surface_destroy(surface->backing);
        surface->backing = cairo_surface_reference(backing);
    }
    int width = cairo_image_surface_get_width(backing);
    int height = cairo_image_surface_get_height(backing);
    bool whole = false;
    // A first present or a changed size needs a fresh copy. That surface starts out transparent,
    // so the whole backing is copied whatever `area` says, or the rest of the window would stay
    // empty.
    if (!surface->shown || cairo_image_surface_get_width(surface->shown) != width
        || cairo_image_surface_get_height(surface->shown) != height) {
        if (surface->shown)
            cairo_surface_destroy(surface->shown);
        surface->shown = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        whole = true;
    }
    cairo_t* cr = cairo_create(surface->shown);
    // SOURCE replaces the old pixels, alpha included; the default operator would blend translucent
    // pixels over what was shown before.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, backing, 0, 0);
    if (whole)
        cairo_rectangle(cr, 0, 0, width, height);
    else
        cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_fill(cr);
    cairo_destroy(cr);
    m_dirty = true;
}

void HeadlessBackend::set_cursor(cairo_surface_t* image, POINT hotspot)
{
    std::lock_guard lock(m_mutex);
    if (m_cursor)
        cairo_surface_destroy(m_cursor);
    m_cursor = image ? cairo_surface_reference(image) : nullptr;
    m_hotspot = hotspot;
}

POINT HeadlessBackend::pointer_position() const
{
    std::lock_guard lock(m_mutex);
    return m_pointer;
}

void HeadlessBackend::warp_pointer(POINT screen)
{
    // A warp counts as movement, so the sink gets pointer_moved just as for injected input.
    move_pointer(screen);
}

void HeadlessBackend::grab_pointer(NativeWindow window)
{
    std::lock_guard lock(m_mutex);
    // Only recorded for grabbed_window(); injected events carry screen positions and are not
    // routed by it here.
    m_grab = window;
}

void HeadlessBackend::ungrab_pointer()
{
    std::lock_guard lock(m_mutex);
    m_grab = 0;
}

NativeWindow HeadlessBackend::grabbed_window() const
{
    std::lock_guard lock(m_mutex);
    return m_grab;
}

void HeadlessBackend::set_focus(NativeWindow window)
{
    std::lock_guard lock(m_mutex);
    m_focus = window;
}

NativeWindow HeadlessBackend::focused_window() const
{
    std::lock_guard lock(m_mutex);
    return m_focus;
}

std::string HeadlessBackend::key_text(UINT virtual_key, UINT, bool shift, bool caps_lock,
                                      bool control, bool alt) const
{
    return headless::us_key_text(virtual_key, shift, caps_lock, control, alt);
}

void HeadlessBackend::set_clipboard_text(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_clipboard = text;
}

std::string HeadlessBackend::clipboard_text()
{
    std::lock_guard lock(m_mutex);
    return m_clipboard;
}

DWORD HeadlessBackend::now() const
{
    std::lock_guard lock(m_mutex);
    // DWORD arithmetic wraps modulo 2^32, as the tick count itself does, so times should be
    // compared by difference.
    return GetTickCount() + m_time_offset;
}

void HeadlessBackend::advance_time(DWORD milliseconds)
{
    std::lock_guard lock(m_mutex);
    m_time_offset += milliseconds;
}

void HeadlessBackend::move_pointer(POINT screen)
{
    {
        std::lock_guard lock(m_mutex);
        m_pointer = screen;
    }
    // now() locks m_mutex itself, so the block above must have ended before this call.
    if (InputSink* sink = input_sink())
        sink->pointer_moved(screen, now());
}

void HeadlessBackend::press_button(Button button, bool down)
{
    POINT at = pointer_position();
    if (InputSink* sink = input_sink())
        sink->pointer_button(button, down, at, now());
}

void HeadlessBackend::press_key(UINT virtual_key, bool down, headless::KeyBlock block)
{
    bool repeat = false;
    {
        std::lock_guard lock(m_mutex);
        // insert() reports false when the key is already held, which makes the press a repeat.
        // Down, down, up, down gives repeat false, true, false, false; a release is never a
        // repeat.
        if (down)
            repeat = !m_keys_down.insert(virtual_key).second;
        else
            m_keys_down.erase(virtual_key);
    }
    if (InputSink* sink = input_sink())
        sink->key(virtual_key, headless::us_scan_code(virtual_key),
                  headless::us_key_kind(virtual_key, block), down, repeat, now());
}

void HeadlessBackend::drop_files(POINT screen, const std::vector<std::string>& paths)
{
    if (InputSink* sink = input_sink())
        sink->files_dropped(screen, paths);
}

void HeadlessBackend::request_close(NativeWindow window)
{
    if (InputSink* sink = input_sink())
        sink->close_requested(window);
}

// Returns a cached picture with an extra reference for the caller. A repaint makes a new surface
// instead of drawing into the old one, so a picture a caller still holds does not change under it.
cairo_surface_t* HeadlessBackend::compose() const
{
    COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
    std::lock_guard lock(m_mutex);
    // The desktop colour is compared separately because a system colour change does not set
    // m_dirty.
    if (m_composed && !m_dirty && desktop == m_composed_desktop)
        return cairo_surface_reference(m_composed);
    if (m_composed)
        cairo_surface_destroy(m_composed);
    // Clamped to at least 1 by 1, since a negative size would give a cairo error surface.
    m_composed = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max<LONG>(m_size.cx, 1),
                                            std::max<LONG>(m_size.cy, 1));
    m_composed_desktop = desktop;
    m_dirty = false;
    cairo_t* cr = cairo_create(m_composed);
    cairo_set_source_rgb(cr, GetRValue(desktop) / 255.0, GetGValue(desktop) / 255.0,
                         GetBValue(desktop) / 255.0);
    cairo_paint(cr);
    // m_stack is topmost first, so walking it backwards paints the lowest window first and lets
    // higher ones cover it.
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
        const Surface* surface = find(*it);
        if (!surface || !surface->visible || !surface->shown)
            continue;
        const RECT& rect = surface->info.rect;
        cairo_save(cr);
        // The window's rect bounds the painting: pixels beyond it are cut off, and where `shown`
        // is smaller than the rect, what lies below remains visible.
        cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        cairo_clip(cr);
        cairo_set_source_surface(cr, surface->shown, rect.left, rect.top);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(m_composed);
    return cairo_surface_reference(m_composed);
}

// Points off the screen give 0xFFFFFFFF, which no RGB() value can equal because its top byte is
// zero.
COLORREF HeadlessBackend::pixel(int x, int y) const
{
    SIZE size = screen_size();
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy)
        return 0xFFFFFFFF;
    cairo_surface_t* screen = compose();
    const unsigned char* data = cairo_image_surface_get_data(screen);
    int stride = cairo_image_surface_get_stride(screen);
    // Each RGB24 pixel is a 32-bit word with red in bits 16 to 23. With a stride of 4096, x 3 and
    // y 2 lie at byte 2 * 4096 + 3 * 4 = 8204.
    uint32_t value = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    cairo_surface_destroy(screen);
    // COLORREF keeps red in the low byte, so the channels swap ends: 0x00102030 becomes
    // 0x00302010.
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

bool HeadlessBackend::save_png(const char* path) const
{
    if (!path)
        return false;
    cairo_surface_t* screen = compose();
    bool saved = cairo_surface_write_to_png(screen, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(screen);
    return saved;
}

HeadlessBackend* headless_backend()
{
    // backend() chooses a display if none is chosen yet, so even this query can settle the choice.
    return dynamic_cast<HeadlessBackend*>(&backend());
}

} // namespace display
