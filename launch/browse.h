// The program's one use of the open-file dialog.
#pragma once

#include <windows.h>

constexpr int BrowseBufferSize = 256;

// The file name buffer is the dialog's starting name and its result, so it
// keeps the last chosen path; callers may put a text into it before
// browsing. The title buffer is filled by the dialog and not read.
extern char BrowseFileName[BrowseBufferSize];
extern char BrowseFileTitle[BrowseBufferSize];

// The file-type lists, as the dialog takes them: pairs of description and
// pattern, each ended by a zero, the list by a second zero.
extern const char ProgramFileTypes[];
extern const char IconFileTypes[];

// True when the user chose a file; its path is then in BrowseFileName.
bool BrowseForFile(LPCSTR title, LPCSTR fileTypes, HWND owner);
