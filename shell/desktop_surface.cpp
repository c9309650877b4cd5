/*
 * Runs the window that lies beneath the others and turns files dropped on it into floaters.
 * DropFiles builds one heap entry per file and posts it as WM_ADDENTRY; AddEntry later creates the
 * floater, saves the list and frees the entry. The window procedure holds the surface at the
 * bottom, both when a change is pending and on each timer tick. WM_CLOSEREQUEST destroys the
 * window, and WM_DESTROY or the end of the session leads to TearDownQuorvel, which ends the
 * message loop.
 */
#include "shell/desktop_surface.h"

#include "floaters/floaters.h"
#include "shell/app_entry.h"
#include "shell/font_metrics.h"
#include "shell/settings.h"
#include "shell/show_error.h"

#include <new>

UINT_PTR DesktopTimer = 0;

namespace {

constexpr const char* MaxFloatersText =
    "You have the maximum number of floaters on your desktop.  You will have to delete some before you "
    "can add any more.";

// Edits the pending change before it takes effect: moves and resizes are cancelled, so the surface
// keeps the bounds it was created with.
void KeepAtBottom(WINDOWPOS* position)
{
    position->hwndInsertAfter = HWND_BOTTOM;
    position->flags |= SWP_NOSIZE | SWP_NOMOVE;
}

// Left or top of a dropped file's floater: centred on the drop point
// (offset already applied), wholly on the screen.
LONG PlaceOnScreen(LONG start, LONG screen, LONG size)
{
    // The far edge is corrected first, so a floater larger than the screen ends up at 0. On a
    // screen of 1920, a start of 1900 with size 100 becomes 1820.
    if (start + size > screen)
        start = screen - size;
    if (start < 0)
        start = 0;
    return start;
}

void DropFiles(HWND window, HDROP drop)
{
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    if (count < 1) {
        DragFinish(drop);
        return;
    }
    POINT point {};
    DragQueryPoint(drop, &point);
    LONG dx = -(FloaterWidth / 2);
    LONG dy = -(FloaterHeight / 2);
    for (UINT i = 0; i < count; ++i) {
        // Posted entries are counted only once AddEntry has handled them, so it tests the limit
        // again.
        if (FloaterCount >= MaxFloaters) {
            ShowError(MaxFloatersText);
            break;
        }
        // A name that the entry cannot hold whole would make a floater
        // of some other path.
        if (DragQueryFileA(drop, i, nullptr, 0) >= UINT(EntryTextSize)) {
            // The queried length leaves out the zero, so 255 is the longest that fits. A skipped
            // file does not advance the offsets.
            ShowError("The name of a dropped file is longer than 255 characters.  It cannot become a floater.");
            continue;
        }
        AppEntry* entry = new (std::nothrow) AppEntry {};
        if (!entry) {
            ShowError("There is not enough memory free to create another floater");
            break;
        }
        // Paths keep their case: file names are case-sensitive here.
        DragQueryFileA(drop, i, entry->Program, EntryTextSize);
        EntryFromFile(entry);
        entry->IconRect.left = PlaceOnScreen(point.x + dx, ScreenWidth, FloaterWidth);
        entry->IconRect.top = PlaceOnScreen(point.y + dy, ScreenHeight, FloaterHeight);
        // A successful post hands the entry over to AddEntry; after a failed one it must be freed
        // here.
        if (!PostMessageA(window, WM_ADDENTRY, 0, LPARAM(entry))) {
            delete entry;
            break;
        }
        // Each further floater moves a quarter of its size right and down, so that several dropped
        // files do not cover each other.
        dx += FloaterWidth / 4;
        dy += FloaterHeight / 4;
    }
    DragFinish(drop);
}

void AddEntry(AppEntry* entry)
{
    if (!entry)
        return;
    if (ReadIntSetting("Restrictions", "DisableCreateFloater", 0) == 0) {
        if (FloaterCount >= MaxFloaters)
            ShowError(MaxFloatersText);
        else if (AddFloater(entry))
            SaveFloaters();
    }
    // The entry is freed on each path past the null test, so AddFloater must not keep the pointer.
    delete entry;
}

} // namespace

LRESULT CALLBACK DesktopWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_WINDOWPOSCHANGING:
        KeepAtBottom(reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_TIMER:
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // Skips the default handling, which would paint the class's background brush.
        return 0;
    case WM_LBUTTONDBLCLK:
        // The system's desktop reacts to a double click on it as usual.
        PostMessageA(GetDesktopWindow(), message, wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        return 0;
    case WM_DROPFILES:
        DropFiles(window, reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_ADDENTRY:
        AddEntry(reinterpret_cast<AppEntry*>(lParam));
        return 0;
    case WM_CLOSEREQUEST:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        TearDownQuorvel();
        return 0;
    case WM_ENDSESSION:
        // A zero wParam means the session is not ending after all, so the shell keeps running.
        if (wParam)
            TearDownQuorvel();
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool CreateDesktopSurface(HINSTANCE instance)
{
    WNDCLASSA wc {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DesktopWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "QuorIcon");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BACKGROUND + 1);
    wc.lpszClassName = DesktopClassName;
    if (!RegisterClassA(&wc)) {
        ShowError("A system error has occurred.  Cannot register the main Quorvel window class.");
        return false;
    }
    // The size comes from LoadFontAndMetrics, which must have run before. Without WS_VISIBLE the
    // window starts hidden.
    DesktopSurface = CreateWindowExA(WS_EX_TRANSPARENT, DesktopClassName, "Quorvel", WS_POPUP, 0, 0, ScreenWidth,
                                     ScreenHeight, nullptr, nullptr, instance, nullptr);
    if (!DesktopSurface) {
        ShowError("A system error has occurred.  Cannot create the main Quorvel window class.");
        return false;
    }
    return true;
}

void TearDownQuorvel()
{
    // The end of the session and the destruction of the surface may both
    // come; everything is released once.
    static bool done = false;
    if (done)
        return;
    // Set before the work, so that a call arriving while the floaters close also returns at once.
    done = true;
    KillTimer(DesktopSurface, DesktopTimer);
    CloseFloaters();
    FreeCaptionFont();
    PostQuitMessage(0);
}
