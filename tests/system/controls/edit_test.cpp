// The single-line edit control on the headless screen, driven by injected
// keys and mouse and by its messages, checked by its text, its selection,
// the notifications its parent hears, and pixels.
#include <windows.h>
#include <win/testing.h>

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// One WM_COMMAND as the parent heard it: which edit sent it and which EN_ code it carried.
struct Notice {
    HWND edit;
    WORD code;
};

// Global because a window procedure has no way to the fixture. Neither SetUp nor TearDown empties
// it, so a test that counts or indexes notices has to clear it first, directly or through
// focused_edit.
std::vector<Notice> g_notices;

// Stands in for the program that owns the edits: it records what they report and leaves the rest
// to the default procedure.
LRESULT parent_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A control's notification carries its window handle in lParam. Menu and accelerator commands
    // have zero there and fall through to DefWindowProcA.
    if (message == WM_COMMAND && lParam) {
        g_notices.push_back({ reinterpret_cast<HWND>(lParam), HIWORD(wParam) });
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Each test gets a fresh parent window on the headless screen, adds edits to it, injects input and
// then calls run() so the input is handled before anything is checked.
class EditTest : public ::testing::Test {
protected:
    static constexpr int kEditLeft = 20;
    static constexpr int kEditTop = 20;

    void SetUp() override
    {
        // Sets up the screen before any window exists. The pixel reads and injected mouse
        // positions in the tests are in the coordinates of this 640 by 480 screen.
        QuorTestUseHeadless(640, 480);
        WNDCLASSA wc {};
        wc.lpfnWndProc = parent_proc;
        // A class brush may be a system colour index plus one; the one keeps colour 0 apart from a
        // null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "EditTestParent";
        // A fatal failure here ends SetUp, and the test body is then not run, though TearDown
        // still is.
        ASSERT_NE(RegisterClassA(&wc), 0);
        m_parent = CreateWindowExA(0, "EditTestParent", "Edits", WS_POPUP | WS_VISIBLE, 0, 0, 600,
                                   400, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        SetActiveWindow(m_parent);
        run();
    }

    void TearDown() override
    {
        // m_parent is still null if SetUp stopped early, and IsWindow answers false for that.
        // Destroying the parent destroys its child edits too, so most tests leave theirs alone.
        if (IsWindow(m_parent))
            DestroyWindow(m_parent);
    }

    // Creates a visible edit but does not give it the focus. Tests that need two at once pass
    // different ids and tops, such as 20 and 60, which keeps the 24-pixel-high boxes apart.
    HWND make_edit(DWORD style = ES_AUTOHSCROLL, int width = 200, const char* text = "", int id = 100,
                   int top = kEditTop)
    {
        // For a child window the menu argument holds the control's id, hence the cast from int.
        HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", text, WS_CHILD | WS_VISIBLE | style,
                                    kEditLeft, top, width, 24, m_parent,
                                    reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
        EXPECT_NE(edit, nullptr);
        return edit;
    }

    // An edit with the focus, ready for typing.
    HWND focused_edit(DWORD style = ES_AUTOHSCROLL, int width = 200)
    {
        HWND edit = make_edit(style, width);
        SetFocus(edit);
        run();
        // Creation and SetFocus can notify the parent as well. Clearing after run() lets the test
        // count from zero.
        g_notices.clear();
        return edit;
    }

    // Handles queued input and messages until none are left. An ASSERT needs a void function and
    // returns from this one alone, so a failure here is recorded but the calling test goes on.
    static void run() { ASSERT_TRUE(QuorTestRunUntilIdle()); }

    // Reads through WM_GETTEXT and checks that the returned length agrees with the terminated
    // string. The buffer holds up to 511 bytes of text.
    static std::string text_of(HWND edit)
    {
        char buffer[512] {};
        LRESULT length = SendMessageA(edit, WM_GETTEXT, sizeof buffer, LPARAM(buffer));
        EXPECT_EQ(length, LRESULT(std::string(buffer).size()));
        return buffer;
    }

    // Reads the selection both ways EM_GETSEL offers, through the two pointers and packed into the
    // result, and requires them to agree. The packed halves are 16 bits each, enough for the short
    // texts used here.
    static std::pair<DWORD, DWORD> selection_of(HWND edit)
    {
        // A value that no selection in these tests reaches, so an output the edit failed to write
        // shows up in the comparison.
        DWORD start = 99;
        DWORD end = 99;
        LRESULT packed = SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        EXPECT_EQ(LOWORD(packed), start);
        EXPECT_EQ(HIWORD(packed), end);
        return { start, end };
    }

    // Presses and releases one key with the given MOD_ flags and lets the edit act on it, so the
    // caller can check at once.
    static void key(UINT virtual_key, UINT modifiers = 0)
    {
        QuorTestKeyPress(virtual_key, modifiers);
        run();
    }

    // Counts the notices with this code since the list was last cleared, whichever edit sent them.
    static int count(WORD code)
    {
        int n = 0;
        for (const Notice& notice : g_notices)
            n += notice.code == code;
        return n;
    }

    // Where the caret goes before the character at `offset`, on the screen.
    static POINT screen_point_of(HWND edit, int offset)
    {
        LRESULT packed = SendMessageA(edit, EM_POSFROMCHAR, WPARAM(offset), 0);
        EXPECT_NE(packed, -1);
        // The packed coordinates are signed, since text scrolled off to the left has a negative x.
        // Four pixels down puts the point inside the text line and not on its top edge.
        POINT point { GET_X_LPARAM(packed), GET_Y_LPARAM(packed) + 4 };
        ClientToScreen(edit, &point);
        return point;
    }

    // Whether any pixel of the column range [left, right) of the edit's text
    // line is drawn in something other than the background.
    static bool has_ink(HWND edit, int left, int right)
    {
        // A selection highlight or the caret differs from the background too and counts as ink, so
        // callers choose a range that leaves them out.
        COLORREF background = GetSysColor(COLOR_WINDOW);
        RECT client;
        GetClientRect(edit, &client);
        for (int x = left; x < right; ++x) {
            // Two rows at the top and bottom are left out, so that the count rests on the text
            // line and not on the edges of the box.
            for (int y = client.top + 2; y < client.bottom - 2; ++y) {
                POINT point { x, y };
                ClientToScreen(edit, &point);
                if (QuorTestGetPixel(point.x, point.y) != background)
                    return true;
            }
        }
        return false;
    }

    HWND m_parent = nullptr;

private:
    // A member, so it is constructed before SetUp runs and destroyed after TearDown has closed the
    // windows.
    TempWindowsDir m_windows_dir;
};

TEST_F(EditTest, TypedTextIsTheWindowTextAndEachChangeIsNotified)
{
    HWND edit = focused_edit();
    ASSERT_EQ(GetFocus(), edit);
    QuorTestType("Hello, World 42");
    run();
    EXPECT_EQ(text_of(edit), "Hello, World 42");
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 15);
    char buffer[64] {};
    EXPECT_EQ(GetWindowTextA(edit, buffer, sizeof buffer), 15);
    EXPECT_STREQ(buffer, "Hello, World 42");
    // Each of the 15 characters typed gives one EN_UPDATE and one EN_CHANGE.
    EXPECT_EQ(count(EN_UPDATE), 15);
    EXPECT_EQ(count(EN_CHANGE), 15);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(15), DWORD(15)));

    // A short buffer gets what fits and its terminator.
    char small[6] {};
    // The size counts the terminator: 6 bytes leave room for 5 characters, and the result is the
    // number copied without it.
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, sizeof small, LPARAM(small)), 5);
    EXPECT_STREQ(small, "Hello");

    // The line messages: the size in the buffer's first word, no terminator.
    char line[8] = { 4, 0, 'x', 'x', 'x', 'x', 'x', 0 };
    // The bytes 4, 0 form the word 4 in little-endian order. The copy overwrites them with "Hell",
    // and the x after it survives because no terminator is written.
    EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 0, LPARAM(line)), 4);
    EXPECT_STREQ(line, "Hellxxx");
    // The argument is a character index and not a line number: index 3 lies in the one line, which
    // is 15 long.
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 3, 0), 15);
    SendMessageA(edit, EM_SETSEL, 0, 5);
    // An index of -1 asks for the unselected characters of the lines the selection touches: 15
    // less the 5 selected is 10.
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, WPARAM(-1), 0), 10);
    // Index 16 is past the end of a 15-character text, so there is no line to measure.
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 16, 0), 0);
}

