// The program's one error box.
#pragma once

#include <windows.h>

// The desktop surface, once start-up has created it (null until then).
extern HWND DesktopSurface;

// Shows the text in a box titled "Quorvel" with the exclamation icon and
// an OK button, owned by the window that has the focus unless that is the
// desktop surface; returns when the user has closed it.
void ShowError(LPCSTR text);
