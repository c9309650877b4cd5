// The list box on the headless screen: items by its messages, selection by
// injected mouse and keys with the notifications its parent hears,
// scrolling, the fixed-pitch font's columns and the classic look.
#include <windows.h>
#include <win/testing.h>

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Notice {
    int id;
    int code;
    HWND control;
    LRESULT selection;  // LB_GETCURSEL when it was heard
};

std::vector<Notice> g_notices;
std::function<void(const Notice&)> g_on_notice;

LRESULT parent_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && lParam) {
        HWND control = reinterpret_cast<HWND>(lParam);
        Notice notice { LOWORD(wParam), HIWORD(wParam), control, SendMessageA(control, LB_GETCURSEL, 0, 0) };
        g_notices.push_back(notice);
        if (g_on_notice)
            g_on_notice(notice);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<int> codes()
{
    std::vector<int> result;
    for (const Notice& n : g_notices) {
        if (n.code != LBN_SETFOCUS && n.code != LBN_KILLFOCUS)
            result.push_back(n.code);
    }
    return result;
}

// A list box at (20, 20) with a one-pixel border: its items start at
// y = 21 on the screen, one line of the font apart.
constexpr int kLeft = 20;
constexpr int kTop = 20;

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QuorTestUseHeadless(640, 480);
        WNDCLASSA wc {};
        wc.lpfnWndProc = parent_proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "ListTestParent";
        ASSERT_NE(RegisterClassA(&wc), 0);
        m_parent = CreateWindowExA(0, "ListTestParent", "Lists", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        SetActiveWindow(m_parent);
        run();
    }

    void TearDown() override
    {
        g_on_notice = nullptr;
        g_notices.clear();
        if (IsWindow(m_parent))
            DestroyWindow(m_parent);
    }

    HWND make_list(DWORD style = LBS_NOTIFY | WS_VSCROLL, int height = 100,
                   std::vector<const char*> items = {})
    {
        HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, kLeft,
                                    kTop, 200, height, m_parent, reinterpret_cast<HMENU>(INT_PTR(200)),
                                    nullptr, nullptr);
        EXPECT_NE(list, nullptr);
        for (const char* item : items)
            SendMessageA(list, LB_ADDSTRING, 0, LPARAM(item));
        run();
        g_notices.clear();
        return list;
    }

    static std::vector<const char*> numbered(int count)
    {
        static std::vector<std::string> names;
        names.clear();
        for (int i = 0; i < count; ++i)
            names.push_back("Item " + std::to_string(i));
        std::vector<const char*> result;
        for (const std::string& name : names)
            result.push_back(name.c_str());
        return result;
    }

    static int item_height(HWND list) { return int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)); }

    // The screen y of the middle of a visible row.
    static int row_y(HWND list, int row) { return kTop + 1 + row * item_height(list) + item_height(list) / 2; }

    static std::string text_of(HWND list, int index)
    {
        char buffer[256] {};
        LRESULT length = SendMessageA(list, LB_GETTEXT, WPARAM(index), LPARAM(buffer));
        EXPECT_EQ(length, SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0));
        return buffer;
    }

    static void run() { ASSERT_TRUE(QuorTestRunUntilIdle()); }

    HWND m_parent = nullptr;
};