TEST_F(EditTest, DeletingPastEitherEndChangesNothing)
{
    HWND edit = focused_edit();
    QuorTestType("abc");
    run();
    // Drops the notices from typing, so that the next count covers the two keys that have nothing
    // to delete.
    g_notices.clear();
    key(VK_DELETE);
    key(VK_HOME);
    key(VK_BACK);
    EXPECT_EQ(text_of(edit), "abc");
    EXPECT_EQ(count(EN_CHANGE), 0);

    key(VK_DELETE);
    EXPECT_EQ(text_of(edit), "bc");
    key(VK_END);
    key(VK_BACK);
    EXPECT_EQ(text_of(edit), "b");
    // One change for the "a" taken by Delete and one for the "c" taken by Backspace.
    EXPECT_EQ(count(EN_CHANGE), 2);
}

TEST_F(EditTest, TextLimitStopsTypingAndReportsIt)
{
    HWND edit = focused_edit();
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 32767);
    SendMessageA(edit, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 5);

    QuorTestType("abcdefgh");
    run();
    EXPECT_EQ(text_of(edit), "abcde");
    // Of eight characters five fit, and each of the three refused ones sends its own EN_MAXTEXT
    // and no EN_CHANGE.
    EXPECT_EQ(count(EN_MAXTEXT), 3);
    EXPECT_EQ(count(EN_CHANGE), 5);

    // Typing over a selection needs no more room than it frees.
    SendMessageA(edit, EM_SETSEL, 1, 3);
    // The text is full at 5. X replaces "bc" and leaves 4 characters, so Y still fits.
    QuorTestType("XY");
    run();
    EXPECT_EQ(text_of(edit), "aXYde");

    // The program's own text is not held to the limit, and 0 lifts it.
    SendMessageA(edit, WM_SETTEXT, 0, LPARAM("a much longer text"));
    EXPECT_EQ(text_of(edit), "a much longer text");
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    // A limit set to 0 does not read back as 0 but as the largest limit the edit uses.
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditTest, ReplaceSelHonoursTheLimitAndSetTextNotifies)
{
    HWND edit = focused_edit();
    SendMessageA(edit, EM_LIMITTEXT, 4, 0);
    // Four of the six characters fit. The cut-off is reported once for the whole call, where
    // typing reports it for each refused character.
    SendMessageA(edit, EM_REPLACESEL, TRUE, LPARAM("123456"));
    EXPECT_EQ(text_of(edit), "1234");
    EXPECT_EQ(count(EN_MAXTEXT), 1);

    g_notices.clear();
    SendMessageA(edit, WM_SETTEXT, 0, LPARAM("set"));
    EXPECT_EQ(count(EN_CHANGE), 1);
    // WM_SETTEXT puts the caret at the start, so a test that wants to go on at the end has to move
    // it there.
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(0), DWORD(0)));
    // A null text pointer empties the edit.
    SendMessageA(edit, WM_SETTEXT, 0, 0);
    EXPECT_EQ(text_of(edit), "");
}

