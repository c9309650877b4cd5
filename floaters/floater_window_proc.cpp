#include "floaters/floaters.h"

#include "edit/conf_dialogs.h"
#include "launch/launch.h"
#include "shell/desktop_surface.h"
#include "shell/settings.h"

#include <cstdio>
#include <cstring>

namespace {

// Only one floater is dragged at a time.
bool Dragging = false;
POINT DragStart = {0, 0};
HCURSOR CursorBeforeDrag = nullptr;

bool SettingOn(LPCSTR section, LPCSTR key, int defaultValue)
{
    return GetPrivateProfileIntA(section, key, defaultValue, SettingsFile) != 0;
}

void StartFloaterProgram(const AppEntry* entry, LPCSTR arguments, bool argumentIsPath)
{
    char commandLine[CommandLineBufferSize];
    MakeCommandLine(commandLine, entry->Program, arguments, argumentIsPath);
    LaunchProgram(commandLine, entry->StartupDir, entry->ShowCode);
}

void EndDrag()
{
    Dragging = false;
    SetCursor(CursorBeforeDrag);
}

LRESULT PressFloater(HWND window, int index, WPARAM wParam, LPARAM lParam)
{
    bool drag = DetectDrag(window, LOWORD(lParam), HIWORD(lParam));
    // The loop in DetectDrag runs every window's messages: the table may
    // have changed under it.
    index = FindFloater(window);
    if (index < 0) {
        if (drag)
            ReleaseCapture();
        return 0;
    }
    if (!drag) {
        if (!SettingOn("QuorMenu", "SingleClicks", 1))
            return DefWindowProcA(window, WM_LBUTTONDOWN, wParam, lParam);
        StartFloaterProgram(&Floaters[index], Floaters[index].Arguments, false);
        return 0;
    }
    if (SettingOn("Restrictions", "DisableMoveFloater", 0) || Floaters[index].Immoveable != 0) {
        ReleaseCapture();
        return 0;
    }
    Dragging = true;
    GetCursorPos(&DragStart);
    CursorBeforeDrag = SetCursor(FloaterDragCursor);
    return 0;
}

// Snaps a coordinate to the nearest multiple of the grid, halves upwards.
LONG Snap(LONG value, LONG grid)
{
    return (value + grid / 2) / grid * grid;
}

void DropFloater(int index)
{
    if (!Dragging)
        return;
    // Cleared first: giving up the capture below must not end the drag twice.
    EndDrag();
    ReleaseCapture();
    POINT p;
    GetCursorPos(&p);
    if (p.x == DragStart.x && p.y == DragStart.y)
        return;
    if (SettingOn("Restrictions", "DisableMoveFloater", 0))
        return;
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    if (control || shift) {
        LONG grid = control ? 36 : 9;
        p.x = Snap(p.x, grid);
        p.y = Snap(p.y, grid);
    }
    MoveFloater(index, p.x - FloaterWidth / 2, p.y - FloaterHeight / 2);
    SaveFloaters();
}

void OpenDroppedFiles(int index, HDROP drop)
{
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // A name too long for this buffer is cut here, but the blank before
        // it already makes the command line longer than the launcher takes,
        // so it refuses it with its message and the cut name never starts.
        char name[EntryTextSize];
        if (DragQueryFileA(drop, i, name, sizeof name) == 0)
            continue;
        StartFloaterProgram(&Floaters[index], name, true);
    }
    DragFinish(drop);
}

void DeleteFloater(int index)
{
    AppEntry* entry = &Floaters[index];
    DestroyWindow(entry->IconWindow);
    if (entry->CaptionWindow)
        DestroyWindow(entry->CaptionWindow);
    if (entry->Icon && entry->Icon != DefaultFloaterIcon)
        DestroyIcon(entry->Icon);
    --FloaterCount;
    std::memmove(&Floaters[index], &Floaters[index + 1], size_t(FloaterCount - index) * sizeof(AppEntry));
    SaveFloaters();
}

