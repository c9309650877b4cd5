// The icon browser: a small modal window showing five icons of a file, the
// selected one in the middle on the floater's button face, with a scroll
// bar through them and the selection's number above.
#include "edit/conf_dialogs.h"

#include "resources/quordlg.h"
#include "shell/app_entry.h"
#include "shell/desktop_surface.h"
#include "shell/show_error.h"

#include <cstdio>

namespace {

const char BrowserClass[] = "QuorBrowseWClass";

constexpr int ClientWidth = 216;
constexpr int ClientHeight = 112;
constexpr int SlotCount = 5;
constexpr int SlotSize = 36;
constexpr int PageStep = 5;
// The strip is 180 wide and 36 high, exactly SlotCount slots of SlotSize. Painting and hit testing
// both rest on this, so change the three together.
constexpr RECT IconStripRect = {18, 18, 198, 54};
constexpr RECT NumberRect = {44, 0, 172, 18};

// The one browser that can be open at a time.
HWND BrowserWindow;
HWND BrowserScrollBar;
char BrowserFile[EntryTextSize];
int HighestIndex;
int Selection;
bool BrowserDone;
HBITMAP ButtonFace;

// Paints into the given DC, or fetches and releases one of its own when given null. Icons are
// extracted anew on each call, so no handles are kept between paints.
void PaintBrowser(HDC givenDc)
{
    HDC dc = givenDc ? givenDc : GetDC(BrowserWindow);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));

    FillRect(dc, &IconStripRect, white);
    if (ButtonFace) {
        HDC faceDc = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(faceDc, ButtonFace);
        // 90 is the strip's left edge of 18 plus two slots of 36, the middle slot. The face goes
        // down before the icons so that the selected one lies on top of it.
        BitBlt(dc, 90, 18, SlotSize, SlotSize, faceDc, 0, 0, SRCCOPY);
        SelectObject(faceDc, old);
        DeleteDC(faceDc);
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        // The middle slot shows the selection itself. With Selection 0 the slots ask for -2 to 2,
        // and the first two stay blank.
        int index = Selection + slot - SlotCount / 2;
        if (index < 0 || index > HighestIndex)
            continue;
        HICON icon = ExtractIconA(hInst, BrowserFile, UINT(index));
        if (!icon)
            continue;
        // Each icon starts two pixels inside its slot, both across and down.
        DrawIcon(dc, 20 + SlotSize * slot, 20, icon);
        // ExtractIconA hands over ownership, so leaving this out would leak up to five icons per
        // paint.
        DestroyIcon(icon);
    }

    FillRect(dc, &NumberRect, white);
    char number[16];
    std::snprintf(number, sizeof number, "%d", Selection);
    // DrawTextA takes a rectangle it may modify, hence a copy of the constant.
    RECT numberRect = NumberRect;
    DrawTextA(dc, number, -1, &numberRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    if (!givenDc)
        ReleaseDC(BrowserWindow, dc);
}

// Turns a scroll code into a new selection, clamps it and repaints what depends on it. The thumb
// value is used only by the two thumb codes.
void MoveSelection(int code, int thumb)
{
    int selection = Selection;
    switch (code) {
    case SB_LINELEFT:
        selection = Selection - 1;
        break;
    case SB_LINERIGHT:
        selection = Selection + 1;
        break;
    case SB_PAGELEFT:
        selection = Selection - PageStep;
        break;
    case SB_PAGERIGHT:
        selection = Selection + PageStep;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        selection = thumb;
        break;
    case SB_LEFT:
        selection = 0;
        break;
    case SB_RIGHT:
        selection = HighestIndex;
        break;
    // Codes such as SB_ENDSCROLL change nothing and so cause no repaint.
    default:
        return;
    }
    // With a highest index of 6, a page right from 4 asks for 9 and lands on 6.
    if (selection > HighestIndex)
        selection = HighestIndex;
    if (selection < 0)
        selection = 0;
    Selection = selection;
    // A scroll bar control doesn't move its thumb by itself, so the position is set here after
    // each change.
    SetScrollPos(BrowserScrollBar, SB_CTL, Selection, TRUE);
    InvalidateRect(BrowserWindow, &IconStripRect, TRUE);
    InvalidateRect(BrowserWindow, &NumberRect, TRUE);
}

void PickByDoubleClick(int x, int y)
{
    if (!PtInRect(&IconStripRect, POINT{x, y}))
        return;
    // Undoes the slot arithmetic of PaintBrowser. At x = 100 the slot is 82 * 5 / 180 = 2, the
    // selection itself; at x = 20 it is 0, two icons before it. PtInRect excludes the right edge,
    // so the slot can't reach 5.
    int index = ((x - IconStripRect.left) * SlotCount) / (IconStripRect.right - IconStripRect.left) + Selection -
                SlotCount / 2;
    // A double click on a blank slot neither selects nor closes.
    if (index < 0 || index > HighestIndex)
        return;
    Selection = index;
    BrowserDone = true;
}