TEST_F(EditTest, ShiftArrowsSelectAndTypingReplacesTheSelection)
{
    HWND edit = focused_edit();
    QuorTestType("abcdef");
    run();
    key(VK_HOME);
    key(VK_RIGHT, MOD_SHIFT);
    key(VK_RIGHT, MOD_SHIFT);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(0), DWORD(2)));
    QuorTestType("X");
    run();
    EXPECT_EQ(text_of(edit), "Xcdef");

    // The caret stands at 1 after the typed X, and that becomes the anchor for both Shift+End and
    // Shift+Home. The second replaces the range 1 to 5 with 0 to 1 and does not join them.
    key(VK_END, MOD_SHIFT);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(1), DWORD(5)));
    key(VK_HOME, MOD_SHIFT);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(0), DWORD(1)));
    // A plain arrow leaves the selection at its end.
    key(VK_RIGHT);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(1), DWORD(1)));
    key(VK_BACK);
    EXPECT_EQ(text_of(edit), "cdef");
    key('A', MOD_CONTROL);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(0), DWORD(4)));
    key(VK_DELETE);
    EXPECT_EQ(text_of(edit), "");
}

TEST_F(EditTest, ControlArrowsMoveByWords)
{
    HWND edit = focused_edit();
    SendMessageA(edit, WM_SETTEXT, 0, LPARAM("one two  three"));
    key(VK_HOME);
    // The words start at 0, 4 and 9, and the double space counts as one gap. The repeated 14 shows
    // that the caret stays put at the end of the text.
    for (DWORD stop : { 4u, 9u, 14u, 14u }) {
        key(VK_RIGHT, MOD_CONTROL);
        EXPECT_EQ(selection_of(edit), std::make_pair(stop, stop));
    }
    for (DWORD stop : { 9u, 4u, 0u, 0u }) {
        key(VK_LEFT, MOD_CONTROL);
        EXPECT_EQ(selection_of(edit), std::make_pair(stop, stop));
    }
    // From the start this selects "one " with its trailing space, because the stop is the start of
    // the next word.
    key(VK_RIGHT, MOD_CONTROL | MOD_SHIFT);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(0), DWORD(4)));
}

