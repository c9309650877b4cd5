// The X11 display: one X window per top-level window, painted from its
// backing store, with the user's input read by a thread of its own and
// handed to the window system's input sink.
#pragma once

#include "display/display.h"
#include "display/x11/connection.h"
#include "display/x11/root_stack.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

namespace display::x11 {

class Clipboard;
class CreationWatch;
class Cursors;
class DropTarget;
class ForeignWindows;
class KeyGrabs;
class KeyHook;
class Pixels;
class RootRedirect;
class ShowStates;
class TestChannel;

class X11Backend final : public Backend {
public:
    // Null when the display cannot be used.
    static X11Backend* create();
    ~X11Backend() override;

    const char* name() const override { return "x11"; }
    SIZE screen_size() const override;
    SIZE dpi() const override { return m_dpi; }

    NativeWindow create_window(const TopLevelInfo& info) override;
    void destroy_window(NativeWindow window) override;
    void set_rect(NativeWindow window, const RECT& rect) override;
    void set_visible(NativeWindow window, bool visible) override;
    void set_title(NativeWindow window, const char* title) override;
    void set_accepts_files(NativeWindow window, bool accepts) override;
    void set_kind(NativeWindow window, WindowKind kind) override;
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

    void flush() override;

    // Other clients' windows (x11_foreign.cpp).
    bool foreign_window_at(POINT screen, ForeignWindow* found) override;
    bool foreign_window(NativeWindow native, ForeignWindow* info) override;
    bool move_foreign_window(NativeWindow native, const RECT& rect) override;
    void watch_creations(bool on) override;
    void foreign_window_offered(NativeWindow native) override;
    // find_window.cpp.
    bool find_foreign_window(const char* class_name, const char* title, ForeignWindow* found) override;
    // Other clients' keys (key_hook.cpp).
    void watch_keys(bool on) override;

    // Returns once the server has handled all we sent, the events it sent
    // back have reached the window system, and that is idle; false when it
    // did not get there within a bound.
    bool sync_for_test();

private:
    struct TopLevel {
        HWND handle = nullptr;
        WindowKind kind = WindowKind::Normal;
        RECT rect {};                 // where it is, or is about to be
        std::deque<RECT> requested;   // places asked for and not seen yet
        bool shown = false;           // mapped at our request
        bool viewable = false;
        ::Window frame = 0;           // the root's child that holds it
        bool accepts_files = false;
        cairo_surface_t* backing = nullptr;  // referenced
    };
    using Later = std::vector<std::function<void()>>;

    explicit X11Backend(Connection* connection);
    TopLevel* find(::Window window);
    bool managed(const TopLevel& window) const;
    // Our windows as the root stacks them, topmost first. Lock held.
    std::vector<::Window> shown_order();
    // Whether the server (and a window manager) did all we asked: every
    // window mapped or not as we said, at the place we said, stacked in
    // our order. Lock held.
    bool settled();

    // The event thread (x11_events.cpp) reads the connection; what it
    // has for the sink goes to the delivery thread, so that a window
    // thread that the sink waits for never keeps the X side from answering
    // (a paste that waits for the selection, for one).
    void run_events();
    void run_deliveries();
    void deliver(Later work, uint64_t events, bool closing);
    void dispatch(XEvent& event, Later& later);
    void announce_created(Later& later);
    void on_configure(const XConfigureEvent& event, Later& later);
    void on_root_child_configure(const XConfigureEvent& event);
    void on_root_configure(XEvent& event, Later& later);
    void on_key(const XKeyEvent& event, bool down, Later& later);
    void on_grabbed_key(const XKeyEvent& event, bool down, Later& later);
    void on_button(const XButtonEvent& event, bool down, Later& later);
    void on_motion(const XMotionEvent& event, Later& later);
    void on_client_message(const XClientMessageEvent& event, Later& later);
    void on_map(::Window window);
    void on_reparent(const XReparentEvent& event);
    void on_focus_in(Later& later);
    void report_focus(Later& later);
    void on_expose(const XExposeEvent& event);
    void detect_window_manager();
    // A window manager that is starting may lose the requests to map that
    // reach it before it is ready: they are asked again for a while.
    void map_again_where_lost();
    // The bottom band: the desktop surface below every other client's
    // window (at the very bottom without a window manager, which keeps a
    // desktop window there itself) and the floaters just above it, in our
    // order. Whether it was in place; with `mend`, puts it back when not.
    // Lock held.
    bool keep_bottom_band(bool mend);
    void show_desktop_pictures();
    void report_closed();

    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Pixels> m_pixels;
    std::unique_ptr<Cursors> m_cursors;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<DropTarget> m_drop_target;
    std::unique_ptr<ShowStates> m_show_states;
    std::unique_ptr<ForeignWindows> m_foreign;
    std::unique_ptr<CreationWatch> m_creation;
    std::unique_ptr<RootRedirect> m_redirect;
    std::unique_ptr<KeyGrabs> m_key_grabs;
    std::unique_ptr<KeyHook> m_key_hook;
    ::Window m_utility = 0;  // owns our selections
    std::once_flag m_test_channel_started;

    // Under the connection's lock.
    std::map<::Window, TopLevel> m_windows;
    std::unordered_map<::Window, ::Window> m_by_frame;
    std::vector<::Window> m_wanted_order;  // as the last restack asked
    std::vector<::Window> m_band_order;    // the floaters in it, topmost first
    RootStack m_stack;
    bool m_band_check = false;             // the root's stacking changed
    bool m_focus_check = false;            // the focus moved: where to is asked
    bool m_window_manager = false;
    std::chrono::steady_clock::time_point m_map_again_until {};
    ::Cursor m_cursor = 0;
    ::Window m_pending_focus = 0;
    ::Window m_focus_known = 0;  // ours that the window system gave the focus, or 0
    std::set<unsigned> m_keys_down;
    bool m_detectable_repeat = false;
    uint64_t m_events_read = 0;
    mutable POINT m_last_pointer {};

    std::atomic<LONG> m_screen_width { 0 };
    std::atomic<LONG> m_screen_height { 0 };
    SIZE m_dpi { 96, 96 };
    std::atomic<int> m_group { 0 };

    struct Delivery {
        Later work;
        uint64_t events = 0;  // the X events it came from
        bool closing = false;  // the server went away after these
    };

    // The deliveries waiting, and how many events were delivered (for
    // sync_for_test), under m_progress_mutex.
    std::mutex m_progress_mutex;
    std::condition_variable m_progress;
    std::condition_variable m_delivery_ready;
    std::deque<Delivery> m_deliveries;
    uint64_t m_events_done = 0;

    std::atomic<bool> m_stopping { false };
    std::thread m_event_thread;
    std::thread m_delivery_thread;
};

} // namespace display::x11
