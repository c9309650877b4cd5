// The drop-down list combo box on the headless screen: items and choice by
// its messages, dropping down and choosing by injected mouse and keys, with
// the notifications its parent hears; and a screenshot of the lists.
#include <windows.h>
#include <win/testing.h>

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<int> g_codes;
int g_parent_presses = 0;

LRESULT parent_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && lParam) {
        int code = HIWORD(wParam);
        if (code != CBN_SETFOCUS && code != CBN_KILLFOCUS)
            g_codes.push_back(code);
        return 0;
    }
    if (message == WM_LBUTTONDOWN)
        ++g_parent_presses;
    return DefWindowProcA(window, message, wParam, lParam);
}

constexpr int kLeft = 20;
constexpr int kTop = 20;
constexpr int kWidth = 150;

class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QuorTestUseHeadless(640, 480);
        WNDCLASSA wc {};
        wc.lpfnWndProc = parent_proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "ComboTestParent";
        ASSERT_NE(RegisterClassA(&wc), 0);
        m_parent = CreateWindowExA(0, "ComboTestParent", "Combos", WS_POPUP | WS_VISIBLE, 0, 0, 600, 440,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        SetActiveWindow(m_parent);
        run();
    }

    void TearDown() override
    {
        g_codes.clear();
        g_parent_presses = 0;
        if (IsWindow(m_parent))
            DestroyWindow(m_parent);
    }

    // A drop-down list like the hot-key dialog's: room for the field and
    // eight lines of the system font below it.
    HWND make_combo(std::vector<std::string> items, int height = 24 + 8 * 16 + 2)
    {
        HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                                     kLeft, kTop, kWidth, height, m_parent,
                                     reinterpret_cast<HMENU>(INT_PTR(376)), nullptr, nullptr);
        EXPECT_NE(combo, nullptr);
        for (const std::string& item : items)
            SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(item.c_str()));
        run();
        g_codes.clear();
        return combo;
    }

    static std::vector<std::string> fruit()
    {
        return { "apple", "banana", "blueberry", "cherry", "damson" };
    }

    static std::vector<std::string> many(int count)
    {
        std::vector<std::string> result;
        for (int i = 0; i < count; ++i)
            result.push_back("Key " + std::to_string(i));
        return result;
    }

    static RECT dropped(HWND combo)
    {
        RECT rect {};
        SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&rect));
        return rect;
    }

    static HWND dropped_list(HWND combo)
    {
        RECT rect = dropped(combo);
        return WindowFromPoint(POINT { rect.left + 10, rect.top + 5 });
    }

    // The screen y of the middle of a row of the dropped list.
    static int list_row_y(HWND combo, int row)
    {
        int item = int(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
        return dropped(combo).top + 1 + row * item + item / 2;
    }

    static std::string field_text(HWND combo)
    {
        char buffer[128] {};
        GetWindowTextA(combo, buffer, sizeof buffer);
        return buffer;
    }

    static void click(int x, int y)
    {
        QuorTestAdvanceTime(1000);
        QuorTestClick(x, y, QUOR_TEST_LEFT);
        run();
    }

    static void run() { ASSERT_TRUE(QuorTestRunUntilIdle()); }

    HWND m_parent = nullptr;
};

TEST_F(ComboBoxTest, ItemsAndChoiceByMessages)
{
    HWND combo = make_combo(fruit());
    char name[32] {};
    GetClassNameA(combo, name, sizeof name);
    EXPECT_STREQ(name, "ComboBox");
    // The window is the field alone: a line of the font and the edge.
    RECT rect {};
    GetWindowRect(combo, &rect);
    EXPECT_EQ(rect.bottom - rect.top, SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0) + 8);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, WPARAM(-1), 0), rect.bottom - rect.top);

    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 3, 0), 3);
    EXPECT_EQ(field_text(combo), "cherry");
    EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 0, LPARAM("almond")), 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 4);
    char text[32] {};
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 4, LPARAM(text)), 6);
    EXPECT_STREQ(text, "cherry");
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 0, 0), 6);
    EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 0, 0), 5);
    EXPECT_EQ(SendMessageA(combo, CB_SELECTSTRING, WPARAM(-1), LPARAM("BL")), 2);
    EXPECT_EQ(field_text(combo), "blueberry");
    // None of these was the user's doing.
    EXPECT_TRUE(g_codes.empty());
}

