/*
 * Owns the floater table and the resources its windows share. InitFloaters registers the window
 * classes, allocates the table, loads the shared icon, bitmap and cursor and settles the file
 * name; LoadFloaters comes last because it needs all of these to create windows. CloseFloaters
 * releases everything again.
 */
#include "floaters/floaters.h"

#include "shell/settings.h"
#include "shell/show_error.h"

#include <cstdlib>
#include <cstring>

AppEntry* Floaters = nullptr;
// Entries 0 to FloaterCount - 1 are in use; the table has room for MaxFloaters.
int FloaterCount = 0;

HICON DefaultFloaterIcon = nullptr;
HBITMAP ButtonFace = nullptr;
HCURSOR FloaterDragCursor = nullptr;
char* FloaterFileName = nullptr;

namespace {

constexpr const char* NoMemoryText = "There is not enough memory free to run Quorvel";

bool RegisterFloaterClass(HINSTANCE instance, LPCSTR name, UINT style, WNDPROC procedure)
{
    WNDCLASSA wc {};
    wc.style = style;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

HICON LoadDefaultFloaterIcon(HINSTANCE instance)
{
    char file[EntryTextSize] = "";
    GetPrivateProfileStringA("QuorMenu", "WhatIcon", "", file, sizeof file, SettingsFile);
    HICON icon = file[0] ? ExtractIconA(instance, file, 0) : nullptr;
    // ExtractIconA gives null when the file has no icon and 1 when it is not a file that can hold
    // icons; both fall back to the built-in one.
    if (ULONG_PTR(icon) <= 1)
        icon = LoadIconA(instance, "WhatIcon");
    return icon;
}

// The setting "FloaterIniFile" as written, else "quorflt.ini" in the
// Windows directory. Paths keep their case here.
void DecideFloaterFileName(char* name)
{
    GetPrivateProfileStringA("Quorvel", "FloaterIniFile", "", name, FloaterFileNameSize, SettingsFile);
    if (name[0])
        return;
    static const char FileName[] = "/quorflt.ini";
    // sizeof counts the closing zero, so a directory shorter than Room always leaves space for the
    // name and its end.
    constexpr UINT Room = FloaterFileNameSize - sizeof FileName;
    UINT length = GetWindowsDirectoryA(name, Room);
    if (length == 0 || length >= Room) {
        // No directory to put it in: the file is never found and every save
        // reports that it cannot be created.
        name[0] = 0;
        return;
    }
    if (name[length - 1] == '/')
        name[--length] = 0;
    std::memcpy(name + length, FileName, sizeof FileName);
}

} // namespace

BOOL InitFloaters(HINSTANCE instance)
{
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, which starts the program when
    // single clicks are turned off.
    if (!RegisterFloaterClass(instance, "FloaterWClass", CS_DBLCLKS, FloaterWndProc))
        return FALSE;
    if (!RegisterFloaterClass(instance, "FloaterCapWClass", 0, FloaterCaptionWndProc))
        return FALSE;

    Floaters = static_cast<AppEntry*>(std::calloc(MaxFloaters, sizeof(AppEntry)));
    if (!Floaters) {
        ShowError(NoMemoryText);
        return FALSE;
    }
    FloaterCount = 0;

    DefaultFloaterIcon = LoadDefaultFloaterIcon(instance);
    ButtonFace = LoadBitmapA(instance, "ButtonBmp");
    FloaterDragCursor = LoadCursorA(instance, "FloaterDragCursor");

    FloaterFileName = static_cast<char*>(std::malloc(FloaterFileNameSize));
    if (!FloaterFileName) {
        ShowError(NoMemoryText);
        return FALSE;
    }
    DecideFloaterFileName(FloaterFileName);

    // The result is not looked at: a corrupt file is reported there, and the start goes on with
    // the floaters that could be read.
    LoadFloaters();
    return TRUE;
}

void CloseFloaters()
{
    if (Floaters) {
        // Entries may share the default icon, so it is skipped here and destroyed once below,
        // after the comparisons that need its handle.
        for (int i = 0; i < FloaterCount; ++i)
            if (Floaters[i].Icon && Floaters[i].Icon != DefaultFloaterIcon)
                DestroyIcon(Floaters[i].Icon);
        std::free(Floaters);
        Floaters = nullptr;
    }
    FloaterCount = 0;
    std::free(FloaterFileName);
    FloaterFileName = nullptr;
    if (DefaultFloaterIcon)
        DestroyIcon(DefaultFloaterIcon);
    DefaultFloaterIcon = nullptr;
    if (ButtonFace)
        DeleteObject(ButtonFace);
    ButtonFace = nullptr;
    if (FloaterDragCursor)
        DestroyCursor(FloaterDragCursor);
    FloaterDragCursor = nullptr;
}

bool AddFloater(const AppEntry* entry)
{
    if (!Floaters || FloaterCount >= MaxFloaters)
        return false;
    // The entry is filled in before its windows are created, but counted only once they exist.
    // After a failure it stays outside the count and the next call overwrites it. Saving is left
    // to the caller.
    Floaters[FloaterCount] = *entry;
    if (!CreateFloaterWindows(FloaterCount))
        return false;
    ++FloaterCount;
    return true;
}
