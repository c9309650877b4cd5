/*
 * Checks how the active window and the focus move: through a click on an inactive popup, through
 * SetFocus and hiding, through destroying an owned window, and against a window of another thread.
 * The windows belong to the fixture's logging class, so tests can compare the messages that
 * arrived, in order, with what GetActiveWindow and GetFocus report. Tests that read the log clear
 * it after their setup, because creating and activating windows fills it too. The click test runs
 * once for each answer to WM_MOUSEACTIVATE, given by a handler in place of DefWindowProcA.
 */
#include "input_fixture.h"

#include <future>
#include <thread>

namespace {

// One answer and its two independent effects: whether the popup becomes active, and whether the
// press is passed on or eaten.
struct Answer {
    const char* name;
    LRESULT answer;   // to WM_MOUSEACTIVATE
    bool activates;
    bool delivers;    // the press reaches the window
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const Answer& a, std::ostream* out)
{
    *out << a.name;
}

class MouseActivateTest : public InputTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(MouseActivateTest, ClickOnInactivePopup)
{
    const Answer& c = GetParam();
    HWND active = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
    SetActiveWindow(active);
    ASSERT_EQ(GetActiveWindow(), active);
    ASSERT_EQ(GetFocus(), active);
    // make_window shows it with SW_SHOWNA, so `active` stays the active window until the click.
    // The two do not overlap: `active` ends at x = 320, the popup begins at 400.
    HWND popup = make_window(WS_POPUP | WS_VISIBLE, 400, 100, 100, 100);
    // The handler answers only the popup's WM_MOUSEACTIVATE; everything else goes on to
    // DefWindowProcA. It holds references to locals of this test, so it must not be called after
    // the body ends.
    handle([&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (hwnd == popup && message == WM_MOUSEACTIVATE) {
            result = c.answer;
            return true;
        }
        return false;
    });
    // Activating the first window logged WM_ACTIVATE as well; without this the counts below would
    // include it.
    forget_seen();

    QuorTestClick(450, 150, QUOR_TEST_LEFT);
    run();

    std::vector<Received> asked = seen(WM_MOUSEACTIVATE, WM_MOUSEACTIVATE, popup);
    ASSERT_EQ(asked.size(), 1u);
    // wParam is the top-level window of the one clicked, here the popup itself.
    EXPECT_EQ(asked[0].wParam, reinterpret_cast<WPARAM>(popup));
    // The low word is the hit-test code, the high word the mouse message that raised the question.
    EXPECT_EQ(asked[0].lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(GetActiveWindow(), c.activates ? popup : active);
    EXPECT_EQ(seen(WM_LBUTTONDOWN, WM_LBUTTONDOWN, popup).size(), c.delivers ? 1u : 0u);
    // The release is never eaten.
    EXPECT_EQ(seen(WM_LBUTTONUP, WM_LBUTTONUP, popup).size(), 1u);

    std::vector<Received> activations = seen(WM_ACTIVATE, WM_ACTIVATE);
    if (c.activates) {
        // The window losing activation hears first, then the one gaining it, and each lParam names
        // the opposite window. The size must be asserted before the elements are read.
        ASSERT_EQ(activations.size(), 2u);
        EXPECT_EQ(activations[0].window, active);
        // Only the low word is the activation state; the high word tells whether the window is
        // minimized.
        EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
        EXPECT_EQ(activations[0].lParam, reinterpret_cast<LPARAM>(popup));
        EXPECT_EQ(activations[1].window, popup);
        EXPECT_EQ(LOWORD(activations[1].wParam), WA_CLICKACTIVE);
        EXPECT_EQ(activations[1].lParam, reinterpret_cast<LPARAM>(active));
    } else {
        EXPECT_TRUE(activations.empty());
        EXPECT_EQ(GetFocus(), active);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, MouseActivateTest,
                         ::testing::Values(Answer { "Activate", MA_ACTIVATE, true, true },
                                           Answer { "NoActivate", MA_NOACTIVATE, false, true },
                                           Answer { "ActivateAndEat", MA_ACTIVATEANDEAT, true, false },
                                           Answer { "NoActivateAndEat", MA_NOACTIVATEANDEAT, false, false }),
                         [](const auto& test) { return std::string(test.param.name); });

class FocusTest : public InputTest {};

TEST_F(FocusTest, FocusMovesWithKillAndSetFocus)
{
    HWND top = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
    HWND first = make_window(WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, false, 0, top);
    HWND second = make_window(WS_CHILD | WS_VISIBLE, 10, 40, 50, 20, false, 0, top);

    // Focusing a child of an inactive window activates that window first.
    EXPECT_EQ(SetFocus(first), nullptr);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), first);
    forget_seen();

    EXPECT_EQ(SetFocus(second), first);
    EXPECT_EQ(GetFocus(), second);
    // WM_SETFOCUS and WM_KILLFOCUS are neighbouring values, so this range holds just the two, in
    // order of arrival.
    std::vector<Received> moves = seen(WM_SETFOCUS, WM_KILLFOCUS);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].window, first);
    EXPECT_EQ(moves[0].message, UINT(WM_KILLFOCUS));
    // Each message names the other side in wParam: the loser gets the new focus window, the gainer
    // the old one.
    EXPECT_EQ(moves[0].wParam, reinterpret_cast<WPARAM>(second));
    EXPECT_EQ(moves[1].window, second);
    EXPECT_EQ(moves[1].message, UINT(WM_SETFOCUS));
    EXPECT_EQ(moves[1].wParam, reinterpret_cast<WPARAM>(first));

    // Hiding the focused child gives the focus back to its parent.
    ShowWindow(second, SW_HIDE);
    EXPECT_EQ(GetFocus(), top);

    // Null is a valid argument that takes the focus away from every window; the return value is
    // still the previous holder.
    EXPECT_EQ(SetFocus(nullptr), top);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(0x7FFF1234)), nullptr);
}

TEST_F(FocusTest, DestroyingTheActiveWindowActivatesItsOwner)
{
    HWND owner = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
    HWND other = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 350, 20, 200, 200);
    // For a popup the parent argument sets the owner.
    HWND owned = make_window(WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 150, 100, false, 0, owner);
    // The other window lies above the owner.
    SetActiveWindow(other);
    // With `other` above the owner, a choice by stacking order alone would land on `other`, so the
    // result below proves that ownership decides.
    SetActiveWindow(owned);
    ASSERT_EQ(GetActiveWindow(), owned);

    DestroyWindow(owned);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetForegroundWindow(), owner);
}

TEST_F(FocusTest, AnotherThreadsWindowCannotTakeTheFocus)
{
    // The two promises keep the threads in step: `made` hands the handle over, `done` keeps the
    // other thread, and with it the window, alive until the checks are finished.
    std::promise<HWND> made;
    std::promise<void> done;
    // A window belongs to the thread that creates it and can only be destroyed there, so both
    // calls sit in this lambda.
    std::thread other([&] {
        HWND window = CreateWindowExA(0, "InputTestWClass", "Other", WS_POPUP | WS_VISIBLE, 0, 0,
                                      50, 50, nullptr, nullptr, nullptr, nullptr);
        made.set_value(window);
        done.get_future().wait();
        DestroyWindow(window);
    });
    HWND window = made.get_future().get();
    ASSERT_NE(window, nullptr);
    // Cleared first, so that the error read afterwards can only come from SetFocus.
    SetLastError(0);
    EXPECT_EQ(SetFocus(window), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SetActiveWindow(window), nullptr);
    // This must come before join(), since the thread waits for it before it destroys its window
    // and ends.
    done.set_value();
    other.join();
}

} // namespace