TEST_F(ListBoxTest, ItemsKeepTheirOrderAndTheSelectionFollowsThem)
{
    HWND list = make_list(LBS_NOTIFY, 100, { "one", "two", "three" });
    char name[32] {};
    GetClassNameA(list, name, sizeof name);
    EXPECT_STREQ(name, "ListBox");
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 0, LPARAM("zero")), 0);
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, WPARAM(-1), LPARAM("four")), 4);
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, LPARAM("five")), 5);
    std::vector<std::string> texts;
    for (int i = 0; i < 6; ++i)
        texts.push_back(text_of(list, i));
    EXPECT_EQ(texts, (std::vector<std::string> { "zero", "one", "two", "three", "four", "five" }));
    // "two" stays selected as items come and go before it.
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 5);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 1, 0), 4);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);

    EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 2, 0x1234), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 0x1234);
    EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, WPARAM(-1), LPARAM("TH")), 1);
    EXPECT_EQ(SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Four")), 2);
    EXPECT_EQ(SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("fou")), LB_ERR);
    // The programs's own changes are not notified.
    run();
    EXPECT_TRUE(codes().empty());

    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, IndicesOutsideTheItemsGiveLbErr)
{
    HWND list = make_list(LBS_NOTIFY, 100, { "one", "two" });
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    char buffer[64] = "untouched";
    struct Case {
        const char* what;
        UINT message;
        WPARAM index;
        LPARAM lParam;
    } cases[] = {
        { "text past the end", LB_GETTEXT, 2, LPARAM(buffer) },
        { "text at -1", LB_GETTEXT, WPARAM(-1), LPARAM(buffer) },
        { "text without a buffer", LB_GETTEXT, 0, 0 },
        { "length", LB_GETTEXTLEN, 5, 0 },
        { "delete", LB_DELETESTRING, 2, 0 },
        { "insert past the end", LB_INSERTSTRING, 3, LPARAM("x") },
        { "add nothing", LB_ADDSTRING, 0, 0 },
        { "select", LB_SETCURSEL, 9, 0 },
        { "top", LB_SETTOPINDEX, 2, 0 },
        { "data", LB_GETITEMDATA, 2, 0 },
        { "set data", LB_SETITEMDATA, 2, 7 },
        { "rectangle", LB_GETITEMRECT, 2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SendMessageA(list, c.message, c.index, c.lParam), LB_ERR);
    }
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    // -1 removes the selection, and answers LB_ERR all the same.
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, ClickSelectsAndTellsOnlyOfChanges)
{
    HWND list = make_list(LBS_NOTIFY, 100, { "one", "two", "three" });
    QuorTestClick(kLeft + 30, row_y(list, 2), QUOR_TEST_LEFT);
    run();
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    ASSERT_EQ(codes(), std::vector<int> { LBN_SELCHANGE });
    EXPECT_EQ(g_notices.back().id, 200);
    EXPECT_EQ(g_notices.back().control, list);
    EXPECT_EQ(g_notices.back().selection, 2);

    // The same item again, and the empty space below the items: no change.
    g_notices.clear();
    QuorTestAdvanceTime(1000);
    QuorTestClick(kLeft + 30, row_y(list, 2), QUOR_TEST_LEFT);
    QuorTestAdvanceTime(1000);
    QuorTestClick(kLeft + 30, row_y(list, 4), QUOR_TEST_LEFT);
    run();
    EXPECT_TRUE(codes().empty());
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);

    // A press dragged over the items carries the selection along.
    QuorTestAdvanceTime(1000);
    QuorTestMouseMove(kLeft + 30, row_y(list, 0));
    QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
    run();
    QuorTestMouseMove(kLeft + 30, row_y(list, 1));
    QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
    run();
    EXPECT_EQ(codes(), (std::vector<int> { LBN_SELCHANGE, LBN_SELCHANGE }));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListBoxTest, WithoutLbsNotifyTheParentHearsNothing)
{
    HWND list = make_list(0, 100, { "one", "two" });
    QuorTestClick(kLeft + 30, row_y(list, 1), QUOR_TEST_LEFT);
    QuorTestClick(kLeft + 30, row_y(list, 1), QUOR_TEST_LEFT);
    run();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(codes().empty());
}

// A double click selects the line and then tells of it, so that the
// parent reads the line that was double-clicked.
TEST_F(ListBoxTest, DoubleClickSelectsThenNotifies)
{
    HWND list = make_list(LBS_NOTIFY, 100, { "one", "two", "three" });
    QuorTestClick(kLeft + 30, row_y(list, 1), QUOR_TEST_LEFT);
    QuorTestClick(kLeft + 30, row_y(list, 1), QUOR_TEST_LEFT);
    run();
    ASSERT_EQ(codes(), (std::vector<int> { LBN_SELCHANGE, LBN_DBLCLK }));
    EXPECT_EQ(g_notices.back().selection, 1);

    // Double-clicking where there is no item tells nothing.
    g_notices.clear();
    QuorTestAdvanceTime(1000);
    QuorTestClick(kLeft + 30, row_y(list, 4), QUOR_TEST_LEFT);
    QuorTestClick(kLeft + 30, row_y(list, 4), QUOR_TEST_LEFT);
    run();
    EXPECT_TRUE(codes().empty());
}

