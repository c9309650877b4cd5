// What a backend reports to the window system: the user's input and the
// screen's changes. The window system installs its sink before it creates
// the first window; a backend may call it from any thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "display/display.h"

namespace display {

enum class Button { Left, Right, Middle };

// What a key message tells of the physical key besides its code.
enum class KeyKind {
    Plain,
    // The keys the enhanced keyboard added beside the main block and the
    // numeric pad: the navigation and arrow block, right Control and Alt,
    // the pad's Enter and Divide, the Windows keys, Menu, Print, Num Lock.
    Extended,
    // The right Alt of layouts that type a third level with it (AltGr):
    // it holds Control and Alt, so its characters are plain ones.
    AltGr,
};

// Another client's key press, held back until the message hooks for all
// threads have seen it.
struct ForeignKey {
    NativeWindow window = 0;  // the client's window that has the focus
    UINT virtual_key = 0;
    UINT scan_code = 0;       // as for key()
    bool repeat = false;      // it was down already
    bool shift = false, control = false, alt = false, caps_lock = false;
    bool win = false;     // Super or Hyper
    bool alt_gr = false;  // the third level's shift
    DWORD time = 0;
};

class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void pointer_moved(POINT screen, DWORD time) = 0;
    virtual void pointer_button(Button button, bool down, POINT screen, DWORD time) = 0;
    // A key went down (repeat: it was down already) or up. scan_code is the
    // backend's own code for the physical key (X11: the keycode minus 8).
    virtual void key(UINT virtual_key, UINT scan_code, KeyKind kind, bool down, bool repeat,
                     DWORD time) = 0;
    // Files dropped at a point of the screen.
    virtual void files_dropped(POINT screen, const std::vector<std::string>& paths) = 0;
    // The user asked the window manager to close a window.
    virtual void close_requested(NativeWindow window) = 0;
    // The window manager moved or resized a top-level window.
    virtual void window_configured(NativeWindow window, const RECT& rect) = 0;
    virtual void screen_changed(SIZE size) = 0;
    // Another client made a top-level window and named its class; it is
    // not shown yet.
    virtual void foreign_window_created(NativeWindow /*window*/) {}
    // Another client's window that the window system may hold went away.
    virtual void foreign_window_gone(NativeWindow /*window*/) {}
    // The window manager gave the keyboard to one of our top-level windows,
    // or (0) to another client.
    virtual void focus_changed(NativeWindow /*window*/) {}
    // True when a hook swallowed the press: its client never sees it.
    virtual bool foreign_key(const ForeignKey& /*key*/) { return false; }
};

void set_input_sink(InputSink* sink);
InputSink* input_sink();

} // namespace display