TEST_F(ComboBoxTest, IndicesOutsideTheItemsGiveCbErr)
{
    HWND combo = make_combo(fruit());
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    char text[32] = "untouched";
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 5, LPARAM(text)), CB_ERR);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(-1), 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 9, LPARAM("x")), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 5);
    // Setting the choice past the items, or to -1, answers CB_ERR and
    // leaves nothing chosen.
    for (WPARAM bad : { WPARAM(5), WPARAM(-1) }) {
        SendMessageA(combo, CB_SETCURSEL, 1, 0);
        EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, bad, 0), CB_ERR);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(field_text(combo), "");
    }
}

// A click on the field drops the list below it; a click on an item takes
// that item and closes the list.
TEST_F(ComboBoxTest, DropDownByClickAndChooseByClick)
{
    HWND combo = make_combo(fruit());
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    click(kLeft + 30, kTop + 10);
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(GetFocus(), combo);
    EXPECT_EQ(g_codes, std::vector<int> { CBN_DROPDOWN });
    RECT field {};
    GetWindowRect(combo, &field);
    RECT list_rect = dropped(combo);
    EXPECT_EQ(list_rect.top, field.bottom);
    EXPECT_EQ(list_rect.left, field.left);
    EXPECT_EQ(list_rect.right, field.right);
    // Five items take five rows, fewer than there is room for.
    EXPECT_EQ(list_rect.bottom - list_rect.top, 5 * SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0) + 2);
    HWND list = dropped_list(combo);
    char name[32] {};
    GetClassNameA(list, name, sizeof name);
    EXPECT_STREQ(name, "ComboLBox");
    EXPECT_TRUE(IsWindowVisible(list));

    g_codes.clear();
    click(kLeft + 30, list_row_y(combo, 3));
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(field_text(combo), "cherry");
    EXPECT_EQ(g_codes, (std::vector<int> { CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE }));
    EXPECT_EQ(GetCapture(), nullptr);
}

// A click anywhere else closes the list and changes nothing; the click is
// spent on closing it.
TEST_F(ComboBoxTest, ClickOutsideClosesWithoutChange)
{
    HWND combo = make_combo(fruit());
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    click(kLeft + 30, kTop + 10);
    ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Pointing at another item shows it, but does not take it.
    QuorTestMouseMove(kLeft + 30, list_row_y(combo, 4));
    run();
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    g_codes.clear();
    g_parent_presses = 0;
    click(400, 300);
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(field_text(combo), "banana");
    EXPECT_EQ(g_codes, (std::vector<int> { CBN_SELENDCANCEL, CBN_CLOSEUP }));
    EXPECT_EQ(g_parent_presses, 0);

    // A click on the combo box itself closes it the same way.
    click(kLeft + 30, kTop + 10);
    ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    click(kLeft + kWidth - 8, kTop + 10);
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
}

// Pressing on the field and letting go over an item takes it at once.
TEST_F(ComboBoxTest, PressAndDragOntoAnItemChoosesIt)
{
    HWND combo = make_combo(fruit());
    QuorTestAdvanceTime(1000);
    QuorTestMouseMove(kLeft + kWidth - 8, kTop + 10);
    QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
    run();
    ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    QuorTestMouseMove(kLeft + 40, list_row_y(combo, 2));
    run();
    QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
    run();
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
}

// Closed, the keys change the choice at once; F4 or Alt+Down drop the
// list, in which the keys only point until Enter takes the item or Escape
// leaves the choice as it was.
TEST_F(ComboBoxTest, KeyboardSelection)
{
    HWND combo = make_combo(fruit());
    SetFocus(combo);
    run();
    struct Case {
        UINT key;
        UINT modifiers;
        int chosen;
        bool dropped;
        std::vector<int> heard;
    } cases[] = {
        { VK_DOWN, 0, 0, false, { CBN_SELCHANGE } },
        { VK_DOWN, 0, 1, false, { CBN_SELCHANGE } },
        { VK_END, 0, 4, false, { CBN_SELCHANGE } },
        { VK_DOWN, 0, 4, false, {} },
        { VK_UP, 0, 3, false, { CBN_SELCHANGE } },
        { VK_HOME, 0, 0, false, { CBN_SELCHANGE } },
        { VK_F4, 0, 0, true, { CBN_DROPDOWN } },
        { VK_DOWN, 0, 0, true, {} },
        { VK_DOWN, 0, 0, true, {} },
        { VK_RETURN, 0, 2, false, { CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE } },
        { VK_DOWN, MOD_ALT, 2, true, { CBN_DROPDOWN } },
        { VK_UP, 0, 2, true, {} },
        { VK_ESCAPE, 0, 2, false, { CBN_SELENDCANCEL, CBN_CLOSEUP } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << " modifiers " << c.modifiers);
        g_codes.clear();
        QuorTestKeyPress(c.key, c.modifiers);
        run();
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.chosen);
        EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0, c.dropped);
        EXPECT_EQ(g_codes, c.heard);
    }
    // A letter takes the next item that starts with it.
    struct Typed {
        const char* text;
        int chosen;
    } typed[] = { { "b", 1 }, { "b", 2 }, { "b", 1 }, { "d", 4 }, { "q", 4 } };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        QuorTestType(t.text);
        run();
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), t.chosen);
    }
    EXPECT_EQ(GetFocus(), combo);
}

