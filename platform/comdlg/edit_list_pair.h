// An edit field over a list that act together as one field with its
// choices, as the font dialog's face, style and size do: the arrow and
// page keys in the field move through the list, choosing in the list puts
// the item into the field, and typing selects the first item that begins
// with the text.
#pragma once

#include <windows.h>

namespace comdlg {

// Takes over the field's arrow and page keys for the list.
void couple_edit_and_list(HWND edit, HWND list);

// For the dialog's WM_COMMAND: the list's LBN_SELCHANGE and the field's
// EN_CHANGE.
void follow_list(HWND edit, HWND list);
void follow_edit(HWND edit, HWND list);

} // namespace comdlg
