// Tracking a popup menu: its windows, the mouse and the keys, in a modal
// loop of its own that dispatches everything else, so that sent messages,
// paints and timers of every window go on while the menu is open.
#pragma once

#include "user/menu_placement.h"

#include <windows.h>

#include <functional>

namespace user::menus {

struct TrackRequest {
    HMENU menu = nullptr;
    HWND owner = nullptr;          // hears WM_INITMENUPOPUP and the rest
    UINT flags = 0;                // TPM_ flags
    bool window_menu = false;      // HIWORD of WM_INITMENUPOPUP, MF_SYSMENU
    bool from_popup_call = false;  // wParam of WM_ENTERMENULOOP
    bool keyboard = false;         // opened by a key: the first row starts highlighted
    std::function<Anchor(SIZE)> anchor;
    RECT system_box {};            // on the screen; a second click on it closes the window
    DWORD opened_at = 0;           // the message time of the opening click
};

struct TrackOutcome {
    bool chosen = false;
    UINT command = 0;
    bool by_mouse = false;
    POINT point {};                // where the choosing click was, on the screen
};

// Shows the menu and runs its loop until it closes; false when it could not
// open (another menu of this thread is open, a bad handle, no items).
bool track_menu(const TrackRequest& request, TrackOutcome& outcome);

// Asks the calling thread's open menu, if any, to close.
bool cancel_menu();

} // namespace user::menus