TEST_F(EditTest, SetSelClampsAndTheEndIsWhereTheCaretGoes)
{
    HWND edit = focused_edit();
    SendMessageA(edit, WM_SETTEXT, 0, LPARAM("abcdef"));
    // The two arguments of EM_SETSEL and the range EM_GETSEL should then report. An end of -1
    // means the end of the text, values past 6 are cut to 6, and a reversed pair is reported with
    // the smaller first.
    struct Case {
        int start, end;
        DWORD first, last;
    } cases[] = {
        { 0, -1, 0, 6 }, { 2, 4, 2, 4 }, { 4, 2, 2, 4 }, { 3, 100, 3, 6 },
        { 100, 2, 2, 6 }, { 2, -1, 2, 6 }, { 6, 6, 6, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ", " << c.end);
        SendMessageA(edit, EM_SETSEL, WPARAM(c.start), LPARAM(c.end));
        EXPECT_EQ(selection_of(edit), std::make_pair(c.first, c.last));
    }

    // The start is the anchor: Shift+Left moves the end given second.
    SendMessageA(edit, EM_SETSEL, 4, 2);
    key(VK_LEFT, MOD_SHIFT);
    // The anchor is 4 and the caret went from 2 to 1, so the selection grows. In the next case the
    // anchor is 2 and the caret goes from 4 to 3, so it shrinks.
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(1), DWORD(4)));
    SendMessageA(edit, EM_SETSEL, 2, 4);
    key(VK_LEFT, MOD_SHIFT);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(2), DWORD(3)));

    // A start of -1 takes the selection away and leaves the caret.
    SendMessageA(edit, EM_SETSEL, WPARAM(-1), 0);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(3), DWORD(3)));
}

TEST_F(EditTest, MouseDragSelectsAndDoubleClickSelectsAWord)
{
    HWND edit = make_edit(ES_AUTOHSCROLL, 200, "hello wide world");
    run();
    // Both points are read before the drag starts, from the text as it is first laid out.
    POINT from = screen_point_of(edit, 1);
    POINT to = screen_point_of(edit, 4);
    QuorTestMouseMove(from.x, from.y);
    QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
    run();
    // The edit was made without the focus; the button press alone gives it.
    EXPECT_EQ(GetFocus(), edit);
    QuorTestMouseMove(to.x, to.y);
    run();
    QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
    run();
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(1), DWORD(4)));
    // The mouse has to be free again once the button is up, or later clicks would go on reaching
    // this edit.
    EXPECT_EQ(GetCapture(), nullptr);

    // Shift with a click moves the end and keeps the anchor.
    QuorTestAdvanceTime(2000);
    POINT far = screen_point_of(edit, 10);
    // Shift is held by separate key events around the click, because the click call takes no
    // modifiers.
    QuorTestKey(VK_SHIFT, TRUE);
    QuorTestClick(far.x, far.y, QUOR_TEST_LEFT);
    QuorTestKey(VK_SHIFT, FALSE);
    run();
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(1), DWORD(10)));

    QuorTestAdvanceTime(2000);
    POINT word = screen_point_of(edit, 13);
    // One pixel to the right lands inside the "r" of "world" and not on the boundary before it.
    // The word runs from 11 to 16.
    QuorTestClick(word.x + 1, word.y, QUOR_TEST_LEFT);
    QuorTestClick(word.x + 1, word.y, QUOR_TEST_LEFT);
    run();
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(11), DWORD(16)));
}

TEST_F(EditTest, CutCopyAndPasteGoThroughTheClipboard)
{
    HWND first = make_edit(ES_AUTOHSCROLL, 200, "hello world", 100, 20);
    HWND second = make_edit(ES_AUTOHSCROLL, 200, "", 101, 60);
    run();

    SetFocus(first);
    SendMessageA(first, EM_SETSEL, 6, 11);
    key('C', MOD_CONTROL);
    SetFocus(second);
    key('V', MOD_CONTROL);
    EXPECT_EQ(text_of(second), "world");
    EXPECT_EQ(text_of(first), "hello world");

    // Cut takes the text away; Shift+Insert pastes it over a selection.
    SetFocus(first);
    SendMessageA(first, EM_SETSEL, 0, 5);
    key('X', MOD_CONTROL);
    EXPECT_EQ(text_of(first), " world");
    SetFocus(second);
    SendMessageA(second, EM_SETSEL, 0, -1);
    key(VK_INSERT, MOD_SHIFT);
    EXPECT_EQ(text_of(second), "hello");

    // Ctrl+Insert copies, Shift+Delete cuts.
    SendMessageA(second, EM_SETSEL, 0, 2);
    key(VK_INSERT, MOD_CONTROL);
    SendMessageA(second, EM_SETSEL, 4, 5);
    key(VK_DELETE, MOD_SHIFT);
    EXPECT_EQ(text_of(second), "hell");
    // The clipboard now holds the "o" just cut, which replaced the "he" copied before it. Pasted
    // at the start of " world" it gives "o world".
    SendMessageA(first, EM_SETSEL, 0, 0);
    // The paste goes to an edit without the focus: the message acts on the window it is sent to,
    // unlike the keys.
    SendMessageA(first, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(first), "o world");

    // The messages do the same; a paste stops at the first line break.
    SendMessageA(first, EM_SETSEL, 0, 1);
    SendMessageA(first, WM_CLEAR, 0, 0);
    EXPECT_EQ(text_of(first), " world");
    SendMessageA(first, WM_SETTEXT, 0, LPARAM("top\r\nbottom"));
    SendMessageA(first, EM_SETSEL, 0, -1);
    SendMessageA(first, WM_CUT, 0, 0);
    EXPECT_EQ(text_of(first), "");
    SendMessageA(second, EM_SETSEL, 0, -1);
    SendMessageA(second, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(second), "top");
}

