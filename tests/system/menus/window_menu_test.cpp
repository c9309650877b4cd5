// The window menu as the user works it: opened from the system-menu box
// or by Alt+Space, WM_INITMENUPOPUP, the keys, the mouse, greyed entries,
// and what reaches the window afterwards.
#include "menu_fixture.h"

#include "support/other_app.h"

#include <algorithm>
#include <string>

namespace menutest {
namespace {

// The rows of the standard window menu, and of it with "-" and "R&un" (120) appended.
constexpr char kStandardRows[] = "iiiii-i";
constexpr char kWithRunRows[] = "iiiii-i-i";
// Counted from 0 with separators included: five entries, a separator at 5, Close at 6, a separator
// at 7, then "R&un".
constexpr int kRunRow = 8;

void press(UINT key)
{
    QuorTestKeyPress(key, 0);
}

class WindowMenuTest : public MenuTest {
protected:
    HWND captioned() { return make_window(WS_OVERLAPPEDWINDOW, 100, 80, 300, 200); }

    static HMENU with_run_entry(HWND window)
    {
        // With FALSE this is the window's own copy, which may be changed freely and belongs to the
        // window, so no test destroys it.
        HMENU menu = GetSystemMenu(window, FALSE);
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, 120, "R&un");
        return menu;
    }

