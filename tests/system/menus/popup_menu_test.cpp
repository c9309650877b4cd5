// TrackPopupMenu: the command it returns or sends, submenus, where the
// popup goes, and the calls it refuses.
#include "menu_fixture.h"

namespace menutest {
namespace {

// Queues key presses before calling TrackPopupMenu, since that call runs a message loop of its own
// and comes back only when the popup has closed. What has to be seen while it is open is read in
// when_idle steps, which run inside that loop and then drive or end the menu. What the window
// received is read afterwards from the message log, and forget() empties that log so the next
// round counts afresh. Each test starts with one window and a menu whose first row opens a
// submenu.
void press(UINT key)
{
    QuorTestKeyPress(key, 0);
}

class PopupMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        m_window = make_window(WS_OVERLAPPEDWINDOW, 100, 80, 300, 200);
        m_file = CreatePopupMenu();
        AppendMenuA(m_file, MF_STRING, 301, "&Open");
        AppendMenuA(m_file, MF_STRING, 302, "&Save");
        // Rows by position: 0 opens m_file, 1 is the separator, 2 is Tidy and 3 is Exit, which is
        // the "i-ii" given to row_point below.
        m_menu = CreatePopupMenu();
        AppendMenuA(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_file), "&File");
        AppendMenuA(m_menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(m_menu, MF_STRING | MF_CHECKED, 303, "&Tidy\tCtrl+T");
        AppendMenuA(m_menu, MF_STRING, 304, "E&xit");
    }

    void TearDown() override
    {
        // DestroyMenu also destroys attached submenus, so m_file goes with m_menu and must not be
        // destroyed again.
        DestroyMenu(m_menu);
        MenuTest::TearDown();
    }

    BOOL track(UINT flags, int x = 150, int y = 150)
    {
        // With TPM_RETURNCMD the BOOL holds the chosen command's id, or 0 when nothing was chosen;
        // without it, it only tells success.
        return TrackPopupMenu(m_menu, flags, x, y, 0, m_window, nullptr);
    }

    HWND m_window = nullptr;
    HMENU m_menu = nullptr;
    HMENU m_file = nullptr;
};

TEST_F(PopupMenuTest, ReturnsTheCommandOrSendsItAsWmCommand)
{
    // Nothing is lit at first, so Up goes to the last row, Exit, 304.
    press(VK_UP);
    press(VK_RETURN);
    EXPECT_EQ(track(TPM_RETURNCMD), 304);
    EXPECT_TRUE(logged(WM_COMMAND).empty());
    std::vector<Logged> loop = logged(WM_ENTERMENULOOP);
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_EQ(loop[0].wParam, WPARAM(TRUE));
    std::vector<Logged> init = logged(WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(HIWORD(init[0].lParam), 0);

    forget();
    QuorTestType("t");
    EXPECT_TRUE(track(0));
    // Read with no run() in between: the command must have reached the window by the time track
    // returns.
    std::vector<Logged> sent = logged(WM_COMMAND);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, MAKEWPARAM(303, 0));

    forget();
    press(VK_ESCAPE);
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    QuorTestType("x");
    EXPECT_TRUE(track(TPM_NONOTIFY));
    EXPECT_TRUE(logged(WM_COMMAND).empty());
    EXPECT_TRUE(logged(WM_CHAR).empty());
}

TEST_F(PopupMenuTest, SubmenusOpenFromTheKeyboardAndTheMouse)
{
    // Right opens the submenu with its first row lit, Left closes it again.
    press(VK_DOWN);
    press(VK_RIGHT);
    press(VK_LEFT);
    press(VK_RIGHT);
    press(VK_DOWN);
    press(VK_RETURN);
    EXPECT_EQ(track(TPM_RETURNCMD), 302);
    std::vector<Logged> init = logged(WM_INITMENUPOPUP);
    // One for the menu itself and one for each of the two times Right opens the submenu.
    ASSERT_EQ(init.size(), 3u);
    EXPECT_EQ(reinterpret_cast<HMENU>(init[1].wParam), m_file);
    EXPECT_EQ(LOWORD(init[1].lParam), 0);

    // Pointing at the row opens the submenu beside it; a click there chooses.
    forget();
    size_t submenus = 0;
    RECT parent {};
    RECT child {};
    when_idle({
        [&] {
            parent = popup_rect();
            POINT file = row_point("i-ii", 0);
            QuorTestMouseMove(file.x, file.y);
        },
        [&] {
            std::vector<RECT> open = popup_rects();
            submenus = open.size();
            for (const RECT& rect : open) {
                if (!EqualRect(&rect, &parent))
                    child = rect;
            }
            // The middle of the child's second row, Save: past the border, one whole row and half
            // of the next.
            QuorTestClick(child.left + 20, child.top + kBorder + kRow + kRow / 2, QUOR_TEST_LEFT);
        },
    });
    EXPECT_EQ(track(TPM_RETURNCMD), 302);
    EXPECT_EQ(submenus, 2u);
    EXPECT_EQ(child.left, parent.right - kBorder);
    EXPECT_EQ(child.top, parent.top);
}

TEST_F(PopupMenuTest, AlignsOnThePointAndStaysOnTheScreen)
{
    const struct {
        const char* name;
        UINT flags;
        int x, y;
        bool right_at_x, bottom_at_y;  // else left at x, top at y
    } cases[] = {
        { "left top", TPM_LEFTALIGN | TPM_TOPALIGN, 150, 150, false, false },
        { "right bottom", TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 400, 300, true, true },
        // Past the right or the bottom edge it opens to the other side.
        { "near the corner", 0, 630, 470, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RECT open {};
        when_idle({ [&] {
            open = popup_rect();
            EndMenu();
        } });
        // EndMenu chooses nothing, hence 0. The last case asks for left and top at (630, 470) but
        // must end with its right edge and bottom there.
        EXPECT_EQ(track(c.flags | TPM_RETURNCMD, c.x, c.y), 0);
        EXPECT_EQ(c.right_at_x ? open.right : open.left, c.x);
        EXPECT_EQ(c.bottom_at_y ? open.bottom : open.top, c.y);
        EXPECT_GE(open.left, 0);
        EXPECT_LE(open.right, kScreenWidth);
        EXPECT_LE(open.bottom, kScreenHeight);
    }
}

TEST_F(PopupMenuTest, RefusesASecondMenuAndBadHandles)
{
    // Starts TRUE so that the check below fails if the step never runs.
    BOOL nested = TRUE;
    DWORD error = 0;
    when_idle({ [&] {
        nested = track(TPM_RETURNCMD);
        error = GetLastError();
        EndMenu();
    } });
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    EXPECT_FALSE(nested);
    EXPECT_EQ(error, DWORD(ERROR_POPUP_ALREADY_ACTIVE));

    SetLastError(0);
    EXPECT_FALSE(TrackPopupMenu(nullptr, 0, 10, 10, 0, m_window, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
    EXPECT_FALSE(TrackPopupMenu(m_menu, 0, 10, 10, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    HMENU empty = CreatePopupMenu();
    EXPECT_FALSE(TrackPopupMenu(empty, TPM_RETURNCMD, 10, 10, 0, m_window, nullptr));
    DestroyMenu(empty);
    EXPECT_FALSE(EndMenu());
    EXPECT_EQ(popup(), nullptr);
}

} // namespace
} // namespace menutest
