/*
 * Creates, places and guards the two windows of a floater: the icon window and the caption window
 * beneath it. CreateFloaterWindows picks the icon, brings the stored rectangle onto the screen and
 * makes both windows; MoveFloater later changes that rectangle. Both then call LayoutCaption,
 * which derives the caption's place from IconRect. GuardFloaterMove strips a move from the
 * WM_WINDOWPOSCHANGING request unless the matching flag is set, so the flag has to be raised
 * immediately ahead of MoveWindow.
 */
#include "floaters/floaters.h"

#include "shell/desktop_surface.h"
#include "shell/font_metrics.h"
#include "shell/show_error.h"
#include "shell/text_parse.h"

#include <cstdio>

namespace {

// Set just before the floaters move a window of that kind themselves, and
// taken by the WM_WINDOWPOSCHANGING that the move sends.
bool IconMoveAllowed = false;
bool CaptionMoveAllowed = false;

// The lower bound is applied last, so a size larger than the screen gives 0 rather than a negative
// place. With a screen of 800 and a size of 36, 790 becomes 764 and -5 becomes 0.
LONG ClampToScreen(LONG value, LONG screenSize, LONG size)
{
    if (value > screenSize - size)
        value = screenSize - size;
    if (value < 0)
        value = 0;
    return value;
}

HICON ExtractedIcon(LPCSTR file, UINT index)
{
    if (!file[0])
        return nullptr;
    HICON icon = ExtractIconA(hInst, file, index);
    // ExtractIconA answers null when it finds no icon and 1 when the file is no executable,
    // library or icon file; neither is a usable handle, so both become null.
    return ULONG_PTR(icon) > 1 ? icon : nullptr;
}

} // namespace

HICON PickFloaterIcon(const AppEntry* entry)
{
    // Index -1 asks ExtractIconA for the number of icons, which is no icon.
    if (entry->IconNumber != -1)
        if (HICON icon = ExtractedIcon(entry->IconFile, UINT(entry->IconNumber)))
            return icon;
    if (HICON icon = ExtractedIcon(entry->Program, 0))
        return icon;
    // The shared default is handed out just like an extracted icon, so code that destroys an
    // entry's icon must compare it with DefaultFloaterIcon first.
    return DefaultFloaterIcon;
}

int FindFloater(HWND iconWindow)
{
    for (int i = 0; i < FloaterCount; ++i)
        if (Floaters[i].IconWindow == iconWindow)
            return i;
    return -1;
}

int FindFloaterByCaption(HWND captionWindow)
{
    for (int i = 0; i < FloaterCount; ++i)
        if (Floaters[i].CaptionWindow == captionWindow)
            return i;
    return -1;
}

void GuardFloaterMove(WINDOWPOS* position, bool iconWindow)
{
    bool& allowed = iconWindow ? IconMoveAllowed : CaptionMoveAllowed;
    if (!allowed) {
        position->flags |= SWP_NOMOVE | SWP_NOSIZE;
        if (iconWindow)
            position->flags |= SWP_NOZORDER;
    }
    // One permission covers one position change; left set, it would let through the next move from
    // elsewhere.
    allowed = false;
}

