// Making a dialog from its template: the window, its font, its controls
// and WM_INITDIALOG.
#pragma once

#include <windows.h>

namespace user::dialog {

// The instance's template of that name; null (with the error set) when
// there is none.
const QUOR_DLGTEMPLATE* find_template(HINSTANCE instance, LPCSTR name);

// The dialog, hidden, after WM_INITDIALOG; null when it could not be made
// (or its procedure destroyed it).
HWND create_dialog(HINSTANCE instance, const QUOR_DLGTEMPLATE& dialogTemplate, HWND owner, DLGPROC proc,
                   LPARAM param);

// Dialog units to pixels with the given base units, rounded as the
// platform rounds them.
int units_to_x(int units, SIZE base);
int units_to_y(int units, SIZE base);

// Where a window of that size sits centred over `owner` (on the screen
// when there is none, or it is hidden or minimised), kept on the screen.
POINT centred_position(HWND owner, SIZE size);

} // namespace user::dialog
