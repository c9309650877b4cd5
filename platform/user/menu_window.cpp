/*
 * Opens the window menu by mouse or keyboard and runs it until it closes. The standard entries are
 * greyed first, so that they match the window as it is shown. A chosen command goes back to the
 * window as WM_SYSCOMMAND only after tracking has ended, so its handler may open another menu.
 */
#include "user/menu_window.h"
#include "user/menu_system.h"
#include "user/menu_tracking.h"
#include "user/nonclient_layout.h"

#include <windows.h>

namespace user::menus {

namespace {

RECT system_box_on_screen(HWND window)
{
    RECT rect {};
    GetWindowRect(window, &rect);
    DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
    DWORD ex_style = DWORD(GetWindowLongA(window, GWL_EXSTYLE));
    nc::Layout layout = nc::layout_for(style, ex_style, rect.right - rect.left, rect.bottom - rect.top);
    RECT box = nc::button_slot(layout, layout.system_box);
    OffsetRect(&box, rect.left, rect.top);
    return box;
}

} // namespace

void open_window_menu(HWND window, WPARAM command, LPARAM lParam)
{
    // The low four bits are masked off because the system uses them itself: 0xF103 still counts as
    // SC_KEYMENU, 0xF100.
    bool keyboard = (command & 0xFFF0) == SC_KEYMENU;
    // Only Alt+Space opens the window menu; these windows have no menu bar.
    if (keyboard && LOWORD(lParam) != ' ')
        return;
    if (!(GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU))
        return;
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    grey_standard_entries(window, menu);

    TrackRequest request;
    request.menu = menu;
    request.owner = window;
    request.window_menu = true;
    request.keyboard = keyboard;
    // The anchor is computed once, before the menu opens, and does not depend on the popup's size.
    request.anchor = [anchor = window_menu_anchor(window)](SIZE) { return anchor; };
    // When opened by key these stay empty and 0, which switches off the tracker's second-click
    // test.
    if (!keyboard) {
        request.system_box = system_box_on_screen(window);
        request.opened_at = GetMessageTime();
    }
    TrackOutcome outcome;
    if (!track_menu(request, outcome) || !outcome.chosen)
        return;
    LPARAM where = outcome.by_mouse
        ? MAKELPARAM(WORD(SHORT(outcome.point.x)), WORD(SHORT(outcome.point.y)))
        : 0;
    SendMessageA(window, WM_SYSCOMMAND, outcome.command, where);
}

} // namespace user::menus
