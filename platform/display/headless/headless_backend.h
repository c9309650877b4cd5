// A screen in memory: the windows the window system shows, their pixels as
// last presented, a pointer, a keyboard with the US layout and a clipboard.
// Tests drive it with injected input, which reaches the input sink exactly
// as a real display's events would, and read back the composed screen.
#pragma once

#include "display/display.h"
#include "display/input_sink.h"
#include "display/headless/us_layout.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace display {

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(int width, int height);
    ~HeadlessBackend() override;

    const char* name() const override { return "headless"; }
    SIZE screen_size() const override;
    SIZE dpi() const override { return SIZE { 96, 96 }; }

    NativeWindow create_window(const TopLevelInfo& info) override;
    void destroy_window(NativeWindow window) override;
    void set_rect(NativeWindow window, const RECT& rect) override;
    void set_visible(NativeWindow window, bool visible) override;
    void set_title(NativeWindow window, const char* title) override;
    void set_accepts_files(NativeWindow window, bool accepts) override;
    void restack(const std::vector<NativeWindow>& top_to_bottom) override;

    cairo_surface_t* create_backing(NativeWindow window, int width, int height) override;
    void present(NativeWindow window, cairo_surface_t* backing, const RECT& area) override;

    void set_cursor(cairo_surface_t* image, POINT hotspot) override;
    POINT pointer_position() const override;
    void warp_pointer(POINT screen) override;
    void grab_pointer(NativeWindow window) override;
    void ungrab_pointer() override;

    void set_focus(NativeWindow window) override;

    std::string key_text(UINT virtual_key, UINT scan_code, bool shift, bool caps_lock,
                         bool control, bool alt) const override;

    void set_clipboard_text(const std::string& text) override;
    std::string clipboard_text() override;

    void flush() override {}

    // The screen's size changes; the window system hears of it.
    void set_screen_size(SIZE size);

    // Injected input. Each event carries the time of the input clock.
    void move_pointer(POINT screen);
    void press_button(Button button, bool down);
    void press_key(UINT virtual_key, bool down, headless::KeyBlock block = headless::KeyBlock::Own);
    void drop_files(POINT screen, const std::vector<std::string>& paths);
    void request_close(NativeWindow window);
    // Moves the input clock on without waiting.
    void advance_time(DWORD milliseconds);
    DWORD now() const;

    // The screen as shown: the desktop colour under the visible windows in
    // their stacking order. The caller releases its reference.
    cairo_surface_t* compose() const;
    COLORREF pixel(int x, int y) const;
    bool save_png(const char* path) const;

    // What tests may ask about the display's own view of the windows.
    NativeWindow grabbed_window() const;
    NativeWindow focused_window() const;
    bool accepts_files(NativeWindow window) const;

private:
    struct Surface {
        TopLevelInfo info;
        bool visible = false;
        cairo_surface_t* backing = nullptr;  // referenced
        cairo_surface_t* shown = nullptr;    // the pixels last presented
    };

    Surface* find(NativeWindow window);
    const Surface* find(NativeWindow window) const;
    static void release(Surface& surface);

    mutable std::mutex m_mutex;
    SIZE m_size;
    std::map<NativeWindow, Surface> m_windows;
    std::vector<NativeWindow> m_stack;  // topmost first
    NativeWindow m_next_window = 1;
    POINT m_pointer { 0, 0 };
    NativeWindow m_grab = 0;
    NativeWindow m_focus = 0;
    cairo_surface_t* m_cursor = nullptr;
    POINT m_hotspot { 0, 0 };
    std::set<UINT> m_keys_down;
    std::string m_clipboard;
    DWORD m_time_offset = 0;
    mutable cairo_surface_t* m_composed = nullptr;
    mutable COLORREF m_composed_desktop = 0;
    mutable bool m_dirty = true;
};

// The headless screen in use, or null when the display is another one.
HeadlessBackend* headless_backend();

} // namespace display
