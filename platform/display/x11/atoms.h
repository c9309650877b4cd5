// The X atoms the backend speaks, interned in one round trip at start.
#pragma once

#include <X11/Xlib.h>

namespace display::x11 {

struct Atoms {
    Atom wm_protocols;
    Atom wm_delete_window;
    Atom wm_state;
    Atom wm_transient_for;
    Atom motif_wm_hints;
    Atom net_wm_name;
    Atom net_wm_pid;
    Atom net_wm_ping;
    Atom net_wm_window_type;
    Atom net_wm_window_type_normal;
    Atom net_wm_window_type_dialog;
    Atom net_wm_window_type_desktop;
    Atom net_active_window;
    Atom net_supporting_wm_check;
    Atom utf8_string;
    Atom clipboard;
    Atom targets;
    Atom text;
    Atom incr;
    Atom clipboard_property;
    Atom xdnd_aware;
    Atom xdnd_enter;
    Atom xdnd_position;
    Atom xdnd_status;
    Atom xdnd_leave;
    Atom xdnd_drop;
    Atom xdnd_finished;
    Atom xdnd_selection;
    Atom xdnd_type_list;
    Atom xdnd_action_copy;
    Atom uri_list;
    Atom drop_property;
    Atom wm_selection;  // WM_S<screen>: owned by a running window manager
    Atom manager;       // announces a new owner of such a selection
    Atom root_picture;       // _XROOTPMAP_ID: the wallpaper left on the root
    Atom root_picture_old;   // ESETROOT_PMAP_ID, its older name

    // Fills every field; false when the server did not answer.
    bool intern(Display* display, int screen);
};

} // namespace display::x11
