// Buttons driven by injected mouse and keys, read back by their messages,
// their notifications and the pixels they leave on the screen.
#include <windows.h>
#include <win/testing.h>

#include <gtest/gtest.h>

#include "ink.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One WM_COMMAND as the parent received it, with the control's id and notification code already
// split.
struct Notification {
    int id;
    int code;
    HWND control;
};

// Lives outside the fixture because the window procedure is a plain function without access to the
// test object. It outlasts a single test, so SetUp empties it.
std::vector<Notification> notifications;

// Records the notifications that buttons send to their parent and leaves other messages to the
// system. OwnerDrawnButtonAsksItsParentToDraw forwards to it too, so clicks_of() works for that
// window as well.
LRESULT CALLBACK parent_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        // The low word carries the control's id, the high word the code, and lParam the handle of
        // the control.
        notifications.push_back({ LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam) });
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

COLORREF face()
{
    return GetSysColor(COLOR_BTNFACE);
}

// Gives each test an empty recorder and a fresh parent window on a headless screen. Tests create
// buttons in it, inject input, let the queue run dry and then look at messages, notifications or
// pixels.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any window is made, so that they are created on the 640 by 480 test screen.
        QuorTestUseHeadless(640, 480);
        notifications.clear();
        WNDCLASSA wc {};
        wc.lpfnWndProc = parent_proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        // A system colour stands in for a brush when 1 is added to its index. The parent thus has
        // the same colour as the buttons' faces.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "ButtonTestParent";
        // Registering a name that already exists gives 0, so the class must not be left over from
        // an earlier test in the same process.
        ASSERT_NE(RegisterClassA(&wc), 0);
        // A popup without border or caption, so its client area starts exactly at 20, 20 on the
        // screen.
        m_parent = CreateWindowExA(0, "ButtonTestParent", "", WS_POPUP | WS_VISIBLE, 20, 20, 400,
                                   300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_parent, nullptr);
        SetActiveWindow(m_parent);
    }

    void TearDown() override
    {
        // The child windows go with their parent, so tests do not destroy the buttons they make.
        // The check covers a SetUp that stopped early and EveryKindTogether, which clears the
        // member itself.
        if (m_parent)
            DestroyWindow(m_parent);
    }

    HWND button(LPCSTR text, DWORD style, int id, int x, int y, int width = 100, int height = 24)
    {
        // For a child window the menu argument carries its id. Going through intptr_t widens the
        // int to pointer size before the cast.
        HWND made = CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                                    height, m_parent, reinterpret_cast<HMENU>(intptr_t(id)),
                                    GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(made, nullptr);
        return made;
    }

    static POINT screen_point(HWND window, int x, int y)
    {
        POINT point = { x, y };
        ClientToScreen(window, &point);
        return point;
    }

    // A client rectangle starts at 0, 0, so half of right and bottom is the middle.
    static POINT centre_of(HWND window)
    {
        RECT client {};
        GetClientRect(window, &client);
        return screen_point(window, client.right / 2, client.bottom / 2);
    }

    // Injects a real click at the middle of the window and handles everything it causes before
    // returning, so callers can check results at once. A failed assertion leaves only this helper,
    // not the calling test.
    static void click(HWND window)
    {
        POINT point = centre_of(window);
        ASSERT_TRUE(QuorTestClick(point.x, point.y, QUOR_TEST_LEFT));
        ASSERT_TRUE(QuorTestRunUntilIdle());
    }

    // The state also holds the check and focus bits, so the pushed bit is picked out.
    static bool pushed(HWND window)
    {
        return (SendMessageA(window, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    }

    static LRESULT check_of(HWND window)
    {
        return SendMessageA(window, BM_GETCHECK, 0, 0);
    }

    // Takes client coordinates of the control and reads the screen, so it shows what is visible
    // there.
    static COLORREF pixel(HWND window, int x, int y)
    {
        POINT point = screen_point(window, x, y);
        return QuorTestGetPixel(point.x, point.y);
    }

    // Filters by control and by BN_CLICKED, so other codes and other buttons do not disturb the
    // counts.
    std::vector<Notification> clicks_of(HWND control) const
    {
        std::vector<Notification> found;
        for (const Notification& n : notifications) {
            if (n.control == control && n.code == BN_CLICKED)
                found.push_back(n);
        }
        return found;
    }

    HWND m_parent = nullptr;
};

TEST_F(ButtonTest, ClassNameIsThePlatformsWhateverTheCaseItWasCreatedWith)
{
    // Created as "BUTTON", while the name read back has to be "Button": lookup ignores case and
    // the class keeps its own spelling.
    HWND made = button("OK", BS_PUSHBUTTON, 1, 10, 10);
    char name[32] {};
    ASSERT_GT(GetClassNameA(made, name, sizeof name), 0);
    EXPECT_STREQ(name, "Button");
}

TEST_F(ButtonTest, ClickOnAutoCheckBoxTogglesItAndTellsTheParent)
{
    HWND box = button("&Auto run", BS_AUTOCHECKBOX, 340, 10, 10, 120, 20);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    EXPECT_EQ(check_of(box), BST_UNCHECKED);

    click(box);
    EXPECT_EQ(check_of(box), BST_CHECKED);
    // Asserted because the next line reads the first entry, which must exist.
    ASSERT_EQ(clicks_of(box).size(), 1u);
    EXPECT_EQ(clicks_of(box)[0].id, 340);
    // The click gives the box the focus as well as toggling it.
    EXPECT_EQ(GetFocus(), box);

    click(box);
    EXPECT_EQ(check_of(box), BST_UNCHECKED);
    EXPECT_EQ(clicks_of(box).size(), 2u);
}

TEST_F(ButtonTest, PlainCheckBoxAndPushButtonOnlyNotify)
{
    HWND box = button("Manual", BS_CHECKBOX, 11, 10, 10);
    HWND push = button("Push", BS_PUSHBUTTON, 12, 10, 40);
    click(box);
    click(push);
    // Without the AUTO style a click leaves the mark as it was and only tells the parent, whose
    // job it is to change it.
    EXPECT_EQ(check_of(box), BST_UNCHECKED);
    EXPECT_EQ(check_of(push), 0);
    EXPECT_EQ(clicks_of(box).size(), 1u);
    EXPECT_EQ(clicks_of(push).size(), 1u);
}

TEST_F(ButtonTest, AutoRadioGroupKeepsExactlyOneCheckedAndLeavesTheNextGroupAlone)
{
    // The order of creation defines the groups: one starts at a button with WS_GROUP and runs
    // until the next with that style, here "Yes". Positions on the screen play no part.
    HWND first[3] = {
        button("N&ormal", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 321, 10, 10),
        button("Mi&nimised", BS_AUTORADIOBUTTON, 323, 10, 40),
        button("Ma&ximised", BS_AUTORADIOBUTTON, 322, 10, 70),
    };
    // A push button inside the group is not a radio button and is left alone.
    HWND browse = button("&Browse", BS_PUSHBUTTON, 325, 150, 10);
    HWND second[2] = {
        button("Yes", BS_AUTORADIOBUTTON | WS_GROUP, 401, 10, 120),
        button("No", BS_AUTORADIOBUTTON, 402, 10, 150),
    };
    // Gives the second group a checked button, so that clearing it by mistake would be noticed.
    SendMessageA(second[1], BM_SETCHECK, BST_CHECKED, 0);

    // Visits the middle, first and last button, then the last again, because clicking a checked
    // radio button must leave it checked.
    for (int pick : { 1, 0, 2, 2 }) {
        click(first[pick]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(check_of(first[i]), i == pick ? BST_CHECKED : BST_UNCHECKED)
                << "after clicking " << pick << ", button " << i;
            // The checked button is the group's tab stop.
            EXPECT_EQ((GetWindowLongA(first[i], GWL_STYLE) & WS_TABSTOP) != 0, i == pick);
        }
        // Checked after every pick, so a click that reaches over the group border fails at the
        // pick that caused it.
        EXPECT_EQ(check_of(second[0]), BST_UNCHECKED);
        EXPECT_EQ(check_of(second[1]), BST_CHECKED);
    }
    // Picking a button that is already checked still notifies, so the last one counts two clicks.
    EXPECT_EQ(clicks_of(first[2]).size(), 2u);
    EXPECT_EQ(clicks_of(browse).size(), 0u);
}

TEST_F(ButtonTest, SpacePressesOnKeyDownAndClicksOnKeyUp)
{
    HWND push = button("OK", BS_DEFPUSHBUTTON, 1, 10, 10);
    HWND box = button("Box", BS_AUTOCHECKBOX, 2, 10, 40);
    // The same key handling is expected of a push button and a check box. Only the box has a mark
    // to change, which is checked after the loop.
    for (HWND target : { push, box }) {
        SetFocus(target);
        // Injected keys go to the window with the focus, so without it the rest would test another
        // button.
        ASSERT_EQ(GetFocus(), target);
        ASSERT_TRUE(QuorTestKey(VK_SPACE, TRUE));
        ASSERT_TRUE(QuorTestRunUntilIdle());
        EXPECT_TRUE(pushed(target));
        // Holding the key only presses the button. The click waits for the release, which is why
        // down and up are injected separately.
        EXPECT_EQ(clicks_of(target).size(), 0u);
        ASSERT_TRUE(QuorTestKey(VK_SPACE, FALSE));
        ASSERT_TRUE(QuorTestRunUntilIdle());
        EXPECT_FALSE(pushed(target));
        EXPECT_EQ(clicks_of(target).size(), 1u);
    }
    EXPECT_EQ(check_of(box), BST_CHECKED);
}

TEST_F(ButtonTest, FocusLostWhileSpaceIsHeldGivesNoClick)
{
    HWND push = button("OK", BS_PUSHBUTTON, 1, 10, 10);
    HWND other = button("Other", BS_PUSHBUTTON, 2, 10, 40);
    SetFocus(push);
    ASSERT_TRUE(QuorTestKey(VK_SPACE, TRUE));
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // The focus moves between key down and key up. The release then goes to "Other", which never
    // saw the press and so must not click either.
    SetFocus(other);
    ASSERT_TRUE(QuorTestKey(VK_SPACE, FALSE));
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // Losing the focus has to undo the press, or the button would stay sunken with no key-up to
    // release it.
    EXPECT_FALSE(pushed(push));
    EXPECT_EQ(clicks_of(push).size(), 0u);
    EXPECT_EQ(clicks_of(other).size(), 0u);
}

TEST_F(ButtonTest, PressedThenMovedOutGivesNoClick)
{
    HWND box = button("Box", BS_AUTOCHECKBOX, 7, 10, 10);
    POINT inside = centre_of(box);
    // The box is 24 high, so y = 60 is well below it, over the bare parent.
    POINT outside = screen_point(box, 50, 60);

    ASSERT_TRUE(QuorTestMouseMove(inside.x, inside.y));
    ASSERT_TRUE(QuorTestMouseButton(QUOR_TEST_LEFT, TRUE));
    // The queue is run after each step, so the pushed state is read after the move or press has
    // been handled.
    ASSERT_TRUE(QuorTestRunUntilIdle());
    EXPECT_TRUE(pushed(box));
    // Moving out un-presses, moving back presses again.
    ASSERT_TRUE(QuorTestMouseMove(outside.x, outside.y));
    ASSERT_TRUE(QuorTestRunUntilIdle());
    EXPECT_FALSE(pushed(box));
    ASSERT_TRUE(QuorTestMouseMove(inside.x, inside.y));
    ASSERT_TRUE(QuorTestRunUntilIdle());
    EXPECT_TRUE(pushed(box));
    ASSERT_TRUE(QuorTestMouseMove(outside.x, outside.y));
    // Released outside, which has to end the press without a click although the box was pressed
    // twice on the way.
    ASSERT_TRUE(QuorTestMouseButton(QUOR_TEST_LEFT, FALSE));
    ASSERT_TRUE(QuorTestRunUntilIdle());

    EXPECT_FALSE(pushed(box));
    EXPECT_EQ(check_of(box), BST_UNCHECKED);
    EXPECT_EQ(clicks_of(box).size(), 0u);
    // The button holds the mouse capture to follow moves outside itself. Keeping it after the
    // release would draw later clicks to this box.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, DisabledButtonsIgnoreClicksSpaceAndBmClick)
{
    HWND box = button("Box", BS_AUTOCHECKBOX | WS_DISABLED, 7, 10, 10);
    HWND push = button("Push", BS_PUSHBUTTON | WS_DISABLED, 8, 10, 40);
    click(box);
    click(push);
    // Sent straight to the controls, past the input routing that already keeps the mouse and keys
    // from disabled windows, so the buttons themselves have to refuse.
    SendMessageA(box, BM_CLICK, 0, 0);
    SendMessageA(push, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(push, WM_KEYUP, VK_SPACE, 0);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    EXPECT_EQ(check_of(box), BST_UNCHECKED);
    // Looks at the whole list and not at clicks_of(), so any notification code at all would fail.
    EXPECT_TRUE(notifications.empty());

    // The same box works once enabled, which shows that the clicks above were aimed correctly.
    EnableWindow(box, TRUE);
    click(box);
    EXPECT_EQ(check_of(box), BST_CHECKED);
}

TEST_F(ButtonTest, BmClickClicksWithoutTheMouse)
{
    HWND radio = button("One", BS_AUTORADIOBUTTON | WS_GROUP, 1, 10, 10);
    HWND other = button("Two", BS_AUTORADIOBUTTON, 2, 10, 40);
    // The other button starts checked, so BM_CLICK has to do the group's clearing as well as set
    // its own mark.
    SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
    // A sent message is handled before the call returns, so the results can be read without
    // running the queue.
    SendMessageA(radio, BM_CLICK, 0, 0);
    EXPECT_EQ(check_of(radio), BST_CHECKED);
    EXPECT_EQ(check_of(other), BST_UNCHECKED);
    EXPECT_EQ(clicks_of(radio).size(), 1u);
}

TEST_F(ButtonTest, GroupBoxNeverTakesFocusOrClicks)
{
    // The push button lies within the group box's area, as controls do in a dialog. At 30, 40 it
    // covers neither of the points clicked below.
    HWND group = button("Startup options", BS_GROUPBOX, 50, 10, 10, 200, 120);
    HWND inside = button("Inside", BS_PUSHBUTTON, 51, 30, 40);
    SetFocus(inside);
    // On the frame's left edge, and in the empty middle.
    for (POINT at : { screen_point(group, 1, 60), screen_point(group, 150, 100) }) {
        ASSERT_TRUE(QuorTestClick(at.x, at.y, QUOR_TEST_LEFT));
        ASSERT_TRUE(QuorTestRunUntilIdle());
    }
    // Even a click by message has no effect on a group box.
    SendMessageA(group, BM_CLICK, 0, 0);
    // "Inside" had the focus before the clicks. Keeping it shows that the group box did not take
    // it.
    EXPECT_EQ(GetFocus(), inside);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(ButtonTest, ThreeStateCycles)
{
    HWND box = button("Maybe", BS_AUTO3STATE, 3, 10, 10);
    // The box starts unchecked, so three clicks go once round and end where they began.
    for (LRESULT expected : { BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED }) {
        click(box);
        EXPECT_EQ(check_of(box), expected);
    }
    // Two-state boxes have no third state.
    HWND plain = button("Plain", BS_AUTOCHECKBOX, 4, 10, 40);
    SendMessageA(plain, BM_SETCHECK, BST_INDETERMINATE, 0);
    // The indeterminate value is stored as checked instead of being refused or kept.
    EXPECT_EQ(check_of(plain), BST_CHECKED);
}

TEST_F(ButtonTest, StateMessagesReportCheckPushAndFocus)
{
    HWND box = button("Box", BS_CHECKBOX, 3, 10, 10);
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    // BM_SETSTATE changes only the pressed look. The check mark set before it stays, so both bits
    // are expected together.
    SendMessageA(box, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessageA(box, BM_GETSTATE, 0, 0), BST_CHECKED | BST_PUSHED);
    SendMessageA(box, BM_SETSTATE, FALSE, 0);
    SetFocus(box);
    // The pushed bit is gone again and the focus bit has joined the check, so the three parts are
    // kept independently.
    EXPECT_EQ(SendMessageA(box, BM_GETSTATE, 0, 0), BST_CHECKED | BST_FOCUS);
}

TEST_F(ButtonTest, DialogCodesTellTheDialogManagerWhatEachButtonIs)
{
    // A style and the WM_GETDLGCODE answer expected for it. The dialog manager uses the answers to
    // find the default button and to move within radio groups. DLGC_STATIC marks the group box as
    // a control that takes no input.
    struct Case {
        DWORD style;
        LRESULT code;
    } cases[] = {
        { BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON },
        { BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON },
        { BS_AUTOCHECKBOX, DLGC_BUTTON },
        { BS_CHECKBOX, DLGC_BUTTON },
        { BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON },
        { BS_RADIOBUTTON | BS_LEFTTEXT, DLGC_BUTTON | DLGC_RADIOBUTTON },
        { BS_GROUPBOX, DLGC_STATIC },
    };
    int id = 100;
    for (const Case& c : cases) {
        // All of them are made at the same place, which does no harm because only their answers
        // matter and nothing is clicked.
        HWND made = button("x", c.style, id++, 10, 10);
        EXPECT_EQ(SendMessageA(made, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
    }
}

TEST_F(ButtonTest, SetStyleMovesTheDefaultLook)
{
    HWND ok = button("OK", BS_DEFPUSHBUTTON, 1, 10, 10);
    HWND cancel = button("Cancel", BS_PUSHBUTTON, 2, 10, 40);
    // The buttons have to be painted before their corner pixels can be read.
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // The default button wears a black frame; the others start with the white bevel.
    EXPECT_EQ(pixel(ok, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(pixel(cancel, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));

    // The last argument asks for a repaint, without which the old frame would stay on the screen.
    SendMessageA(ok, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageA(cancel, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    EXPECT_EQ(pixel(ok, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(pixel(cancel, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(SendMessageA(cancel, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // BM_SETSTYLE replaces the button type only. Losing WS_VISIBLE or WS_CHILD here would mean
    // that the whole style had been overwritten.
    EXPECT_EQ(GetWindowLongA(cancel, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
}

TEST_F(ButtonTest, PushButtonLooksSunkenWhileHeld)
{
    HWND push = button("Hold", BS_PUSHBUTTON, 1, 10, 10);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    EXPECT_EQ(pixel(push, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    // The button is 100 by 24, so 99, 23 is its last pixel, on the dark side of the raised edge.
    EXPECT_EQ(pixel(push, 99, 23), GetSysColor(COLOR_3DDKSHADOW));

    POINT at = centre_of(push);
    ASSERT_TRUE(QuorTestMouseMove(at.x, at.y));
    ASSERT_TRUE(QuorTestMouseButton(QUOR_TEST_LEFT, TRUE));
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // Going inward from the corner, a held button shows the frame, then a shadow line, then the
    // plain face. The highlight that made it look raised is gone.
    EXPECT_EQ(pixel(push, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(pixel(push, 1, 1), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(pixel(push, 2, 2), face());

    ASSERT_TRUE(QuorTestMouseButton(QUOR_TEST_LEFT, FALSE));
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // The second pixel tells the states apart: a light edge when raised, a shadow when held.
    EXPECT_EQ(pixel(push, 1, 1), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(clicks_of(push).size(), 1u);
}

TEST_F(ButtonTest, MnemonicIsUnderlinedNotShown)
{
    HWND plain = button("Go", BS_PUSHBUTTON, 1, 10, 10);
    HWND marked = button("&Go", BS_PUSHBUTTON, 2, 10, 40);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // Three pixels in from each side of a 100 by 24 button, which keeps the dark lines of the
    // bevel out of the count.
    RECT inside = { 3, 3, 97, 21 };
    Ink without = ink_in(plain, inside, is_dark);
    Ink with = ink_in(marked, inside, is_dark);
    // The comparisons below mean nothing if no text was drawn at all.
    ASSERT_GT(without.count, 0);
    // Same letters in the same place, plus a line under them.
    EXPECT_NEAR(with.bounds.left, without.bounds.left, 1);
    EXPECT_NEAR(with.bounds.right, without.bounds.right, 1);
    // A visible "&" would add ink too, but it would also move the left or right edge by more than
    // the one pixel allowed above.
    EXPECT_GT(with.count, without.count);
    EXPECT_GT(with.bounds.bottom, without.bounds.bottom);
}

TEST_F(ButtonTest, DisabledTextIsGreyWithAWhiteShadow)
{
    HWND enabled = button("Delete", BS_PUSHBUTTON, 1, 10, 10);
    HWND disabled = button("Delete", BS_PUSHBUTTON | WS_DISABLED, 2, 10, 40);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // The highlight colour also draws the raised edge, so the rectangle leaves the border out and
    // any white found belongs to the text.
    RECT inside = { 3, 3, 97, 21 };
    auto grey = [](COLORREF c) { return c == GetSysColor(COLOR_GRAYTEXT); };
    auto white = [](COLORREF c) { return c == GetSysColor(COLOR_BTNHIGHLIGHT); };
    EXPECT_GT(ink_in(enabled, inside, is_dark).count, 0);
    // Disabled text is drawn without the normal text colour, so nothing inside may count as dark.
    EXPECT_EQ(ink_in(disabled, inside, is_dark).count, 0);
    Ink grey_ink = ink_in(disabled, inside, grey);
    Ink shadow = ink_in(disabled, inside, white);
    EXPECT_GT(grey_ink.count, 0);
    EXPECT_GT(shadow.count, 0);
    // The white copy sits one pixel lower: its last row shows below the grey.
    EXPECT_EQ(shadow.bounds.bottom, grey_ink.bounds.bottom + 1);
    // The top edge moves down by the same shift. With the check above this rules out a shadow that
    // is merely taller than the text.
    EXPECT_GT(shadow.bounds.top, grey_ink.bounds.top);
}

TEST_F(ButtonTest, LeftTextPutsTheBoxOnTheRight)
{
    HWND normal = button("Tick", BS_AUTOCHECKBOX, 1, 10, 10, 120, 20);
    HWND left = button("Tick", BS_AUTOCHECKBOX | BS_LEFTTEXT, 2, 10, 40, 120, 20);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // The inside of the check box has the window colour, while the rest of the control has the
    // face colour, so this finds the box without knowing its size.
    auto window_white = [](COLORREF c) { return c == GetSysColor(COLOR_WINDOW); };
    Ink normal_box = ink_in(normal, { 0, 0, 120, 20 }, window_white);
    Ink left_box = ink_in(left, { 0, 0, 120, 20 }, window_white);
    Ink normal_text = ink_in(normal, { 0, 0, 120, 20 }, is_dark);
    Ink left_text = ink_in(left, { 0, 0, 120, 20 }, is_dark);
    ASSERT_GT(normal_box.count, 0);
    ASSERT_GT(left_box.count, 0);
    // The controls are 120 wide, so the box has to lie in the first 20 columns here and in the
    // last 20 below.
    EXPECT_LT(normal_box.bounds.right, 20);
    EXPECT_GT(left_box.bounds.left, 100);
    // The text stays left-aligned beside the box in either case; the box's
    // own dark edge is the only dark ink on its side.
    EXPECT_GE(normal_text.bounds.right, 20);
    // With the box on the right, dark ink near the left edge can only be the text.
    EXPECT_LT(left_text.bounds.left, 20);
}

TEST_F(ButtonTest, CheckMarkAndRadioDotAppearWhenChecked)
{
    // Without a caption the dark ink comes from the box or circle alone.
    HWND box = button("", BS_CHECKBOX, 1, 10, 10, 20, 20);
    HWND radio = button("", BS_RADIOBUTTON, 2, 10, 40, 20, 20);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    RECT area = { 0, 0, 20, 20 };
    // The outline is dark as well, so the empty controls are counted first and the mark is judged
    // by the ink it adds.
    int empty_box = ink_in(box, area, is_dark).count;
    int empty_radio = ink_in(radio, area, is_dark).count;
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // The margins ask for more than a stray pixel or two without fixing the exact shape of the
    // mark or the dot.
    EXPECT_GT(ink_in(box, area, is_dark).count, empty_box + 10);
    EXPECT_GT(ink_in(radio, area, is_dark).count, empty_radio + 8);
}

TEST_F(ButtonTest, FocusedButtonShowsADottedRectangle)
{
    HWND push = button("OK", BS_PUSHBUTTON, 1, 10, 10);
    HWND other = button("Other", BS_PUSHBUTTON, 2, 10, 40);
    // Puts the focus elsewhere first, so that "OK" is known to be without it for the empty
    // reading.
    SetFocus(other);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    auto not_face = [](COLORREF c) { return c != face(); };
    // The row of the focus rectangle, clear of the text.
    RECT row = { 5, 3, 95, 4 };
    EXPECT_EQ(ink_in(push, row, not_face).count, 0);
    SetFocus(push);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    Ink dots = ink_in(push, row, not_face);
    // The row is 90 pixels long and one high. A line of alternate dots fills about 45 of them, so
    // the limits accept dots but neither an empty row nor a solid line.
    EXPECT_GT(dots.count, 20);
    EXPECT_LT(dots.count, 90);
}

TEST_F(ButtonTest, OwnerDrawnButtonAsksItsParentToDraw)
{
    // Static because a window procedure has to be a lambda without captures, and such a lambda can
    // still reach static variables. The count is reset below since it would survive a repeated run
    // of the test.
    static int draws;
    static UINT last_state;
    draws = 0;
    WNDCLASSA wc {};
    // Paints the button when asked and passes the rest to parent_proc, so its click is recorded
    // like those of other buttons.
    wc.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_DRAWITEM) {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            ++draws;
            last_state = item->itemState;
            EXPECT_EQ(item->CtlType, UINT(ODT_BUTTON));
            // Fills the whole item with black, a colour the button would not paint in its middle
            // by itself.
            FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            // Tells the sender that the message was handled.
            return TRUE;
        }
        return parent_proc(window, message, wParam, lParam);
    };
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "OwnerDrawParent";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND parent = CreateWindowExA(0, "OwnerDrawParent", "", WS_POPUP | WS_VISIBLE, 300, 300, 100,
                                  100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND drawn = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 40,
                                 20, parent, reinterpret_cast<HMENU>(9), nullptr, nullptr);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // At least one, because how often a window is repainted is not fixed.
    EXPECT_GE(draws, 1);
    EXPECT_EQ(pixel(drawn, 20, 10), RGB(0, 0, 0));
    SendMessageA(drawn, BM_SETSTATE, TRUE, 0);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // The pressed state has to reach the parent with the new drawing request, since the button
    // paints nothing of its own that could show it.
    EXPECT_TRUE(last_state & ODS_SELECTED);
    SendMessageA(drawn, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks_of(drawn).size(), 1u);
    // TearDown knows only m_parent, so this second parent is destroyed here and takes its button
    // with it.
    DestroyWindow(parent);
}

TEST_F(ButtonTest, FontIsKeptAndTextChangeRepaints)
{
    HWND push = button("", BS_PUSHBUTTON, 1, 10, 10);
    // Without WM_SETFONT a control reports no font, although it still draws its text.
    EXPECT_EQ(SendMessageA(push, WM_GETFONT, 0, 0), 0);
    // A stock object, which belongs to the system and is not deleted afterwards.
    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    SendMessageA(push, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(push, WM_GETFONT, 0, 0)), font);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    RECT inside = { 3, 3, 97, 21 };
    // The caption is still empty, which gives a clean start for the check after the text is set.
    EXPECT_EQ(ink_in(push, inside, is_dark).count, 0);
    // Nothing asks for a repaint explicitly, so the text change has to bring it about.
    SetWindowTextA(push, "Now");
    ASSERT_TRUE(QuorTestRunUntilIdle());
    EXPECT_GT(ink_in(push, inside, is_dark).count, 0);
}

// Every kind of button and static in one dialog-like window, with a group
// box over its radio buttons as the templates place them. With
// QUORVEL_SCREENSHOT_DIR set, the screen is saved there as buttons.png.
TEST_F(ButtonTest, EveryKindTogether)
{
    // The plain parent gives way to one with a caption and a dialog frame. The window class
    // registered in SetUp is used again.
    DestroyWindow(m_parent);
    m_parent = CreateWindowExA(WS_EX_DLGMODALFRAME, "ButtonTestParent", "Buttons and statics",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 30, 30, 520, 282,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
    // One font is shared by all the controls. They only refer to it, so the test has to keep it
    // until the window is gone and delete it itself.
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    // Makes one child and gives it the font without a repaint, as the first painting comes later
    // anyway. Ids are left out because these controls are reached by handle.
    auto add = [&](LPCSTR class_name, LPCSTR text, DWORD style, int x, int y, int width, int height) {
        HWND made = CreateWindowExA(0, class_name, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                                    height, m_parent, nullptr, nullptr, nullptr);
        SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return made;
    };

    add("Button", "Push buttons", BS_GROUPBOX, 8, 6, 150, 150);
    add("Button", "OK", BS_DEFPUSHBUTTON, 20, 26, 90, 23);
    add("Button", "Cancel", BS_PUSHBUTTON, 20, 56, 90, 23);
    HWND held = add("Button", "&Browse...", BS_PUSHBUTTON, 20, 86, 90, 23);
    add("Button", "&Delete", BS_PUSHBUTTON | WS_DISABLED, 20, 116, 90, 23);

    add("Button", "Check boxes", BS_GROUPBOX, 166, 6, 170, 150);
    add("Button", "Confirm &deletion", BS_AUTOCHECKBOX, 176, 26, 150, 17);
    HWND ticked = add("Button", "&Single click", BS_AUTOCHECKBOX, 176, 50, 150, 17);
    HWND maybe = add("Button", "Three &states", BS_AUTO3STATE, 176, 74, 150, 17);
    HWND greyed = add("Button", "Disabled", BS_AUTOCHECKBOX | WS_DISABLED, 176, 98, 150, 17);
    HWND left = add("Button", "Text on the &left", BS_AUTOCHECKBOX | BS_LEFTTEXT, 176, 122, 150, 17);

    add("Button", "Startup options", BS_GROUPBOX, 344, 6, 160, 150);
    // WS_GROUP starts the radio group here, so the buttons that follow belong to it and clicking
    // this one affects no control made earlier.
    HWND normal = add("Button", "N&ormal", BS_AUTORADIOBUTTON | WS_GROUP, 354, 26, 120, 17);
    add("Button", "Mi&nimised", BS_AUTORADIOBUTTON, 354, 50, 120, 17);
    add("Button", "Ma&ximised", BS_AUTORADIOBUTTON, 354, 74, 120, 17);
    add("Button", "&Hidden", BS_AUTORADIOBUTTON | WS_DISABLED, 354, 98, 120, 17);
    add("Button", "", BS_AUTORADIOBUTTON | BS_LEFTTEXT, 354, 122, 18, 17);

    add("Static", "Left aligned", SS_LEFT, 12, 170, 110, 14);
    add("Static", "Centred", SS_CENTER, 12, 188, 110, 14);
    add("Static", "Right aligned", SS_RIGHT, 12, 206, 110, 14);
    add("Static", "Disabled &text", SS_LEFT | WS_DISABLED, 12, 224, 110, 14);
    add("Static", "A longer label wraps onto a second line of its own.", SS_LEFT, 132, 170,
        150, 28);
    add("Static", "", SS_ETCHEDFRAME, 132, 206, 150, 34);
    add("Static", "In an etched frame", SS_CENTER, 138, 216, 138, 14);
    HWND icon = add("Static", "", SS_ICON, 290, 172, 32, 32);
    // The icon is a shared system one, which does not have to be destroyed.
    SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_ASTERISK)), 0);
    add("Static", "", SS_BLACKFRAME, 336, 172, 48, 32);
    add("Static", "", SS_GRAYRECT, 392, 172, 48, 32);
    add("Static", "", SS_WHITEFRAME, 448, 172, 48, 32);
    add("Static", "", SS_BLACKRECT, 336, 212, 48, 14);
    add("Static", "", SS_GRAYFRAME, 392, 212, 48, 14);
    add("Static", "", SS_WHITERECT, 448, 212, 48, 14);

    // States are set by message, so that several can be shown at once: a mouse click could not
    // tick the disabled box or leave a button held down.
    SendMessageA(ticked, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(maybe, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageA(greyed, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(held, BM_SETSTATE, TRUE, 0);
    SetActiveWindow(m_parent);
    // Puts the focus rectangle on the box with its text on the left.
    SetFocus(left);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // The radio buttons the group box lies over are clicked and drawn.
    click(normal);
    EXPECT_EQ(check_of(normal), BST_CHECKED);
    // The two pixels are on the circle's shaded rim and on the dot in its middle. Both would have
    // the face colour if the group box had painted over the radio button.
    EXPECT_EQ(pixel(normal, 4, 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(pixel(normal, 6, 8), GetSysColor(COLOR_WINDOWTEXT));
    // The click moved the focus to the radio button, so it is put back before the picture is
    // taken.
    SetFocus(left);
    ASSERT_TRUE(QuorTestRunUntilIdle());

    if (const char* directory = std::getenv("QUORVEL_SCREENSHOT_DIR")) {
        std::string path = std::string(directory) + "/buttons.png";
        EXPECT_TRUE(QuorTestSaveScreen(path.c_str()));
    }
    // Destroyed before the font is deleted, since the controls still refer to it until then.
    DestroyWindow(m_parent);
    // Keeps TearDown from destroying the same window a second time.
    m_parent = nullptr;
    DeleteObject(font);
}

} // namespace
