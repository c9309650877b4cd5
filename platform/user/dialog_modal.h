// The modal loop of a dialog that has been made (by a template or by the
// message box).
#pragma once

#include <windows.h>

namespace user::dialog {

// Disables the owner, shows the dialog, runs its loop until EndDialog (or
// WM_QUIT, or its destruction), enables the owner, destroys the dialog and
// returns EndDialog's result (0 when it ended otherwise; -1 when the
// window is no dialog). `filter` is the code its messages carry to
// WH_MSGFILTER hooks.
INT_PTR run_modal(HWND dialog, int filter = MSGF_DIALOGBOX);

} // namespace user::dialog
