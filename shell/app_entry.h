// The record of a floater or a menu item, and the show codes.
#pragma once

#include <windows.h>

constexpr int EntryTextSize = 256;  // 255 characters of text and the zero

struct AppEntry {
    HWND IconWindow;
    HWND CaptionWindow;
    HICON Icon;
    LONG IconNumber;
    LONG Columns;
    DWORD Child;
    RECT IconRect;
    RECT CaptionRect;
    char Title[EntryTextSize];
    char IconFile[EntryTextSize];
    char Program[EntryTextSize];
    char Arguments[EntryTextSize];
    char StartupDir[EntryTextSize];
    char ShowCode;
    LONG Immoveable;
};

// The title that marks an entry deleted in its configuration dialog.
constexpr const char* DeletedTitle = "*Deleted*";

// The window state a show code starts its program in (SW_ values).
int ShowStateOfCode(char code);
// Whether a show code carries the auto-run mark.
bool IsAutoRunCode(char code);

// Fills an entry from the path of a dropped file held in Program.
bool EntryFromFile(AppEntry* entry);