TEST_F(EditTest, ReadOnlyAndPasswordEditsKeepTheirText)
{
    HWND locked = make_edit(ES_AUTOHSCROLL | ES_READONLY, 200, "fixed", 100, 20);
    HWND secret = make_edit(ES_AUTOHSCROLL | ES_PASSWORD, 200, "", 101, 60);
    run();
    SetFocus(locked);
    QuorTestType("xy");
    // key() also runs the queue, so the typed "xy" has been offered to the edit by the time
    // Backspace is.
    key(VK_BACK);
    SendMessageA(locked, EM_SETSEL, 0, -1);
    key('X', MOD_CONTROL);
    EXPECT_EQ(text_of(locked), "fixed");
    // Copying out of a read-only edit still works.
    key('C', MOD_CONTROL);

    SetFocus(secret);
    QuorTestType("pw");
    run();
    // WM_GETTEXT gives the real text; the password character is for display.
    EXPECT_EQ(text_of(secret), "pw");
    EXPECT_EQ(SendMessageA(secret, EM_GETPASSWORDCHAR, 0, 0), '*');
    // A password never reaches the clipboard: the paste brings "fixed".
    SendMessageA(secret, EM_SETSEL, 0, -1);
    key('C', MOD_CONTROL);
    // Takes away the selection, so the paste adds to "pw" and does not replace it. Had the
    // password been copied, the result would be "pwpw".
    key(VK_END);
    key('V', MOD_CONTROL);
    EXPECT_EQ(text_of(secret), "pwfixed");
}

TEST_F(EditTest, StylesFilterWhatIsTyped)
{
    struct Case {
        DWORD style;
        const char* typed;
        const char* kept;
    } cases[] = {
        { ES_NUMBER, "1a2-3", "123" },
        { ES_UPPERCASE, "aBc1", "ABC1" },
        { ES_LOWERCASE, "aBc1", "abc1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new edit for each style, destroyed at the end of the round because the next one is
        // made in the same place.
        HWND edit = focused_edit(ES_AUTOHSCROLL | c.style);
        QuorTestType(c.typed);
        run();
        EXPECT_EQ(text_of(edit), c.kept);
        DestroyWindow(edit);
    }
}

// A short text sits at the left, the right or the middle of the box.
TEST_F(EditTest, AlignmentStylesPlaceAShortText)
{
    struct Case {
        DWORD style;
        int from_left, from_right;  // pixels between the text and the box's sides
    };
    std::vector<int> lefts;
    for (DWORD style : { DWORD(ES_LEFT), DWORD(ES_CENTER), DWORD(ES_RIGHT) }) {
        HWND edit = make_edit(style, 200, "short");
        RECT client;
        GetClientRect(edit, &client);
        int left = GET_X_LPARAM(SendMessageA(edit, EM_POSFROMCHAR, 0, 0));
        // Offset 5 is past the last letter of "short", so this is the right end of the text.
        int right = GET_X_LPARAM(SendMessageA(edit, EM_POSFROMCHAR, 5, 0));
        lefts.push_back(left);
        // The limits of 3 and 4 pixels leave room for the edit's margins. In the centred case the
        // space on the left and on the right may differ by up to 4.
        if (style == ES_LEFT)
            EXPECT_LE(left, 3);
        else if (style == ES_RIGHT)
            EXPECT_GE(right, client.right - 4);
        else
            EXPECT_LE(std::abs((left - client.left) - (client.right - right)), 4);
        DestroyWindow(edit);
    }
    // The entries are in the order of the loop: left, centre, right.
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);
}