// The parent may destroy the list box while it tells of a change.
TEST_F(ListBoxTest, ParentMayDestroyTheListInANotification)
{
    HWND list = make_list(LBS_NOTIFY, 100, { "one", "two" });
    g_on_notice = [&](const Notice& n) {
        if (n.code == LBN_SELCHANGE)
            DestroyWindow(n.control);
    };
    QuorTestClick(kLeft + 30, row_y(list, 1), QUOR_TEST_LEFT);
    QuorTestClick(kLeft + 30, row_y(list, 1), QUOR_TEST_LEFT);
    run();
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(codes(), std::vector<int> { LBN_SELCHANGE });
}

TEST_F(ListBoxTest, KeysMoveTheSelection)
{
    HWND list = make_list(LBS_NOTIFY | WS_VSCROLL, 100, numbered(20));
    SetFocus(list);
    run();
    // Rows of 16 pixels in a 96-pixel client area: six whole rows, pages of five.
    ASSERT_EQ(item_height(list), 16);
    struct Case {
        UINT key;
        int expected;
    } cases[] = {
        { VK_DOWN, 0 },  { VK_DOWN, 1 }, { VK_NEXT, 6 }, { VK_NEXT, 11 }, { VK_UP, 10 },
        { VK_PRIOR, 5 }, { VK_END, 19 }, { VK_DOWN, 19 }, { VK_HOME, 0 }, { VK_UP, 0 },
    };
    int previous = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        g_notices.clear();
        QuorTestKeyPress(c.key, 0);
        run();
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), c.expected);
        EXPECT_EQ(codes().size(), c.expected != previous ? 1u : 0u);
        previous = c.expected;
        // The selection is always in view.
        int top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
        EXPECT_LE(top, c.expected);
        EXPECT_GT(top + 6, c.expected);
    }
}

TEST_F(ListBoxTest, TypedLetterSelectsTheNextItemStartingWithIt)
{
    HWND list = make_list(LBS_NOTIFY, 100, { "apple", "Banana", "blueberry", "cherry" });
    SetFocus(list);
    run();
    struct Case {
        const char* typed;
        int expected;
    } cases[] = { { "b", 1 }, { "b", 2 }, { "B", 1 }, { "c", 3 }, { "z", 3 }, { "a", 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QuorTestType(c.typed);
        run();
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), c.expected);
    }
}

// A long list shows its scroll bar and scrolls by it, by the keys and by a
// drag past its end; a short one has no bar.
TEST_F(ListBoxTest, LongListScrolls)
{
    HWND list = make_list(LBS_NOTIFY | WS_VSCROLL, 100, numbered(3));
    RECT client {};
    GetClientRect(list, &client);
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(client.right, 198);
    for (const char* item : numbered(30))
        SendMessageA(list, LB_ADDSTRING, 0, LPARAM(item));
    run();
    EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 198 - GetSystemMetrics(SM_CXVSCROLL));
    int visible = int(client.bottom) / item_height(list);
    int min = 0;
    int max = 0;
    GetScrollRange(list, SB_VERT, &min, &max);
    EXPECT_EQ(max, 32);

    // The bar's down arrow, at the bottom of its right edge.
    int bar_x = kLeft + 1 + client.right + 8;
    QuorTestClick(bar_x, kTop + 1 + client.bottom - 8, QUOR_TEST_LEFT);
    run();
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);
    // Its thumb dragged to the bottom shows the last page.
    QuorTestAdvanceTime(1000);
    QuorTestMouseMove(bar_x, kTop + 1 + 16 + 2);
    QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
    QuorTestMouseMove(bar_x, kTop + 300);
    QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
    run();
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 33 - visible);

    // Home, then a drag from the first row to below the list: the
    // selection goes one past the last row in view and the list follows.
    SetFocus(list);
    QuorTestKeyPress(VK_HOME, 0);
    run();
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
    QuorTestAdvanceTime(1000);
    QuorTestMouseMove(kLeft + 30, row_y(list, 0));
    QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
    run();  // the press takes the mouse before it moves
    QuorTestMouseMove(kLeft + 30, row_y(list, visible - 1));
    QuorTestMouseMove(kLeft + 30, kTop + 200);
    QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
    run();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), visible);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 1);

    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 5, 0), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 5);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 5);
}

