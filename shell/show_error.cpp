/*
 * Shows error boxes and defines the surface handle they check against.
 */
#include "shell/show_error.h"

HWND DesktopSurface = nullptr;

void ShowError(LPCSTR text)
{
    HWND owner = GetFocus();
    if (owner == DesktopSurface)
        owner = nullptr;
    MessageBoxA(owner, text, "Quorvel", MB_ICONEXCLAMATION | MB_OK);
}