bool CreateFloaterWindows(int index)
{
    AppEntry* entry = &Floaters[index];
    entry->Icon = PickFloaterIcon(entry);

    RECT& rect = entry->IconRect;
    rect.left = ClampToScreen(rect.left, ScreenWidth, FloaterWidth);
    rect.top = ClampToScreen(rect.top, ScreenHeight, FloaterHeight);
    rect.right = rect.left + FloaterWidth;
    rect.bottom = rect.top + FloaterHeight;

    entry->IconWindow = CreateWindowExA(0, "FloaterWClass", entry->Title, WS_POPUP, rect.left, rect.top,
                                        FloaterWidth, FloaterHeight, DesktopSurface, nullptr, hInst, nullptr);
    if (!entry->IconWindow) {
        char text[EntryTextSize + 64];
        std::snprintf(text, sizeof text, "System error: Cannot create window for %s", entry->Title);
        ShowError(text);
        // An extracted icon belongs to this entry, while the default is shared by the floaters and
        // must survive.
        if (entry->Icon != DefaultFloaterIcon)
            DestroyIcon(entry->Icon);
        entry->Icon = nullptr;
        return false;
    }
    // A floater works without its caption; nothing is said when it fails.
    entry->CaptionWindow = CreateWindowExA(0, "FloaterCapWClass", entry->Title, WS_POPUP, 0, 0, 1, 1,
                                           DesktopSurface, nullptr, hInst, nullptr);
    LayoutCaption(index);
    DragAcceptFiles(entry->IconWindow, TRUE);
    ShowWindow(entry->IconWindow, SW_RESTORE);
    if (entry->Title[0] && entry->CaptionWindow)
        ShowWindow(entry->CaptionWindow, SW_RESTORE);
    return true;
}

bool LayoutCaption(int index)
{
    AppEntry* entry = &Floaters[index];
    HWND caption = entry->CaptionWindow;
    if (!caption)
        return true;
    // An empty title leaves no text to measure, so the caption is parked over the icon and hidden.
    if (!entry->Title[0]) {
        CaptionMoveAllowed = true;
        MoveWindow(caption, entry->IconRect.left, entry->IconRect.top, FloaterWidth, FloaterHeight, TRUE);
        ShowWindow(caption, SW_HIDE);
        return true;
    }

    char text[EntryTextSize];
    UnescapeCaption(text, entry->Title);
    // DT_CALCRECT draws nothing and only adjusts this rectangle: lines break at 36 pixels, the
    // height grows with them, and a single word wider than that widens it.
    RECT extent = {0, 0, FloaterWidth, 0};
    HDC dc = GetDC(caption);
    HGDIOBJ oldFont = SelectObject(dc, CaptionFont);
    DrawTextA(dc, text, -1, &extent, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    ReleaseDC(caption, dc);

    int width = extent.right - extent.left;
    int height = extent.bottom - extent.top;
    // Centred under the icon: a caption 60 wide below an icon at left 100 starts at 100 + (36 -
    // 60) / 2 = 88.
    int x = entry->IconRect.left + (FloaterWidth - width) / 2;
    int y = entry->IconRect.top + FloaterHeight + 1;
    CaptionMoveAllowed = true;
    MoveWindow(caption, x, y, width, height, TRUE);
    if (!IsWindowVisible(caption))
        ShowWindow(caption, SW_SHOWNORMAL);
    InvalidateRect(caption, nullptr, TRUE);
    return true;
}

bool MoveFloater(int index, int x, int y)
{
    if (index < 0 || index >= FloaterCount)
        return false;
    AppEntry* entry = &Floaters[index];
    x = ClampToScreen(x, ScreenWidth, FloaterWidth);
    y = ClampToScreen(y, ScreenHeight, FloaterHeight);
    // LayoutCaption reads IconRect, so the new place is stored before the caption is laid out.
    entry->IconRect = {x, y, x + FloaterWidth, y + FloaterHeight};
    IconMoveAllowed = true;
    MoveWindow(entry->IconWindow, x, y, FloaterWidth, FloaterHeight, TRUE);
    LayoutCaption(index);
    return true;
}

LRESULT CALLBACK FloaterCaptionWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Guarded before the search: the windows of a floater being created are
    // not in the table yet, and their first moves must take the permission.
    if (message == WM_WINDOWPOSCHANGING) {
        GuardFloaterMove(reinterpret_cast<WINDOWPOS*>(lParam), false);
        return 0;
    }
    int index = FindFloaterByCaption(window);
    if (index < 0)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            BringWindowToTop(Floaters[index].IconWindow);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintFloaterCaption(index, dc);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
