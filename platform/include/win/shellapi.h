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
