// Other clients' top-level windows as handles. A record is made when one is
// first met and lives until the display reports the window gone; it is no
// child of the desktop's, so nothing of ours stacks, paints or focuses it.
#pragma once

#include "display/display.h"
#include "user/window.h"

namespace user {

// Null when no other client's window lies on top at the point.
HWND foreign_window_at(POINT screen);

// A new window of another client, not shown yet: the creation hooks for
// every thread see it as a WM_CREATE, and what they write into its
// CREATESTRUCT places it. Lock not held.
void offer_foreign_creation(display::NativeWindow native);

// The handle of another client's window, made when it is first met; null
// when the window is gone. Lock not held.
HWND foreign_handle(display::NativeWindow native);

// Lock held for these. refresh_foreign() brings the class and rectangle up
// to date, and frees the record (false) when the window is gone.
bool refresh_foreign(Window* window);
BOOL move_foreign(Window* window, int x, int y, int width, int height, UINT flags);
void forget_foreign(display::NativeWindow native);

} // namespace user
