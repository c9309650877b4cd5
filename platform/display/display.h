// The screen under the window system. Everything above display/ is the same
// whatever the screen is: the headless backend keeps a virtual screen in
// memory for tests, the X11 backend puts every top-level window on a real X
// display. The window system owns the tree, the z-order and the pixels (a
// backing store per top-level window); a backend shows them and reports the
// user's input back through display/input_sink.h.
#pragma once

#include <windows.h>

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace display {

using NativeWindow = uint64_t;

enum class WindowKind {
    Normal,     // a captioned or plain top-level window
    Popup,      // WS_POPUP: no window-manager involvement
    Dialog,     // a dialog or message box, transient for its owner
    Bottom,     // the desktop surface: kept at the bottom of the stack
    Floater,    // another window of the bottom band: just above the desktop
                // surface, below every other client's window
};

struct TopLevelInfo {
    HWND handle = nullptr;
    WindowKind kind = WindowKind::Normal;
    RECT rect{};                       // on the screen, frame included
    std::string title;
    std::string class_name;
    NativeWindow transient_for = 0;    // the owner's native window, if any
    bool accepts_files = false;
};

// Another client's top-level window, as the user sees it.
struct ForeignWindow {
    NativeWindow native = 0;  // the client's own window
    std::string class_name;
    RECT rect {};             // its frame on the screen
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* name() const = 0;
    virtual SIZE screen_size() const = 0;
    // Logical pixels per inch, horizontally and vertically.
    virtual SIZE dpi() const = 0;

    virtual NativeWindow create_window(const TopLevelInfo& info) = 0;
    virtual void destroy_window(NativeWindow window) = 0;
    virtual void set_rect(NativeWindow window, const RECT& rect) = 0;
    virtual void set_visible(NativeWindow window, bool visible) = 0;
    virtual void set_title(NativeWindow window, const char* title) = 0;
    virtual void set_accepts_files(NativeWindow window, bool accepts) = 0;
    // The window entered or left the bottom band (or its owner did).
    virtual void set_kind(NativeWindow /*window*/, WindowKind /*kind*/) {}
    // The stacking order of all our top-level windows, topmost first.
    virtual void restack(const std::vector<NativeWindow>& top_to_bottom) = 0;

    // The backing store of a top-level window of the given size. A backend
    // may hand out memory it can show cheaply; the default is an image.
    virtual cairo_surface_t* create_backing(NativeWindow window, int width, int height);
    // The pixels of `area` (window coordinates) of a top-level changed.
    virtual void present(NativeWindow window, cairo_surface_t* backing, const RECT& area) = 0;

    // The pointer. A null image is the standard arrow.
    virtual void set_cursor(cairo_surface_t* image, POINT hotspot) = 0;
    virtual POINT pointer_position() const = 0;
    virtual void warp_pointer(POINT screen) = 0;
    virtual void grab_pointer(NativeWindow window) = 0;
    virtual void ungrab_pointer() = 0;

    virtual void set_focus(NativeWindow window) = 0;

    // Rings the bell (MessageBeep); a display without one stays silent.
    virtual void bell() {}

    // The character a key gives with the given shift state (the layout's),
    // as UTF-8; empty when the key gives none.
    virtual std::string key_text(UINT virtual_key, UINT scan_code, bool shift, bool caps_lock,
                                 bool control, bool alt) const = 0;

    // The clipboard of the edit controls.
    virtual void set_clipboard_text(const std::string& text) = 0;
    virtual std::string clipboard_text() = 0;

    // Sends what is pending to the screen.
    virtual void flush() = 0;

    // Other clients' windows, where the display shows any. The one topmost
    // at the point, when it lies above every window of ours there.
    virtual bool foreign_window_at(POINT /*screen*/, ForeignWindow* /*found*/) { return false; }
    // Its class and frame now; false when it is gone.
    virtual bool foreign_window(NativeWindow /*native*/, ForeignWindow* /*info*/) { return false; }
    // Moves and sizes it so that its frame covers `rect`.
    virtual bool move_foreign_window(NativeWindow /*native*/, const RECT& /*rect*/) { return false; }
    // Whether other clients' new windows are being placed (a creation hook
    // for all threads is set), so that they may be held back until they
    // are; and that a new one was offered to the hooks.
    virtual void watch_creations(bool /*on*/) {}
    virtual void foreign_window_offered(NativeWindow /*native*/) {}
    // Another client's top-level window whose class (and title, when not
    // null) match without regard to case; a null class matches any.
    virtual bool find_foreign_window(const char* /*class_name*/, const char* /*title*/,
                                     ForeignWindow* /*found*/) { return false; }
    // Whether other clients' key presses are offered to the input sink (a
    // message hook for all threads is set).
    virtual void watch_keys(bool /*on*/) {}
};

// The backend in use, chosen at the first call: headless when a test asked
// for it (use_headless) or QUORVEL_DISPLAY=headless, else X11 when DISPLAY
// is set, else headless.
Backend& backend();

// Makes the next backend() a headless screen of the given size. Only before
// the first window exists.
void use_headless(int width, int height);

} // namespace display