    // Greys the command at every WM_INITMENUPOPUP of the window menu.
    void grey_when_opened(UINT command)
    {
        // The command is captured by value because the handler runs long after this function has
        // returned.
        handle([command](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            // A nonzero high word of lParam marks the window menu; popups of other menus are left
            // alone.
            if (message != WM_INITMENUPOPUP || !HIWORD(lParam))
                return false;
            EnableMenuItem(reinterpret_cast<HMENU>(wParam), command, MF_BYCOMMAND | MF_GRAYED);
            result = 0;
            return true;
        });
    }
};

enum class Opening { Click, AltSpace };

class OpeningTest : public WindowMenuTest, public ::testing::WithParamInterface<Opening> {};

TEST_P(OpeningTest, OpensBelowTheBoxAndEscapeClosesItWithoutACommand)
{
    HWND window = captioned();
    HMENU menu = GetSystemMenu(window, FALSE);
    RECT open {};
    HWND captured = nullptr;
    when_idle({ [&] {
        // Both values exist only while the menu is open, so they are taken here, before the Escape
        // that lets run() finish.
        open = popup_rect();
        captured = GetCapture();
        press(VK_ESCAPE);
    } });
    if (GetParam() == Opening::Click)
        click_system_box(window);
    else
        QuorTestKeyPress(VK_SPACE, MOD_ALT);
    run();

    // Shows that the step did run; otherwise the rectangle would still be empty and the capture
    // null.
    EXPECT_EQ(steps_left(), 0u);
    POINT client { 0, 0 };
    ClientToScreen(window, &client);
    RECT frame {};
    GetWindowRect(window, &frame);
    // The client area starts right below the caption, so its top on the screen is where the popup
    // must begin.
    EXPECT_EQ(open.top, client.y);
    EXPECT_GE(open.left, frame.left);
    EXPECT_LE(open.left, client.x + 2);
    // "iiiii-i" has six entries and one separator between the two borders.
    EXPECT_EQ(open.bottom - open.top, 2 * kBorder + 6 * kRow + kSeparator);
    EXPECT_NE(captured, nullptr);

    std::vector<Logged> init = logged(WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HMENU>(init[0].wParam), menu);
    EXPECT_NE(HIWORD(init[0].lParam), 0);
    EXPECT_EQ(logged(WM_ENTERMENULOOP).size(), 1u);
    EXPECT_EQ(logged(WM_EXITMENULOOP).size(), 1u);
    std::vector<Logged> idle = logged(WM_ENTERIDLE);
    ASSERT_FALSE(idle.empty());
    EXPECT_EQ(idle.front().wParam, WPARAM(MSGF_MENU));

    // From the keyboard the first row starts highlighted, from the mouse none.
    std::vector<Logged> selected = logged(WM_MENUSELECT);
    // Restore is greyed on a normal window and yet is the row lit first: greying stops a row from
    // being chosen, not from being highlighted.
    bool first_row_lit = !selected.empty() && LOWORD(selected.front().wParam) == SC_RESTORE;
    EXPECT_EQ(first_row_lit, GetParam() == Opening::AltSpace);

    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    // The Escape that closed the menu never reaches the window as a character.
    EXPECT_TRUE(logged(WM_CHAR).empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, OpeningTest, ::testing::Values(Opening::Click, Opening::AltSpace),
                         [](const ::testing::TestParamInfo<Opening>& p) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits or underscores.
                             return p.param == Opening::Click ? std::string("Click")
                                                              : std::string("AltSpace");
                         });

enum class Way { Click, Enter, Letter };

// One way of trying to choose "R&un", with the entry greyed or not. The greyed flag also gives the
// expected outcome: the menu stays open exactly when it is set.
struct Choosing {
    const char* name;
    Way way;
    bool greyed;
};

// googletest finds this by argument-dependent lookup and prints the name in failures instead of
// the raw bytes.
void PrintTo(const Choosing& c, std::ostream* out)
{
    *out << c.name;
}

class ChoosingTest : public WindowMenuTest, public ::testing::WithParamInterface<Choosing> {};

TEST_P(ChoosingTest, AnEntryGreyedAtInitMenuPopupCannotBeChosen)
{
    const Choosing& c = GetParam();
    HWND window = captioned();
    HMENU menu = with_run_entry(window);
    if (c.greyed)
        grey_when_opened(120);
    POINT clicked {};
    bool still_open = false;
    std::vector<Step> steps;
    // The first step tries to choose the entry. If that works, the menu closes and the second step
    // never runs; if the entry is greyed, the second step finds the menu open and closes it, so
    // that run() can return.
    steps.push_back([&] {
        switch (c.way) {
        case Way::Click:
            clicked = row_point(kWithRunRows, kRunRow);
            QuorTestClick(clicked.x, clicked.y, QUOR_TEST_LEFT);
            break;
        case Way::Enter:
            press(VK_UP);  // from the first row round to the last
            press(VK_RETURN);
            break;
        case Way::Letter:
            QuorTestType("u");
            break;
        }
    });
    // Reached only while the menu stays open.
    steps.push_back([&] {
        still_open = popup() != nullptr;
        press(VK_ESCAPE);
    });
    when_idle(steps);
    QuorTestKeyPress(VK_SPACE, MOD_ALT);
    run();

    // Stays false when the second step was never reached, so this one check covers both outcomes.
    EXPECT_EQ(still_open, c.greyed);
    EXPECT_EQ(popup(), nullptr);
    if (c.greyed) {
        EXPECT_TRUE(commands().empty());
        // The greying set by the handler outlives the popup, as it is kept in the menu itself.
        EXPECT_EQ(GetMenuState(menu, 120, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
        return;
    }
    std::vector<Logged> sys = logged(WM_SYSCOMMAND);
    ASSERT_EQ(commands(), std::vector<WPARAM> { 120 });
    // The chosen command is the last one logged, as opening the menu can bring a WM_SYSCOMMAND of
    // its own. The ASSERT above makes sure there is an entry for back().
    LPARAM where = sys.back().lParam;
    if (c.way == Way::Click) {
        // A choice by mouse carries the pointer's screen position in lParam; one by keyboard
        // carries 0.
        EXPECT_EQ(GET_X_LPARAM(where), clicked.x);
        EXPECT_EQ(GET_Y_LPARAM(where), clicked.y);
    } else {
        EXPECT_EQ(where, 0);
    }
    // The command comes once the menu has closed.
    EXPECT_TRUE(logged(WM_EXITMENULOOP).size() == 1u);
    EXPECT_TRUE(logged(WM_CHAR).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ChoosingTest,
    ::testing::Values(Choosing { "ClickGreyed", Way::Click, true }, Choosing { "EnterGreyed", Way::Enter, true },
                      Choosing { "LetterGreyed", Way::Letter, true }, Choosing { "Click", Way::Click, false },
                      Choosing { "Enter", Way::Enter, false }, Choosing { "Letter", Way::Letter, false }),
    [](const ::testing::TestParamInfo<Choosing>& p) { return std::string(p.param.name); });

TEST_F(WindowMenuTest, ArrowsSkipSeparatorsAndGoRound)
{
    // From Alt+Space the first row ("&Restore", greyed on a normal window) is lit.
    const struct {
        const char* name;
        std::vector<UINT> keys;
        WPARAM command;
    } cases[] = {
        { "down", { VK_DOWN }, SC_MOVE },
        { "up goes round", { VK_UP }, SC_CLOSE },
        { "up over the separator", { VK_UP, VK_UP }, SC_MAXIMIZE },
        { "down over the separator", { VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN }, SC_CLOSE },
        { "down goes round", { VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN }, SC_MOVE },
        { "end then home", { VK_END, VK_HOME, VK_DOWN, VK_DOWN }, SC_SIZE },
    };
    captioned();
    // A greyed row still counts as a stop, while a separator does not. In "down goes round" seven
    // presses light Move, Size, Minimize, Maximize, Close, Restore and then Move again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuorTestKeyPress(VK_SPACE, MOD_ALT);
        for (UINT key : c.keys)
            press(key);
        press(VK_RETURN);
        run();
        EXPECT_EQ(commands(), std::vector<WPARAM> { c.command });
        EXPECT_EQ(popup(), nullptr);
        // Without this the next round's commands() would also hold this round's command.
        forget();
    }
}

TEST_F(WindowMenuTest, LettersChooseAndASharedLetterStepsThroughItsEntries)
{
    HWND window = captioned();
    with_run_entry(window);
    // A letter that only one entry has chooses it at once, with no Enter, and its case does not
    // matter: "X" picks Maximize.
    const struct {
        const char* typed;
        WPARAM command;
    } cases[] = {
        { "n", SC_MINIMIZE },
        { "X", SC_MAXIMIZE },
        { "c", SC_CLOSE },
        { "m", SC_MOVE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QuorTestKeyPress(VK_SPACE, MOD_ALT);
        QuorTestType(c.typed);
        run();
        EXPECT_EQ(commands(), std::vector<WPARAM> { c.command });
        forget();
    }

    // Two entries with the letter: each press lights the next one, and
    // neither is chosen until Enter.
    ModifyMenuA(GetSystemMenu(window, FALSE), 120, MF_BYCOMMAND | MF_STRING, 120, "&Maybe");
    QuorTestKeyPress(VK_SPACE, MOD_ALT);
    // Restore is lit at first, so the first "m" lights Move and the second lights Maybe, which
    // Enter then chooses.
    QuorTestType("mm");
    press(VK_RETURN);
    run();
    EXPECT_EQ(commands(), std::vector<WPARAM> { 120 });
    EXPECT_TRUE(logged(WM_CHAR).empty());
}

TEST_F(WindowMenuTest, StandardEntriesThatDoNotApplyAreGreyedWhenItOpens)
{
    const struct {
        const char* name;
        DWORD style;
        int show;
        std::vector<UINT> greyed;
    } cases[] = {
        { "normal", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, { SC_RESTORE } },
        { "fixed, no boxes", WS_CAPTION | WS_SYSMENU, SW_SHOWNORMAL,
          { SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE } },
        { "maximised", WS_OVERLAPPEDWINDOW, SW_MAXIMIZE, { SC_MOVE, SC_SIZE, SC_MAXIMIZE } },
        { "minimised", WS_OVERLAPPEDWINDOW, SW_MINIMIZE, { SC_SIZE, SC_MINIMIZE } },
    };
    // Kept in the same order as the greyed lists above, because the vectors are compared element
    // by element.
    const UINT standard[] = { SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = make_window(c.style, 100, 80, 300, 200);
        ShowWindow(window, c.show);
        run();
        std::vector<UINT> seen_greyed;
        // Only watches, and returns false so that the message goes on its way. Reading the states
        // here, rather than after run(), proves that the entries are already greyed when the
        // window gets WM_INITMENUPOPUP.
        handle([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
            if (message == WM_INITMENUPOPUP) {
                for (UINT command : standard) {
                    if (GetMenuState(reinterpret_cast<HMENU>(wParam), command, MF_BYCOMMAND) & MF_GRAYED)
                        seen_greyed.push_back(command);
                }
            }
            return false;
        });
        when_idle({ [] { EndMenu(); } });
        // The command that Alt+Space stands for, posted straight to the window so that it does not
        // depend on which window has the keyboard, as with the minimised one.
        PostMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        run();
        EXPECT_EQ(seen_greyed, c.greyed);
        EXPECT_EQ(steps_left(), 0u);
        // The handler holds a reference to seen_greyed, which ends with this round, so it has to
        // go before DestroyWindow or the next round can send anything.
        handle(nullptr);
        DestroyWindow(window);
    }
}

TEST_F(WindowMenuTest, DraggingFromTheBoxToAnEntryLightsItAndTheReleaseChoosesIt)
{
    HWND window = captioned();
    RECT frame {};
    GetWindowRect(window, &frame);
    POINT minimize {};
    COLORREF lit = CLR_INVALID;
    when_idle({
        [&] {
            // Row 3 is Minimize, after Restore, Move and Size. The button is still down from the
            // press on the box, so this move is a drag.
            minimize = row_point(kStandardRows, 3);
            QuorTestMouseMove(minimize.x, minimize.y);
        },
        [&] {
            // Read one step after the move, when the row has been redrawn, and before the release
            // closes the menu. The point lies just inside the right border, at the row's own
            // height.
            lit = QuorTestGetPixel(popup_rect().right - kBorder - 2, minimize.y);
            QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
        },
    });
    // The pointer has to be on the box before the button goes down. The release comes only in the
    // second step, so the whole choice is one press.
    QuorTestMouseMove(frame.left + 10, frame.top + 10);
    QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
    run();
    EXPECT_EQ(lit, GetSysColor(COLOR_HIGHLIGHT));
    ASSERT_EQ(commands(), std::vector<WPARAM> { SC_MINIMIZE });
    LPARAM where = logged(WM_SYSCOMMAND).back().lParam;
    EXPECT_EQ(GET_X_LPARAM(where), minimize.x);
    EXPECT_EQ(GET_Y_LPARAM(where), minimize.y);
}

TEST_F(WindowMenuTest, AClickOutsideClosesItAndIsNotPassedOn)
{
    lay_desktop();
    HWND window = captioned();
    // The window covers 100 to 400 across and 80 to 280 down, so this point is well outside it and
    // the popup.
    when_idle({ [] { QuorTestClick(600, 440, QUOR_TEST_LEFT); } });
    click_system_box(window);
    run();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(commands().empty());
    // The click that opened the menu landed on the frame, which gives non-client messages, so it
    // cannot show up here.
    EXPECT_TRUE(logged(WM_LBUTTONDOWN).empty());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetActiveWindow(), window);
}

TEST_F(WindowMenuTest, ASecondClickOnTheBoxClosesTheWindowOnlyWhenItIsADoubleClick)
{
    const struct {
        const char* name;
        DWORD pause;
        std::vector<WPARAM> commands;
    } cases[] = {
        { "quick", 100, { SC_CLOSE } },
        { "slow", 2000, {} },
    };
    HWND window = captioned();
    RECT frame {};
    GetWindowRect(window, &frame);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD pause = c.pause;
        when_idle({ [&] {
            // The second click comes 100 or 2000 after the first, on either side of the
            // double-click time. The quick one closes the window, the slow one only the menu.
            QuorTestAdvanceTime(pause);
            QuorTestClick(frame.left + 10, frame.top + 10, QUOR_TEST_LEFT);
        } });
        // Keeps this round's first click from pairing with the last click of the round before as a
        // double click.
        QuorTestAdvanceTime(1000);
        click_system_box(window);
        run();
        EXPECT_EQ(commands(), c.commands);
        EXPECT_EQ(popup(), nullptr);
        forget();
    }
}

TEST_F(WindowMenuTest, PostedAndSentMessagesAreHandledWhileItIsOpen)
{
    HWND window = captioned();
    OtherApp other;
    bool open_when_sent = false;
    bool open_when_posted = false;
    handle([&](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message == WM_INITMENUPOPUP) {
            // Posted while the menu is just opening, so it is the menu's own loop that has to
            // deliver it.
            PostMessageA(hwnd, WM_APP, 0, 0);
        } else if (message == WM_APP) {
            open_when_posted = popup() != nullptr;
        } else if (message == WM_APP + 1) {
            open_when_sent = popup() != nullptr;
            // Ends the menu from inside the sent message; without it run() would wait with the
            // popup open.
            press(VK_ESCAPE);
            result = 42;
            return true;
        }
        return false;
    });
    LRESULT answer = 0;
    // The send is made by the other application because a direct SendMessageA to a window of the
    // same thread calls its procedure at once and would prove nothing about the menu's loop.
    when_idle({ [&] { other.post([&] { answer = SendMessageA(window, WM_APP + 1, 0, 0); }); } });
    QuorTestKeyPress(VK_SPACE, MOD_ALT);
    run();
    // The answer is written by the other application, so it is read only after that has ended.
    other.end();
    EXPECT_TRUE(open_when_posted);
    EXPECT_TRUE(open_when_sent);
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(popup(), nullptr);
}

struct FilterLog {
    std::vector<int> codes;
    std::vector<UINT> messages;
    bool swallow_escape = true;
};
// A hook procedure gets no pointer of the caller's own, so the test and hold_escape share this
// global.
FilterLog g_filter;

LRESULT CALLBACK hold_escape(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    g_filter.codes.push_back(code);
    g_filter.messages.push_back(msg->message);
    // Returning TRUE takes the message away from the menu. Only the key going down is held back;
    // everything else is passed along the chain.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && g_filter.swallow_escape)
        return TRUE;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(WindowMenuTest, MessageFilterHooksSeeItsInputFirstAndMayTakeIt)
{
    captioned();
    // Clears what an earlier run in the same process may have left, and turns swallowing back on.
    g_filter = FilterLog {};
    HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, hold_escape, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    bool open_after_taken = false;
    // The first Escape is swallowed, so the menu stays open and the second step gets its turn;
    // that one stops the swallowing, and its Escape closes the menu.
    when_idle({ [&] { press(VK_ESCAPE); },
                [&] {
                    open_after_taken = popup() != nullptr;
                    g_filter.swallow_escape = false;
                    press(VK_ESCAPE);
                } });
    QuorTestKeyPress(VK_SPACE, MOD_ALT);
    run();
    // Removed before the checks, since a failing ASSERT returns at once and would leave the hook
    // in place for later tests.
    UnhookWindowsHookEx(hook);

    EXPECT_TRUE(open_after_taken);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(steps_left(), 0u);
    ASSERT_FALSE(g_filter.codes.empty());
    for (int code : g_filter.codes)
        EXPECT_EQ(code, MSGF_MENU);
    // One for each Escape, the swallowed one included. Alt+Space is pressed before the menu's loop
    // starts, and adds none.
    EXPECT_EQ(std::count(g_filter.messages.begin(), g_filter.messages.end(), UINT(WM_KEYDOWN)), 2);
}

} // namespace
} // namespace menutest
