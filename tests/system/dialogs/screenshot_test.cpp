// The dialogs' classic look: the dialog with every kind of control after
// some use, and a message box with each icon. Saved as dialog.png and
// message-boxes.png into $QUORVEL_SCREENSHOT_DIR when that is set (the
// documentation's pictures come from here).
#include "dialog_fixture.h"
#include "every_control.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Both tests put real windows on the screen, read pixels back to check that they were painted, and
// save the screen when a path is configured. screenshot_path() answers an empty string when the
// variable is unset or empty; the tests then skip the save but still make their pixel checks.
// Reading and saving need the windows visible, so each test closes them last.
std::string screenshot_path(const char* name)
{
    const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR");
    return dir && *dir ? std::string(dir) + "/" + name : std::string();
}

class DialogScreenshot : public DialogTest {
protected:
    // Takes screen coordinates with the right and bottom edges excluded, as GetWindowRect gives
    // them; an empty rectangle counts 0.
    static int count_pixels(const RECT& rect, COLORREF color)
    {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x)
                count += QuorTestGetPixel(x, y) == color;
        }
        return count;
    }
    static RECT screen_rect(HWND window)
    {
        RECT rect {};
        GetWindowRect(window, &rect);
        return rect;
    }
};

TEST_F(DialogScreenshot, EveryControl)
{
    using namespace every_control;
    register_resources();
    // DialogBoxParamA does not return until the dialog ends, so it is handed to start() and the
    // test goes on to find and drive the dialog.
    start([] { return DialogBoxParamA(GetModuleHandleA(nullptr), "EveryControlBox", nullptr, proc, 0); });
    HWND dialog = find_dialog(kCaption);
    ASSERT_NE(dialog, nullptr);
    // Keys go to whatever has the focus, and each Tab moves it on, so this sequence depends on the
    // dialog's tab order.
    type("Floaters");
    press(VK_TAB);
    press(VK_DOWN);
    press(VK_TAB);
    press(VK_SPACE);
    press(VK_TAB);
    press(VK_DOWN);
    press(VK_DOWN);
    press(VK_TAB);
    press(VK_TAB);
    press(VK_RIGHT);
    press(VK_RIGHT);
    press(VK_RIGHT);
    press('T', MOD_ALT);

    // The face behind the controls, the edit's white field with its text.
    RECT client {};
    GetClientRect(dialog, &client);
    // Turns both corners into screen coordinates, which count_pixels() needs; the RECT is passed
    // as two points.
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_GT(count_pixels(client, GetSysColor(COLOR_BTNFACE)), (client.right - client.left) * (client.bottom - client.top) / 2);
    RECT edit = screen_rect(GetDlgItem(dialog, kTitle));
    // Leaves the border out of the count: a 100 by 20 edit becomes 96 by 16, or 1536 pixels, of
    // which more than 512 but not all must be white.
    InflateRect(&edit, -2, -2);
    int field = (edit.right - edit.left) * (edit.bottom - edit.top);
    int white = count_pixels(edit, GetSysColor(COLOR_WINDOW));
    EXPECT_GT(white, field / 3);
    // Fails on a blank field, since text must cover some of the white.
    EXPECT_LT(white, field);

    std::string path = screenshot_path("dialog.png");
    if (!path.empty()) {
        EXPECT_TRUE(QuorTestSaveScreen(path.c_str()));
    }
    press(VK_ESCAPE);
    EXPECT_EQ(result(), IDCANCEL);
}

TEST_F(DialogScreenshot, MessageBoxes)
{
    struct Box {
        const char* caption;
        const char* text;
        UINT type;
    };
    const Box boxes[] = {
        { "Quorvel", "You have the maximum number of floaters on your desktop.  You will have to delete some "
                     "before you can add any more.", MB_OK | MB_ICONEXCLAMATION },
        { "Quorvel", "Are you sure you want to delete Notepad?", MB_YESNO | MB_ICONQUESTION },
        { "Quorvel", "Unable to shut down Windows", MB_OK | MB_ICONSTOP },
        { "About the floaters", "Drop a file on the desktop to make a floater for it.\nDouble click it to start "
                                "its program.", MB_OKCANCEL | MB_ICONINFORMATION },
    };
    // MessageBoxA holds its thread until the box is answered, so boxes that are up together need a
    // thread each.
    std::vector<std::unique_ptr<OtherApp>> threads;
    std::vector<HWND> shown;
    for (const Box& box : boxes) {
        threads.push_back(std::make_unique<OtherApp>());
        size_t before = shown.size();
        // The box is captured by value because the lambda runs on another thread; its pointers
        // lead to string literals, which stay valid.
        threads.back()->post([box] { MessageBoxA(nullptr, box.text, box.caption, box.type); });
        pump();
        // The newest box is the topmost top-level "#32770".
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
            char name[16] {};
            GetClassNameA(w, name, sizeof name);
            if (std::string(name) == "#32770" && IsWindowVisible(w)) {
                shown.push_back(w);
                break;
            }
        }
        ASSERT_EQ(shown.size(), before + 1);
    }
    // A two by two grid.
    int x = 16;
    int y = 16;
    int row_height = 0;
    for (HWND box : shown) {
        RECT rect {};
        GetWindowRect(box, &rect);
        // Starts a new row when the box would pass the right edge. After a first box 400 wide and
        // 150 high, the next goes to x 432, or, if it does not fit there, to x 16 and y 16 + 150 +
        // 16 = 182.
        if (x + (rect.right - rect.left) > kScreenWidth) {
            x = 16;
            y += row_height + 16;
            row_height = 0;
        }
        SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += rect.right - rect.left + 16;
        // The tallest box sets the row's height. The explicit int is needed because the difference
        // is a LONG.
        row_height = std::max<int>(row_height, rect.bottom - rect.top);
    }
    // Lets the boxes repaint in their new places before the screen is saved and read.
    pump();
    std::string path = screenshot_path("message-boxes.png");
    if (!path.empty()) {
        EXPECT_TRUE(QuorTestSaveScreen(path.c_str()));
    }
    // Each box shows its icon: much of its place is not the button face.
    for (HWND box : shown) {
        HWND icon = nullptr;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            // The kind of a static control is a number in the low style bits, so the other bits
            // are masked off before comparing.
            if ((style_of(child) & SS_TYPEMASK) == SS_ICON)
                icon = child;
        }
        ASSERT_NE(icon, nullptr);
        RECT rect {};
        GetWindowRect(icon, &rect);
        int inked = 0;
        for (int py = rect.top; py < rect.bottom; ++py) {
            for (int px = rect.left; px < rect.right; ++px)
                inked += QuorTestGetPixel(px, py) != GetSysColor(COLOR_BTNFACE);
        }
        // For a 32 by 32 icon this is about a fifth of its 1024 pixels.
        EXPECT_GT(inked, 200);
    }
    // The closes are posted before any end(), since a thread stays inside MessageBoxA while its
    // box is open.
    for (HWND box : shown)
        PostMessageA(box, WM_CLOSE, 0, 0);
    for (auto& thread : threads)
        thread->end();
}

} // namespace
