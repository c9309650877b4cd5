// The shell services: file associations (and, with the window system, file
// drops and icon extraction).
#pragma once

#include "win/types.h"

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// Finds the program that opens a document. The result is above 32 on
// success, with the program's path in `result` (MAX_PATH bytes), else one of
// the SE_ERR_ codes with `result` empty.
QAPI HINSTANCE FindExecutableA(LPCSTR file, LPCSTR directory, LPSTR result);

// --- File drops ---------------------------------------------------------
// A window that accepts files receives WM_DROPFILES with an HDROP in wParam
// when files are dropped on it; DragFinish releases the drop.
QAPI void DragAcceptFiles(HWND window, BOOL accept);
// Index 0xFFFFFFFF gives the number of files; a null buffer the length of
// the name (without the zero); else the name, cut to the buffer, and the
// number of characters copied.
QAPI UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The drop point in the client coordinates of the window; TRUE when it lies
// in the client area.
QAPI BOOL DragQueryPoint(HDROP drop, LPPOINT point);
QAPI void DragFinish(HDROP drop);

// --- Icon extraction ------------------------------------------------------
// The icon at `index` (from 0) of a file: an icon file, a program or library
// of the platform, a PNG or XPM image, a .desktop file, or a program that an
// application entry starts. Index -1 gives the number of icons instead (0
// for a file without any). NULL when the file has no such icon or is
// missing or damaged; 1 for a file that is no kind of file with icons. The
// icon is 32 by 32; the caller destroys it (DestroyIcon).
QAPI HICON ExtractIconA(HINSTANCE instance, LPCSTR file, UINT index);