TEST_F(ListBoxTest, HeightIsAWholeNumberOfLinesUnlessToldOtherwise)
{
    HWND whole = make_list(0, 100);
    RECT client {};
    GetClientRect(whole, &client);
    EXPECT_EQ(client.bottom, 96);
    HWND exact = make_list(LBS_NOINTEGRALHEIGHT, 100);
    GetClientRect(exact, &client);
    EXPECT_EQ(client.bottom, 98);
}

// The fixed-pitch font puts the characters at the same offset of two lines
// in the same pixel columns: "ab  cd" has ink where "abcdef" has it in the
// cells of a, b, c and d, and none in the cells of its two blanks.
TEST_F(ListBoxTest, FixedPitchFontLinesUpColumns)
{
    HWND list = make_list(LBS_NOINTEGRALHEIGHT, 100, { "ab  cd", "abcdef" });
    HFONT fixed = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
    SendMessageA(list, WM_SETFONT, WPARAM(fixed), TRUE);
    run();
    HDC dc = GetDC(list);
    SelectObject(dc, fixed);
    TEXTMETRICA metrics {};
    GetTextMetricsA(dc, &metrics);
    SIZE one {};
    SIZE six {};
    GetTextExtentPoint32A(dc, "a", 1, &one);
    GetTextExtentPoint32A(dc, "abcdef", 6, &six);
    ReleaseDC(list, dc);
    ASSERT_EQ(six.cx, 6 * one.cx);
    EXPECT_EQ(item_height(list), metrics.tmHeight);

    RECT first {};
    RECT second {};
    SendMessageA(list, LB_GETITEMRECT, 0, LPARAM(&first));
    SendMessageA(list, LB_GETITEMRECT, 1, LPARAM(&second));
    EXPECT_EQ(second.top - first.top, metrics.tmHeight);

    // Which cells of a line hold ink, read from the screen.
    auto inked_cells = [&](const RECT& item) {
        std::vector<bool> cells(6, false);
        int x0 = kLeft + 1 + 2;
        for (int cell = 0; cell < 6; ++cell) {
            for (int x = x0 + cell * one.cx; x < x0 + (cell + 1) * one.cx; ++x) {
                for (int y = kTop + 1 + item.top; y < kTop + 1 + item.bottom; ++y) {
                    if (QuorTestGetPixel(x, y) != RGB(255, 255, 255))
                        cells[size_t(cell)] = true;
                }
            }
        }
        return cells;
    };
    EXPECT_EQ(inked_cells(first), (std::vector<bool> { true, true, false, false, true, true }));
    EXPECT_EQ(inked_cells(second), (std::vector<bool>(6, true)));

    // And the first ink of the shared "ab" is in the same column on both lines.
    auto first_ink = [&](const RECT& item) {
        for (int x = kLeft + 1; x < kLeft + 1 + 2 * one.cx + 2; ++x) {
            for (int y = kTop + 1 + item.top; y < kTop + 1 + item.bottom; ++y) {
                if (QuorTestGetPixel(x, y) != RGB(255, 255, 255))
                    return x;
            }
        }
        return -1;
    };
    EXPECT_EQ(first_ink(first), first_ink(second));
    EXPECT_GT(first_ink(first), 0);
}

TEST_F(ListBoxTest, SelectedItemInTheHighlightColours)
{
    HWND list = make_list(LBS_NOTIFY, 100, { "one", "two" });
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    run();
    int y_selected = kTop + 1 + item_height(list) + 1;
    EXPECT_EQ(QuorTestGetPixel(kLeft + 150, y_selected), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(QuorTestGetPixel(kLeft + 150, kTop + 2), GetSysColor(COLOR_WINDOW));
    // The selected text is drawn in the highlight's text colour.
    bool white_text = false;
    for (int x = kLeft + 3; x < kLeft + 40; ++x) {
        for (int y = y_selected; y < y_selected + item_height(list) - 2; ++y)
            white_text = white_text || QuorTestGetPixel(x, y) == GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    EXPECT_TRUE(white_text);
    // The border.
    EXPECT_EQ(QuorTestGetPixel(kLeft, kTop + 10), RGB(0, 0, 0));
}

} // namespace