LRESULT CALLBACK BrowserWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintBrowser(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_COMMAND:
        // Both push buttons are created with this id, so either one ends the loop with the current
        // selection.
        if (LOWORD(wParam) != IDC_BROWSE_BUTTON)
            break;
        BrowserDone = true;
        return 0;
    case WM_CLOSE:
        // Closing from outside keeps the selection, as the buttons do.
        BrowserDone = true;
        // Not passing WM_CLOSE on keeps the window alive until IconBrowser destroys it after the
        // loop.
        return 0;
    case WM_HSCROLL:
        MoveSelection(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        // The casts through short keep the sign of the coordinates.
        PickByDoubleClick(short(LOWORD(lParam)), short(HIWORD(lParam)));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterBrowserClass()
{
    WNDCLASSA known;
    // The class stays registered after the window is gone, and registering the name again would
    // fail.
    if (GetClassInfoA(hInst, BrowserClass, &known))
        return true;
    WNDCLASSA wc = {};
    // Without this style the window gets no WM_LBUTTONDBLCLK, and picking by double click stops
    // working.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = BrowserWndProc;
    wc.hInstance = hInst;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = BrowserClass;
    return RegisterClassA(&wc) != 0;
}

// The parent is taken from BrowserWindow, which must be set before this is called. For a child
// window the menu parameter carries the control's id.
HWND CreateChild(LPCSTR className, LPCSTR text, DWORD style, int x, int y, int width, int height, int id)
{
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, BrowserWindow,
                           reinterpret_cast<HMENU>(INT_PTR(id)), hInst, nullptr);
}

void RunBrowserLoop()
{
    // The previous browser left this flag true, so it must be cleared or the loop would end at
    // once.
    BrowserDone = false;
    MSG msg;
    // The window test ends the loop if something destroys the window without setting the flag, for
    // instance when its owner goes away.
    while (!BrowserDone && IsWindow(BrowserWindow)) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The thread's own loop must still see the quit.
            PostQuitMessage(int(msg.wParam));
            return;
        }
        if (got < 0)
            return;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

int IconBrowser(HWND owner, LPCSTR fileName, int number)
{
    if (!RegisterBrowserClass()) {
        ShowError("System error: Cannot register browser class");
        return 0;
    }
    int count = int(INT_PTR(ExtractIconA(hInst, fileName, UINT(-1))));
    // These answers come before any shared state is touched or a window is made.
    if (count < 1)
        return -1;
    if (count == 1)
        return 0;

    HighestIndex = count - 1;
    lstrcpynA(BrowserFile, fileName, EntryTextSize);
    // An out-of-range number is moved to the nearest icon: with four icons, 9 becomes 3 and -1
    // becomes 0.
    Selection = number > HighestIndex ? HighestIndex : number;
    if (Selection < 0)
        Selection = 0;

    // The frame is whatever the platform draws around a captioned popup;
    // the client area is what the layout needs.
    const DWORD style = WS_POPUP | WS_CAPTION;
    RECT frame = {0, 0, ClientWidth, ClientHeight};
    // The call grows the rectangle outwards, so left and top may become negative and the size must
    // be taken as a difference.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    // The browser is centred on its owner, or on the screen if there is none. An owner from 100 to
    // 500 has its centre at 300, so a width of 222 gives x = 189.
    RECT around = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner)
        GetWindowRect(owner, &around);
    int x = (around.left + around.right) / 2 - width / 2;
    int y = (around.top + around.bottom) / 2 - height / 2;

    // Created without WS_VISIBLE, so the controls and the bitmap are in place before the first
    // paint.
    BrowserWindow = CreateWindowExA(0, BrowserClass, BrowserFile, style, x, y, width, height, owner, nullptr, hInst,
                                    nullptr);
    if (!BrowserWindow) {
        ShowError("System error: Cannot create icon browser window");
        return 0;
    }
    BrowserScrollBar = CreateChild("SCROLLBAR", "", SBS_HORZ, 18, 54, 180, 16, IDC_BROWSE_SCROLLBAR);
    // The range matches the icon indexes, so a thumb position can be used directly as a selection.
    SetScrollRange(BrowserScrollBar, SB_CTL, 0, HighestIndex, FALSE);
    SetScrollPos(BrowserScrollBar, SB_CTL, Selection, TRUE);
    CreateChild("BUTTON", "OK", BS_PUSHBUTTON, 24, 80, 64, 24, IDC_BROWSE_BUTTON);
    CreateChild("BUTTON", "Cancel", BS_PUSHBUTTON, 128, 80, 64, 24, IDC_BROWSE_BUTTON);
    ButtonFace = LoadBitmapA(hInst, "ButtonBmp");

    ShowWindow(BrowserWindow, SW_SHOWNORMAL);
    UpdateWindow(BrowserWindow);
    // Disabling the owner is what makes the browser modal, since the loop dispatches messages for
    // all windows of the thread.
    if (owner)
        EnableWindow(owner, FALSE);

    RunBrowserLoop();

    // Enabled again before the browser is destroyed; otherwise the system can't give activation
    // back to the owner and picks another window.
    if (owner)
        EnableWindow(owner, TRUE);
    DestroyWindow(BrowserWindow);
    // PaintBrowser, MoveSelection and CreateChild use these globals, so they are cleared with the
    // window they belong to.
    BrowserWindow = nullptr;
    BrowserScrollBar = nullptr;
    if (ButtonFace)
        DeleteObject(ButtonFace);
    ButtonFace = nullptr;
    return Selection;
}
