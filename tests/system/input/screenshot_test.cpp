// The window system's classic look in one scene: an inactive and an active
// captioned window, a message with its icon and wrapped text, and an icon
// on a button face with its label on the desktop. Saved as
// window-system.png into $QUORVEL_SCREENSHOT_DIR when that is set (the
// documentation's picture comes from here).
#include "input_fixture.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kMessage =
    "The window system draws captions, frames and buttons in the classic raised style, "
    "and wraps long text at the blanks between its words.";
constexpr const char* kLabel = "Exclamation icon";

// The handler and the painters share these. A handle is null until its window has been made, so a
// WM_PAINT that came earlier would find no painter and get the default handling.
HICON g_icon = nullptr;
HWND g_background = nullptr;
HWND g_message = nullptr;
HWND g_button = nullptr;
HWND g_label = nullptr;

void paint_background(HDC dc, const RECT& client)
{
    // A system colour index plus one stands in for a brush here; nothing has to be created or
    // deleted.
    FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    RECT text = client;
    InflateRect(&text, -8, -6);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ font = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    DrawTextA(dc, "Floaters lie on the desktop; a double click starts their program.", -1, &text,
              DT_WORDBREAK | DT_NOPREFIX);
    // The previous font goes back before the painter returns, as the device context is handed back
    // by EndPaint.
    SelectObject(dc, font);
}

void paint_message(HDC dc, const RECT& client)
{
    FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    DrawIcon(dc, 16, 16, g_icon);
    // The text starts at 64: 16 of margin, 32 of icon and 16 of gap. The 48 pixels kept free at
    // the bottom hold the button, whose top is 36 above the edge.
    RECT text { 64, 16, client.right - 16, client.bottom - 48 };
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ font = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    DrawTextA(dc, kMessage, -1, &text, DT_WORDBREAK | DT_NOPREFIX);
    // An OK button, drawn as a push button is.
    RECT ok { (client.right - 75) / 2, client.bottom - 36, (client.right + 75) / 2, client.bottom - 13 };
    FrameRect(dc, &ok, reinterpret_cast<HBRUSH>(COLOR_WINDOWFRAME + 1));
    // Shrinking by one pixel puts the raised edge inside the dark frame. BF_MIDDLE fills the face,
    // so the caption has to be drawn after it.
    InflateRect(&ok, -1, -1);
    DrawEdge(dc, &ok, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    DrawTextA(dc, "OK", -1, &ok, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, font);
}

void paint_button(HDC dc, const RECT& client)
{
    RECT face = client;
    // BF_MIDDLE fills the inside too, so no separate background fill is needed.
    DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    // In the 36 pixel window this gives 2, 2, just inside the two pixel edge.
    DrawIcon(dc, (client.right - 32) / 2, (client.bottom - 32) / 2, g_icon);
}

void paint_label(HDC dc, const RECT& client)
{
    // The same colour as the desktop, so that the label seems to lie directly on it.
    FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_BACKGROUND + 1));
    RECT text = client;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    HGDIOBJ font = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    DrawTextA(dc, kLabel, -1, &text, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, font);
}

class ScreenshotTest : public InputTest {};

TEST_F(ScreenshotTest, WindowSystem)
{
    g_icon = LoadIconA(nullptr, IDI_EXCLAMATION);
    ASSERT_NE(g_icon, nullptr);
    handle([](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_PAINT)
            return false;
        void (*painter)(HDC, const RECT&) = nullptr;
        if (hwnd == g_background) painter = paint_background;
        else if (hwnd == g_message) painter = paint_message;
        else if (hwnd == g_button) painter = paint_button;
        else if (hwnd == g_label) painter = paint_label;
        // Decided before BeginPaint, which would mark the window as painted even though nothing
        // had been drawn.
        if (!painter)
            return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        painter(dc, client);
        EndPaint(hwnd, &ps);
        result = 0;
        return true;
    });

    g_background = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 32, 28, 300, 190);
    SetWindowTextA(g_background, "Desktop notes");
    g_message = make_window(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 190,
                            150, 360, 170);
    SetWindowTextA(g_message, "Quorvel");
    g_button = make_window(WS_POPUP | WS_VISIBLE, 60, 330, 36, 36);
    g_label = make_window(WS_POPUP | WS_VISIBLE, 40, 368, 76, 32);
    // The order matters: the second call takes the activation away from the first window, which
    // gives one inactive and one active caption in the scene.
    SetActiveWindow(g_background);
    SetActiveWindow(g_message);
    run();

    // Without the variable no file is written, and the pixel checks below run either way.
    if (const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR")) {
        std::string path = std::string(dir) + "/window-system.png";
        EXPECT_TRUE(QuorTestSaveScreen(path.c_str()));
    }

    // The active caption, the inactive one, the raised button face, the
    // icon's yellow on it and the label's white ink on the desktop.
    EXPECT_EQ(QuorTestGetPixel(400, 160), GetSysColor(COLOR_ACTIVECAPTION));
    // Both caption points are 10 pixels below their window's top. This one, at y 38, is also clear
    // of the message window, which overlaps the other from y 150 down.
    EXPECT_EQ(QuorTestGetPixel(220, 38), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(QuorTestGetPixel(62, 332), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(QuorTestGetPixel(60, 330), GetSysColor(COLOR_3DLIGHT));
    // Searches the button's 36 by 36 pixels and stops at the first match. The ranges accept any
    // strong yellow, so the test doesn't hang on one exact shade.
    bool yellow = false;
    for (int y = 330; y < 366 && !yellow; ++y) {
        for (int x = 60; x < 96 && !yellow; ++x) {
            COLORREF c = QuorTestGetPixel(x, y);
            yellow = GetRValue(c) > 200 && GetGValue(c) > 180 && GetBValue(c) < 90;
        }
    }
    EXPECT_TRUE(yellow);
    int ink = 0;
    for (int y = 368; y < 400; ++y) {
        for (int x = 40; x < 116; ++x) {
            COLORREF c = QuorTestGetPixel(x, y);
            // Each comparison adds 0 or 1, which counts the near-white pixels in the label's 76 by
            // 32 area. A minimum count shows that text was drawn without fixing the shape of the
            // letters.
            ink += GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200;
        }
    }
    EXPECT_GT(ink, 40);
}

} // namespace