// The 78 key names of the hot-key dialog: the list shows eight of them
// with its scroll bar, opens at the chosen one, and scrolls by its bar
// without closing.
TEST_F(ComboBoxTest, LongListOpensAtTheChoiceAndScrollsByItsBar)
{
    HWND combo = make_combo(many(78));
    SendMessageA(combo, CB_SETCURSEL, 50, 0);
    click(kLeft + 30, kTop + 10);
    HWND list = dropped_list(combo);
    ASSERT_NE(list, nullptr);
    int item = int(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    RECT list_rect = dropped(combo);
    EXPECT_EQ(list_rect.bottom - list_rect.top, 8 * item + 2);
    EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
    int top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    EXPECT_LE(top, 50);
    EXPECT_GT(top + 8, 50);

    // The bar's down arrow: the list stays down and moves on by one.
    click(list_rect.right - 9, list_rect.bottom - 9);
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), top + 1);
    EXPECT_EQ(GetCapture(), list);
    // And a choice after it still closes the list.
    click(kLeft + 30, list_row_y(combo, 0));
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), top + 1);
}

TEST_F(ComboBoxTest, DisabledComboDoesNotDrop)
{
    HWND combo = make_combo(fruit());
    EnableWindow(combo, FALSE);
    run();
    SendMessageA(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 10));
    SendMessageA(combo, WM_KEYDOWN, VK_F4, 0);
    SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 0);
    run();
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(g_codes.empty());
}

// The lists together: a list box in the fixed-pitch font with its scroll
// bar, a dropped combo box and a horizontal scroll bar.
TEST_F(ComboBoxTest, Screenshot)
{
    MoveWindow(m_parent, 0, 0, 640, 480, TRUE);
    HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY,
                                20, 220, 300, 160, m_parent, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    SendMessageA(list, WM_SETFONT, WPARAM(GetStockObject(ANSI_FIXED_FONT)), FALSE);
    const char* lines[] = {
        "C A-Space    : Top menu ",  "C A-F5       : notepad ", "  A-F6       : xterm ",
        "CSA-Home     : editor ",     "C  -Insert   : calc ",    " S -F12      : mail ",
        "C A-PageUp   : files ",      "CS -End      : top ",     "  A-F9       : clock ",
        "C A-Delete   : taskman ",   "CSA-F1       : help ",    "C  -F2       : terminal ",
        "  A-Tab      : windows ",
    };
    for (const char* line : lines)
        SendMessageA(list, LB_ADDSTRING, 0, LPARAM(line));
    SendMessageA(list, LB_SETCURSEL, 1, 0);

    HWND bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 20, 400, 180, 16,
                               m_parent, nullptr, nullptr, nullptr);
    SetScrollRange(bar, SB_CTL, 0, 12, FALSE);
    SetScrollPos(bar, SB_CTL, 4, TRUE);

    // The combo box in the dialogs' font, as in the hot-key dialog.
    HWND combo = make_combo(many(78));
    HFONT dialog_font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    SendMessageA(combo, WM_SETFONT, WPARAM(dialog_font), TRUE);
    SendMessageA(combo, CB_SETCURSEL, 5, 0);
    SetFocus(list);
    click(kLeft + 30, kTop + 10);
    QuorTestMouseMove(kLeft + 40, list_row_y(combo, 3));
    run();
    ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));

    if (const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR")) {
        std::string path = std::string(dir) + "/lists.png";
        EXPECT_TRUE(QuorTestSaveScreen(path.c_str()));
    }
    // The pointed-at row of the dropped list in the highlight colour, the
    // combo's field with the focus in the highlight, the list box's
    // selected line and its bar's arrow.
    EXPECT_EQ(QuorTestGetPixel(kLeft + 100, list_row_y(combo, 3)), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(QuorTestGetPixel(kLeft + 100, kTop + 5), GetSysColor(COLOR_HIGHLIGHT));
    int line = int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(QuorTestGetPixel(250, 221 + line + 1), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
    DestroyWindow(combo);
    DeleteObject(dialog_font);
}

} // namespace
