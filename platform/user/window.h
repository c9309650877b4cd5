// The window record and the class record: the state that every part of the
// window system shares. All of it is guarded by the window-system lock
// (user/wm_lock.h); window procedures and hooks are always called with the
// lock released.
#pragma once

#include <windows.h>

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace display {
using NativeWindow = uint64_t;
}

namespace user {

struct ThreadQueue;

struct WindowClass {
    ATOM atom = 0;
    std::string name;           // as registered, compared case-blind
    UINT style = 0;             // CS_ flags
    WNDPROC proc = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;  // a brush, or (HBRUSH)(COLOR_x + 1)
    bool system = false;        // a class of the platform (controls, dialogs)
    std::vector<BYTE> extra;    // class extra bytes
};

struct Property {
    std::string name;  // or "#n" for an atom given as MAKEINTATOM
    HANDLE data;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* window_class = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    std::string text;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR user_data = 0;
    LONG_PTR id = 0;                   // child identifier (the hMenu of a child)
    HMENU menu = nullptr;              // the window menu (GetSystemMenu), lazily
    std::vector<BYTE> extra;           // window extra bytes (cbWndExtra)
    std::vector<Property> properties;

    // The tree. The desktop window is the parent of every top-level window.
    // Children are kept in z-order, topmost first.
    Window* parent = nullptr;
    Window* owner = nullptr;
    std::vector<Window*> children;

    // Geometry. window_rect is relative to the parent's client area (for a
    // top-level window: the screen); client_rect is relative to the
    // window's own top-left corner.
    RECT window_rect{};
    RECT client_rect{};
    RECT normal_rect{};                // the restored place of a minimised or maximised window

    // The owning thread.
    DWORD thread_id = 0;
    std::shared_ptr<ThreadQueue> queue;

    // Painting. update is in client coordinates (null when valid).
    cairo_region_t* update = nullptr;
    bool erase_pending = false;
    bool frame_pending = false;        // the non-client area needs drawing
    bool in_paint = false;

    // State.
    bool visible = false;              // WS_VISIBLE mirrors it in style
    bool destroying = false;           // DestroyWindow has begun
    bool created = false;              // WM_NCCREATE answered
    bool accepts_files = false;        // DragAcceptFiles
    bool foreign = false;              // another client's window (X11)
    bool at_bottom = false;            // placed at HWND_BOTTOM: kept below the windows that are not
    bool active_look = false;          // the caption is drawn active

    // Top-level windows only: the backing store the window and its children
    // draw into, the same size as window_rect, and the display's window.
    cairo_surface_t* backing = nullptr;
    display::NativeWindow native = 0;
    // What was drawn into the backing store and not yet sent to the screen
    // (window coordinates; null when nothing).
    cairo_region_t* damage = nullptr;

    // Scroll bars of WS_HSCROLL / WS_VSCROLL windows (used by the controls).
    struct ScrollInfo {
        int min = 0;
        int max = 100;
        int pos = 0;
        UINT page = 0;
        int track_pos = 0;
        bool enabled = true;
    } hscroll, vscroll;

    bool is_top_level() const { return parent && !parent->parent; }
    bool is_child() const { return (style & WS_CHILD) != 0; }
};

// The window behind a handle, or nullptr for a handle that names no live
// window (never crashes on a stale or made-up value). Call with the lock held.
Window* window_from_handle(HWND handle);

// The desktop window: the root of the tree, the size of the screen.
Window* desktop_window();

// The top-level window that contains `window` (itself when top-level).
Window* top_level_of(Window* window);

// The screen rectangle of a window, and the screen position of its client area.
RECT screen_rect_of(const Window* window);
POINT client_origin_on_screen(const Window* window);

} // namespace user