TEST_F(EditTest, TextScrollsToKeepTheCaretInView)
{
    // 60 pixels less the two-pixel client edge on each side leave 56, too narrow for the 26
    // letters.
    HWND edit = focused_edit(ES_AUTOHSCROLL, 60);
    const std::string typed = "abcdefghijklmnopqrstuvwxyz";
    QuorTestType(typed.c_str());
    run();
    EXPECT_EQ(text_of(edit), typed);

    RECT client;
    GetClientRect(edit, &client);
    int n = int(typed.size());
    LRESULT start = SendMessageA(edit, EM_POSFROMCHAR, 0, 0);
    LRESULT end = SendMessageA(edit, EM_POSFROMCHAR, WPARAM(n), 0);
    LRESULT last = SendMessageA(edit, EM_POSFROMCHAR, WPARAM(n - 1), 0);
    EXPECT_LT(GET_X_LPARAM(start), 0);
    // The position after the last letter is where the caret stands, so it has to lie inside the
    // box for the caret to be seen.
    EXPECT_LT(GET_X_LPARAM(end), client.right);
    EXPECT_GE(GET_X_LPARAM(last), client.left);
    // The last character's pixels are on the screen.
    EXPECT_TRUE(has_ink(edit, GET_X_LPARAM(last), GET_X_LPARAM(end)));

    // Home brings the start back.
    key(VK_HOME);
    EXPECT_GE(GET_X_LPARAM(SendMessageA(edit, EM_POSFROMCHAR, 0, 0)), 0);
    EXPECT_GT(GET_X_LPARAM(SendMessageA(edit, EM_POSFROMCHAR, WPARAM(n), 0)), client.right);
}

TEST_F(EditTest, WithoutAutoScrollTheTextStopsAtTheWidth)
{
    // Style 0 leaves out ES_AUTOHSCROLL, so the width of the box limits the text.
    HWND edit = focused_edit(0, 60);
    // Equal letters make the width depend on their number alone, so the paste below must keep
    // exactly as many as typing did.
    const std::string typed(20, 'm');
    QuorTestType(typed.c_str());
    run();
    std::string kept = text_of(edit);
    ASSERT_FALSE(kept.empty());
    EXPECT_LT(kept.size(), typed.size());
    // Each letter refused for lack of width is reported like one refused by the text limit.
    EXPECT_EQ(count(EN_MAXTEXT), int(typed.size() - kept.size()));
    RECT client;
    GetClientRect(edit, &client);
    LRESULT end = SendMessageA(edit, EM_POSFROMCHAR, WPARAM(kept.size()), 0);
    EXPECT_LT(GET_X_LPARAM(end), client.right);
    EXPECT_GE(GET_X_LPARAM(SendMessageA(edit, EM_POSFROMCHAR, 0, 0)), 0);

    // A paste takes the part that fits.
    SendMessageA(edit, WM_SETTEXT, 0, 0);
    SendMessageA(edit, EM_REPLACESEL, TRUE, LPARAM(typed.c_str()));
    EXPECT_EQ(text_of(edit), kept);
}

TEST_F(EditTest, AMultiByteCharacterIsNeverSplit)
{
    HWND edit = focused_edit();
    // Offsets count bytes: "a" is at 0, the two-byte character at 1 and 2, the space at 3 and "b"
    // at 4. That is why one Right goes from 1 to 3.
    const char* text = "a\xC3\xA9 b";  // "aé b": the é is two bytes
    SendMessageA(edit, WM_SETTEXT, 0, LPARAM(text));
    key(VK_HOME);
    key(VK_RIGHT);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(1), DWORD(1)));
    key(VK_RIGHT);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(3), DWORD(3)));
    key(VK_LEFT, MOD_SHIFT);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(1), DWORD(3)));

    // A position inside the character moves to its start.
    SendMessageA(edit, EM_SETSEL, 2, 2);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD(1), DWORD(1)));
    key(VK_DELETE);
    EXPECT_EQ(text_of(edit), "a b");
    SendMessageA(edit, WM_SETTEXT, 0, LPARAM(text));
    SendMessageA(edit, EM_SETSEL, 3, 3);
    key(VK_BACK);
    EXPECT_EQ(text_of(edit), "a b");

    // A short buffer gets whole characters only.
    SendMessageA(edit, WM_SETTEXT, 0, LPARAM(text));
    char buffer[3] {};
    // Three bytes less the terminator leave two. After "a" there is room for half of the next
    // character, so it is left out and the length is 1.
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, sizeof buffer, LPARAM(buffer)), 1);
    EXPECT_STREQ(buffer, "a");

    // Typed bytes become one character, and one that does not fit the
    // limit whole is refused whole.
    SendMessageA(edit, WM_SETTEXT, 0, LPARAM("x"));
    // WM_SETTEXT left the caret at the start; the new character is to follow the "x".
    SendMessageA(edit, EM_SETSEL, 1, 1);
    SendMessageA(edit, WM_CHAR, 0xC3, 0);
    SendMessageA(edit, WM_CHAR, 0xA9, 0);
    EXPECT_EQ(text_of(edit), "x\xC3\xA9");
    // The text is 3 bytes long, so a limit of 4 leaves room for one byte and the two-byte
    // character does not fit.
    SendMessageA(edit, EM_LIMITTEXT, 4, 0);
    g_notices.clear();
    SendMessageA(edit, WM_CHAR, 0xC3, 0);
    SendMessageA(edit, WM_CHAR, 0xA9, 0);
    EXPECT_EQ(text_of(edit), "x\xC3\xA9");
    // One notice for the two WM_CHAR messages, because they make up one character.
    EXPECT_EQ(count(EN_MAXTEXT), 1);
    SendMessageA(edit, EM_REPLACESEL, FALSE, LPARAM("\xC3\xA9"));
    EXPECT_EQ(text_of(edit), "x\xC3\xA9");
}

