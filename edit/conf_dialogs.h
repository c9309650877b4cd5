// The configuration dialogs of an application ("ConfAppBox") and of a
// folder ("ConfDirBox"), and the icon browser. The dialogs edit the
// AppEntry given as their parameter.
#pragma once

#include <windows.h>

INT_PTR CALLBACK ConfAppDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ConfDirDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Lets the user pick an icon of a file with several: the chosen number; 0
// for a file with one icon (no window shown) or when the browser cannot
// open; -1 for a file without icons.
int IconBrowser(HWND owner, LPCSTR fileName, int number);
