// The floaters: icons on the desktop that start their program. The table
// and the floater file, their two windows, and what the user does with them.
#pragma once

#include "shell/app_entry.h"
#include "shell/data_file.h"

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
// The floater file, decided once by InitFloaters; room for any path.
constexpr int FloaterFileNameSize = 4096;
extern char* FloaterFileName;

// Table and file.
BOOL InitFloaters(HINSTANCE instance);
void CloseFloaters();
bool LoadFloaters();
bool SaveFloaters();
bool AddFloater(const AppEntry* entry);

// The reading of the floater file, apart from the windows it makes. The
// count line: false when it is missing or not a number.
bool ReadFloaterCount(DataFile* file, LONG* count);
// One floater's ten lines into the entry's texts, numbers and IconRect:
// false at the first number line that is missing or does not parse. The
// title is read first, so it is there for the message either way.
bool ReadFloaterRecord(DataFile* file, AppEntry* entry);

// The windows of floater `index`.
bool CreateFloaterWindows(int index);
bool LayoutCaption(int index);
bool MoveFloater(int index, int x, int y);
void PaintFloaterIcon(int index, HDC dc);
void PaintFloaterCaption(int index, HDC dc);
// The icon a floater shows: icon IconNumber of IconFile, else the first icon
// of Program, else the default floater icon.
HICON PickFloaterIcon(const AppEntry* entry);
// The index of the floater with that icon window, or with that caption
// window; -1 when there is none.
int FindFloater(HWND iconWindow);
int FindFloaterByCaption(HWND captionWindow);
// Only MoveFloater and LayoutCaption move a floater's windows: a change of
// place or size that they did not ask for is taken out of the request (and
// of an icon window's, a change of order too).
void GuardFloaterMove(WINDOWPOS* position, bool iconWindow);

LRESULT CALLBACK FloaterWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK FloaterCaptionWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog "ArrangeFloatersBox".
INT_PTR CALLBACK ArrangeFloatersDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
