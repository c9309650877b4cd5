// The floaters: icons on the desktop that start their program. The table
// and the floater file, their two windows, and what the user does with them.
#pragma once

#include "shell/app_entry.h"

#include <windows.h>

constexpr int MaxFloaters = 64;
constexpr int FloaterWidth = 36;
constexpr int FloaterHeight = 36;

// The table: records 0 to FloaterCount - 1 are the floaters, in the order of
// the floater file. Null until InitFloaters has allocated it.
extern AppEntry* Floaters;
extern int FloaterCount;

// The shared resources of every floater.
extern HICON DefaultFloaterIcon;
extern HBITMAP ButtonFace;
extern HCURSOR FloaterDragCursor;

// Table and file.
BOOL InitFloaters(HINSTANCE instance);
void CloseFloaters();
bool LoadFloaters();
bool SaveFloaters();
bool AddFloater(const AppEntry* entry);

// The windows of floater `index`.
bool CreateFloaterWindows(int index);
bool LayoutCaption(int index);
bool MoveFloater(int index, int x, int y);
void PaintFloaterIcon(int index, HDC dc);
void PaintFloaterCaption(int index, HDC dc);
// The icon a floater shows: icon IconNumber of IconFile, else the first icon
// of Program, else the default floater icon.
HICON PickFloaterIcon(const AppEntry* entry);

LRESULT CALLBACK FloaterWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK FloaterCaptionWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog "ArrangeFloatersBox".
INT_PTR CALLBACK ArrangeFloatersDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
