// TrackPopupMenu and EndMenu.
#include "user/menu_system.h"
#include "user/menu_tracking.h"

#include <windows.h>

using namespace user::menus;

QAPI BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND window, const RECT*)
{
    HWND menu_window = window_of_menu(menu);
    if (menu_window)
        grey_standard_entries(menu_window, menu);
    TrackRequest request;
    request.menu = menu;
    request.owner = window;
    request.flags = flags;
    request.window_menu = menu_window != nullptr;
    request.from_popup_call = true;
    // The popup's size is known only once its items are laid out, so the alignment is left to a
    // callback.
    request.anchor = [=](SIZE size) { return point_anchor(x, y, flags, size); };
    TrackOutcome outcome;
    if (!track_menu(request, outcome))
        return FALSE;
    // The command is returned instead of sent; 0 stands for no choice as well as for failure.
    if (flags & TPM_RETURNCMD)
        return outcome.chosen ? BOOL(outcome.command) : 0;
    if (outcome.chosen && !(flags & TPM_NONOTIFY)) {
        if (request.window_menu) {
            // The casts keep the low 16 bits, so x = -5 travels as 0xFFFB. A choice from the
            // keyboard sends 0.
            LPARAM where = outcome.by_mouse
                ? MAKELPARAM(WORD(SHORT(outcome.point.x)), WORD(SHORT(outcome.point.y)))
                : 0;
            SendMessageA(window, WM_SYSCOMMAND, outcome.command, where);
        } else {
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(outcome.command, 0), 0);
        }
    }
    return TRUE;
}

QAPI BOOL EndMenu(void)
{
    // Only marks the loop as done; the popups close once control returns to it.
    return cancel_menu() ? TRUE : FALSE;
}