bool AskToDelete(const AppEntry* entry)
{
    char question[EntryTextSize + 64];
    std::snprintf(question, sizeof question, "Are you sure you want to delete %s?", entry->Title);
    return MessageBoxA(GetFocus(), question, "Quorvel", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ConfigureFloater(HWND window, int index)
{
    if (SettingOn("Restrictions", "DisableEditFloater", 0))
        return;
    AppEntry copy = Floaters[index];
    INT_PTR result = DialogBoxParamA(hInst, "ConfAppBox", nullptr, ConfAppDlgProc, reinterpret_cast<LPARAM>(&copy));
    // Floaters answer their messages while the dialog is open; this one may
    // have moved in the table or gone.
    index = FindFloater(window);
    if (index < 0)
        return;
    AppEntry* entry = &Floaters[index];

    if (result != 0) {
        // A title of one blank is how the user asks for no caption.
        if (std::strcmp(copy.Title, " ") == 0)
            entry->Title[0] = 0;
        else
            std::memcpy(entry->Title, copy.Title, sizeof entry->Title);
        SetWindowTextA(entry->IconWindow, entry->Title);
        SetWindowTextA(entry->CaptionWindow, entry->Title);
        std::memcpy(entry->IconFile, copy.IconFile, sizeof entry->IconFile);
        std::memcpy(entry->Program, copy.Program, sizeof entry->Program);
        std::memcpy(entry->Arguments, copy.Arguments, sizeof entry->Arguments);
        std::memcpy(entry->StartupDir, copy.StartupDir, sizeof entry->StartupDir);
        entry->IconNumber = copy.IconNumber;
        entry->ShowCode = copy.ShowCode;
        entry->Immoveable = copy.Immoveable;
        SaveFloaters();
        if (entry->Icon && entry->Icon != DefaultFloaterIcon)
            DestroyIcon(entry->Icon);
        entry->Icon = PickFloaterIcon(entry);
        InvalidateRect(window, nullptr, TRUE);
        LayoutCaption(index);
        return;
    }

    if (lstrcmpiA(copy.Title, DeletedTitle) != 0)
        return;
    if (SettingOn("QuorMenu", "ConfirmDelete", 1)) {
        if (!AskToDelete(entry))
            return;
        index = FindFloater(window);
        if (index < 0)
            return;
    }
    DeleteFloater(index);
}

} // namespace

LRESULT CALLBACK FloaterWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Guarded before the search, as the caption windows are.
    if (message == WM_WINDOWPOSCHANGING) {
        GuardFloaterMove(reinterpret_cast<WINDOWPOS*>(lParam), true);
        return 0;
    }
    int index = FindFloater(window);
    if (index < 0)
        return DefWindowProcA(window, message, wParam, lParam);
    AppEntry* entry = &Floaters[index];

    switch (message) {
    case WM_LBUTTONDOWN:
        return PressFloater(window, index, wParam, lParam);
    case WM_LBUTTONUP:
        DropFloater(index);
        return 0;
    case WM_CAPTURECHANGED:
        // Something else took the mouse: the drag ends where it is.
        if (Dragging && reinterpret_cast<HWND>(lParam) != window)
            EndDrag();
        return 0;
    case WM_LBUTTONDBLCLK:
        if (!SettingOn("QuorMenu", "SingleClicks", 1))
            StartFloaterProgram(entry, entry->Arguments, false);
        return 0;
    case WM_RBUTTONUP:
        ConfigureFloater(window, index);
        return 0;
    case WM_DROPFILES:
        OpenDroppedFiles(index, reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintFloaterIcon(index, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ACTIVATE:
        // Only on activation: raising (and so activating) the pair while
        // losing the activation would take it back from the window the user
        // went to.
        if (LOWORD(wParam) != WA_INACTIVE && reinterpret_cast<HWND>(lParam) != entry->CaptionWindow) {
            BringWindowToTop(entry->CaptionWindow);
            BringWindowToTop(window);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(entry->Icon);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
