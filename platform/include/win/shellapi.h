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
