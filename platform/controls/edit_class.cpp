#include "controls/edit_control.h"

#include "user/window_class.h"

namespace controls {

void register_edit_class()
{
    // The I-beam is set on WM_SETCURSOR: the cursors may not be loaded yet
    // when this runs.
    WNDCLASSA wc {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = EditControl::window_proc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpszClassName = "Edit";
    user::register_system_class(wc);
}

namespace {

// The class exists as soon as the library is loaded, before any window:
// the class registry and the window-system lock are built on first use, so
// this needs nothing else to be initialised first.
struct Registration {
    Registration() { register_edit_class(); }
} registration;

} // namespace

} // namespace controls