TEST_F(EditTest, FocusIsNotifiedAndTheDialogCodeAsksForKeys)
{
    HWND first = make_edit(ES_AUTOHSCROLL, 200, "", 100, 20);
    HWND second = make_edit(ES_AUTOHSCROLL, 200, "", 101, 60);
    run();
    g_notices.clear();
    SetFocus(first);
    SetFocus(second);
    run();
    // Fatal on purpose: the lines below index three entries.
    ASSERT_EQ(g_notices.size(), 3u);
    EXPECT_EQ(g_notices[0].edit, first);
    EXPECT_EQ(g_notices[0].code, EN_SETFOCUS);
    EXPECT_EQ(g_notices[1].edit, first);
    EXPECT_EQ(g_notices[1].code, EN_KILLFOCUS);
    EXPECT_EQ(g_notices[2].edit, second);
    EXPECT_EQ(g_notices[2].code, EN_SETFOCUS);
    // Tab and Enter are not asked for, so a dialog keeps them for moving between controls and for
    // its default button.
    EXPECT_EQ(SendMessageA(first, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    char name[16] {};
    GetClassNameA(first, name, sizeof name);
    // The edits were created as "EDIT". Class names match without regard to case, and the name
    // read back is the one the class was registered under.
    EXPECT_STREQ(name, "Edit");
}

// An edit in a dialog trades its flat border for the sunken client edge;
// elsewhere the border stays.
TEST_F(EditTest, BorderInADialogBecomesTheClientEdge)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = parent_proc;
    // The system's class name for dialogs. The window has an ordinary procedure, so the class name
    // is what marks it as a dialog here.
    wc.lpszClassName = "#32770";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND dialog = CreateWindowExA(0, "#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    struct Case {
        HWND parent;
        DWORD style, ex_style;
        // The border's thickness on each side. For a box 100 wide, 2 leaves a client width of 96
        // and 1 leaves 98.
        int inset;
    } cases[] = {
        { dialog, WS_BORDER, 0, 2 },
        { m_parent, WS_BORDER, 0, 1 },
        { m_parent, 0, WS_EX_CLIENTEDGE, 2 },
    };
    for (const Case& c : cases) {
        HWND edit = CreateWindowExA(c.ex_style, "Edit", "", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 100,
                                    24, c.parent, nullptr, nullptr, nullptr);
        RECT window;
        RECT client;
        GetWindowRect(edit, &window);
        GetClientRect(edit, &client);
        EXPECT_EQ(client.right, window.right - window.left - 2 * c.inset);
        EXPECT_EQ(client.bottom, window.bottom - window.top - 2 * c.inset);
        bool edge = (GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
        EXPECT_EQ(edge, c.inset == 2);
    }
    // It has no owner and is not a child of m_parent, so TearDown would not close it.
    DestroyWindow(dialog);
}

// The caret shows as soon as the edit has the focus, blinks away on its
// timer, comes back with the next key, and is gone without the focus.
TEST_F(EditTest, CaretBlinksWhileFocused)
{
    HWND edit = focused_edit();
    // The edit is empty, so anything but the background colour at offset 0 is the caret.
    auto caret_drawn = [&] {
        POINT at = screen_point_of(edit, 0);
        return QuorTestGetPixel(at.x, at.y) != GetSysColor(COLOR_WINDOW);
    };
    EXPECT_TRUE(caret_drawn());
    // A real wait, not QuorTestAdvanceTime. It has to outlast one blink interval but not two, or
    // the caret would be back on when the pixel is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(650));
    run();
    EXPECT_FALSE(caret_drawn());
    // Home moves nothing in an empty edit, so the same pixel shows that the key itself brought the
    // caret back.
    key(VK_HOME);
    EXPECT_TRUE(caret_drawn());
    SetFocus(m_parent);
    run();
    EXPECT_FALSE(caret_drawn());
}

TEST_F(EditTest, UndoTakesBackTheLastChange)
{
    HWND edit = focused_edit();
    QuorTestType("one");
    run();
    key(VK_HOME);
    QuorTestType("two ");
    run();
    EXPECT_EQ(text_of(edit), "two one");
    EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    // The four characters typed after Home are undone together, as one change.
    key('Z', MOD_CONTROL);
    EXPECT_EQ(text_of(edit), "one");
    // A second undo takes back the first, so it works as a redo.
    SendMessageA(edit, WM_UNDO, 0, 0);
    EXPECT_EQ(text_of(edit), "two one");
    SendMessageA(edit, WM_SETTEXT, 0, LPARAM("new"));
    // Text set by the program cannot be undone, and it drops the earlier undo as well.
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
}

// Selection in the highlight colours only while focused, and a disabled
// edit in grey on the button face. With QUORVEL_SCREENSHOT_DIR set, the
// screen is saved there as edit.png.
TEST_F(EditTest, SelectionAndDisabledLooks)
{
    // The fixture's plain parent gives way to one with a caption. The new handle goes into
    // m_parent so that TearDown closes it.
    DestroyWindow(m_parent);
    m_parent = CreateWindowExA(WS_EX_DLGMODALFRAME, "EditTestParent", "Edit controls",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40, 40, 300, 222,
                               nullptr, nullptr, nullptr, nullptr);
    // A negative height asks for the size of the characters themselves, without the internal
    // leading.
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    // Adds one row, a label and its edit, both in the given font, and returns the edit. Passing 0
    // for ex_style leaves out the sunken edge, so the flat border row shows WS_BORDER alone.
    auto add = [&](const char* label, const char* text, DWORD style, int id, int top,
                   DWORD ex_style = WS_EX_CLIENTEDGE) {
        HWND name = CreateWindowExA(0, "Static", label, WS_CHILD | WS_VISIBLE, 12, top + 4, 74, 14,
                                    m_parent, nullptr, nullptr, nullptr);
        SendMessageA(name, WM_SETFONT, WPARAM(font), FALSE);
        HWND edit = CreateWindowExA(ex_style, "Edit", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                                    90, top, 190, 21, m_parent, reinterpret_cast<HMENU>(INT_PTR(id)),
                                    nullptr, nullptr);
        SendMessageA(edit, WM_SETFONT, WPARAM(font), FALSE);
        return edit;
    };
    HWND plain = add("Program", "/usr/bin/editor --new-window", ES_AUTOHSCROLL, 1, 14);
    HWND selected = add("Title", "Selected words here", ES_AUTOHSCROLL, 2, 42);
    HWND disabled = add("Startup dir.", "Disabled", ES_AUTOHSCROLL | WS_DISABLED, 3, 70);
    add("Password", "secret", ES_AUTOHSCROLL | ES_PASSWORD, 4, 98);
    add("Flat border", "Flat border", ES_AUTOHSCROLL | WS_BORDER, 5, 126, 0);
    for (int i = 0; i < 2; ++i) {
        HWND button = CreateWindowExA(0, "Button", i ? "Cancel" : "OK",
                                      WS_CHILD | WS_VISIBLE | (i ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON),
                                      130 + i * 78, 160, 70, 23, m_parent, nullptr, nullptr, nullptr);
        SendMessageA(button, WM_SETFONT, WPARAM(font), FALSE);
    }
    SetFocus(selected);
    // Selects "words", which runs from 9 to 14.
    SendMessageA(selected, EM_SETSEL, 9, 14);
    run();

    POINT in_selection = screen_point_of(selected, 10);
    // Three up from the helper's point is one pixel below the top of the character's line, to read
    // the colour behind the letters and not a stroke. Offset 10 is inside the selection and offset
    // 1, read next, is outside.
    EXPECT_EQ(QuorTestGetPixel(in_selection.x, in_selection.y - 3), GetSysColor(COLOR_HIGHLIGHT));
    POINT outside = screen_point_of(selected, 1);
    EXPECT_NE(QuorTestGetPixel(outside.x, outside.y - 3), GetSysColor(COLOR_HIGHLIGHT));

    RECT disabled_client;
    GetClientRect(disabled, &disabled_client);
    // Three pixels in from the bottom right corner, far from the short left-aligned text, so the
    // reading is the background.
    POINT corner { disabled_client.right - 3, disabled_client.bottom - 3 };
    ClientToScreen(disabled, &corner);
    EXPECT_EQ(QuorTestGetPixel(corner.x, corner.y), GetSysColor(COLOR_BTNFACE));

    // Without the variable getenv returns null and no picture is saved; the checks are the same
    // either way.
    if (const char* directory = std::getenv("QUORVEL_SCREENSHOT_DIR")) {
        std::string path = std::string(directory) + "/edit.png";
        EXPECT_TRUE(QuorTestSaveScreen(path.c_str()));
    }

    // Without the focus the selection is no longer shown.
    SetFocus(plain);
    run();
    // The same screen point as before. No message changed the selection, so the lost focus alone
    // accounts for the new colour.
    EXPECT_NE(QuorTestGetPixel(in_selection.x, in_selection.y - 3), GetSysColor(COLOR_HIGHLIGHT));
    DeleteObject(font);
}

} // namespace
