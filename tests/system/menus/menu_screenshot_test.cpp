// The window menu in its classic look: a sizing window's menu open over
// the desktop, with greyed entries, separators, an accelerator and the
// highlight bar. Saved as window-menu.png into $QUORVEL_SCREENSHOT_DIR when
// that is set (the documentation's picture comes from here).
#include "menu_fixture.h"

#include <cstdlib>
#include <cmath>
#include <string>

namespace menutest {
namespace {

LRESULT desktop_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// The pixels within a rectangle of the screen that are close to a colour
// (text is smoothed, so its ink is only near the colour at its edges).
int count_of(COLORREF color, const RECT& area)
{
    auto near = [](int a, int b) { return std::abs(a - b) <= 40; };
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            COLORREF c = QuorTestGetPixel(x, y);
            count += near(GetRValue(c), GetRValue(color)) && near(GetGValue(c), GetGValue(color))
                && near(GetBValue(c), GetBValue(color));
        }
    }
    return count;
}

class MenuScreenshotTest : public MenuTest {};

TEST_F(MenuScreenshotTest, WindowMenu)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = desktop_proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BACKGROUND + 1);
    wc.lpszClassName = "MenuShotDesktop";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND desktop = CreateWindowExA(0, "MenuShotDesktop", "", WS_POPUP, 0, 0, kScreenWidth, kScreenHeight,
                                   nullptr, nullptr, nullptr, nullptr);
    SetWindowPos(desktop, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);

    HWND sizer = make_window(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 150, 70,
                             330, 230, "Quorvel Sizer");
    RECT client {};
    GetClientRect(sizer, &client);
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 6, 6,
                                client.right - 12, client.bottom - 44, sizer, nullptr, nullptr, nullptr);
    SendMessageA(list, WM_SETFONT, WPARAM(GetStockObject(ANSI_FIXED_FONT)), FALSE);
    for (const char* name : { "XTerm", "Gimp", "Navigator", "Emacs" })
        SendMessageA(list, LB_ADDSTRING, 0, LPARAM(name));
    HWND button = CreateWindowExA(0, "BUTTON", "Delete", WS_CHILD | WS_VISIBLE | WS_DISABLED,
                                  (client.right - 75) / 2, client.bottom - 32, 75, 23, sizer, nullptr,
                                  nullptr, nullptr);
    SendMessageA(button, WM_SETFONT, WPARAM(GetStockObject(ANSI_VAR_FONT)), FALSE);

    HMENU menu = GetSystemMenu(sizer, FALSE);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 100, "Si&zing On");
    AppendMenuA(menu, MF_STRING, 125, "&About Quorvel");
    run();

    const char* rows = "iiiii-i-ii";
    RECT open {};
    when_idle({
        [] { QuorTestKeyPress(VK_DOWN, 0); },
        [&] {
            open = popup_rect();
            if (const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR")) {
                std::string path = std::string(dir) + "/window-menu.png";
                EXPECT_TRUE(QuorTestSaveScreen(path.c_str()));
            }
            // The raised border and the menu face.
            EXPECT_EQ(QuorTestGetPixel(open.left, open.top), GetSysColor(COLOR_3DLIGHT));
            EXPECT_EQ(QuorTestGetPixel(open.right - 1, open.bottom - 1), GetSysColor(COLOR_3DDKSHADOW));
            EXPECT_EQ(QuorTestGetPixel(open.right - 6, row_point(rows, 2).y), GetSysColor(COLOR_MENU));
            // "&Move" on the highlight bar in the highlight text colour.
            POINT move = row_point(rows, 1);
            RECT bar { open.left + kBorder, move.y - kRow / 2, open.right - kBorder, move.y + kRow / 2 };
            EXPECT_EQ(QuorTestGetPixel(open.right - 6, move.y), GetSysColor(COLOR_HIGHLIGHT));
            EXPECT_GT(count_of(GetSysColor(COLOR_HIGHLIGHTTEXT), bar), 10);
            // "&Restore" and "Ma&ximize" etched in grey and white, "&Size" in black.
            for (int row : { 0, 4 }) {
                POINT at = row_point(rows, row);
                RECT label { open.left + 20, at.y - 7, open.right - 20, at.y + 8 };
                EXPECT_GT(count_of(GetSysColor(COLOR_BTNSHADOW), label), 10) << row;
                EXPECT_GT(count_of(GetSysColor(COLOR_BTNHIGHLIGHT), label), 10) << row;
                EXPECT_EQ(count_of(GetSysColor(COLOR_MENUTEXT), label), 0) << row;
            }
            POINT size = row_point(rows, 2);
            RECT size_label { open.left + 20, size.y - 7, open.right - 20, size.y + 8 };
            EXPECT_GT(count_of(GetSysColor(COLOR_MENUTEXT), size_label), 10);
            // The separator: a grey line over a white one, across the face.
            POINT separator = row_point(rows, 5);
            int grey = separator.y - 1;
            EXPECT_EQ(QuorTestGetPixel(open.left + 30, grey), GetSysColor(COLOR_BTNSHADOW));
            EXPECT_EQ(QuorTestGetPixel(open.left + 30, grey + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
            QuorTestKeyPress(VK_ESCAPE, 0);
        },
    });
    QuorTestKeyPress(VK_SPACE, MOD_ALT);
    run();
    EXPECT_EQ(steps_left(), 0u);
    EXPECT_GT(open.right, open.left);
    // The controls' state goes with their windows.
    DestroyWindow(sizer);
}

} // namespace
} // namespace menutest
