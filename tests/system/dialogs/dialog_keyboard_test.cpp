// A dialog with every kind of control, used by the keyboard alone: typing,
// Tab and Shift+Tab, arrows in the radio group, Alt+letter on buttons and
// labels, and Enter for the default button.
#include "dialog_fixture.h"
#include "every_control.h"

namespace {

using namespace every_control;

class DialogKeyboardTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        register_resources();
        start([] { return DialogBoxParamA(GetModuleHandleA(nullptr), "EveryControlBox", nullptr, proc, 0); });
        m_dialog = find_dialog(kCaption);
        ASSERT_NE(m_dialog, nullptr);
    }
    HWND item(int id) const { return GetDlgItem(m_dialog, id); }
    UINT checked(int id) const { return IsDlgButtonChecked(m_dialog, id); }
    // The control that holds the focus (a combo box's own edit counts as it).
    HWND focused_control()
    {
        HWND f = focus();
        while (f && GetParent(f) != m_dialog)
            f = GetParent(f);
        return f;
    }
    HWND m_dialog = nullptr;
};

TEST_F(DialogKeyboardTest, EveryControlByKeyboardAlone)
{
    // The first tab stop has the focus, its text selected: typing replaces
    // it, and letters that are mnemonics elsewhere are only text here.
    EXPECT_EQ(focus(), item(kTitle));
    EXPECT_EQ(SendMessageA(item(kTitle), EM_GETSEL, 0, 0), MAKELONG(0, 3));
    type("Bob");
    EXPECT_EQ(text_of(item(kTitle)), "Bob");
    EXPECT_TRUE(outcome().clicks.empty());

    // Into the radio group at its checked button; the arrows move within
    // the group, wrapping round, and check what they reach.
    press(VK_TAB);
    EXPECT_EQ(focus(), item(kNormal));
    press(VK_DOWN);
    EXPECT_EQ(focus(), item(kMinimised));
    EXPECT_EQ(checked(kMinimised), UINT(BST_CHECKED));
    EXPECT_EQ(checked(kNormal), UINT(BST_UNCHECKED));
    press(VK_RIGHT);
    press(VK_DOWN);
    EXPECT_EQ(focus(), item(kNormal));
    press(VK_UP);
    EXPECT_EQ(focus(), item(kMaximised));
    EXPECT_EQ(checked(kMaximised), UINT(BST_CHECKED));

    // The check box, by Space and by its letter alone (a button takes no
    // characters).
    press(VK_TAB);
    EXPECT_EQ(focus(), item(kConfirm));
    press(VK_SPACE);
    EXPECT_EQ(checked(kConfirm), UINT(BST_CHECKED));
    press('C');
    EXPECT_EQ(checked(kConfirm), UINT(BST_UNCHECKED));
    press('C');

    // The list box, the combo box and the scroll bar keep their arrows.
    press(VK_TAB);
    EXPECT_EQ(focused_control(), item(kFolders));
    press(VK_DOWN);
    EXPECT_EQ(focused_control(), item(kFolders));
    press(VK_TAB);
    EXPECT_EQ(focused_control(), item(kTypes));
    press(VK_DOWN);
    EXPECT_EQ(focused_control(), item(kTypes));
    press(VK_TAB);
    EXPECT_EQ(focused_control(), item(kZoom));
    press(VK_RIGHT);
    press(VK_RIGHT);
    EXPECT_EQ(focused_control(), item(kZoom));
    EXPECT_EQ(GetScrollPos(item(kZoom), SB_CTL), 2);

    // The buttons, then round to the start; Shift+Tab goes back.
    press(VK_TAB);
    EXPECT_EQ(focus(), item(IDOK));
    press(VK_TAB);
    press(VK_TAB);
    EXPECT_EQ(focus(), item(kBrowse));
    EXPECT_EQ(style_of(item(kBrowse)) & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
    EXPECT_EQ(style_of(item(IDOK)) & BS_TYPEMASK, DWORD(BS_PUSHBUTTON));
    press(VK_TAB);
    EXPECT_EQ(focus(), item(kTitle));
    EXPECT_EQ(style_of(item(IDOK)) & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
    press(VK_TAB, MOD_SHIFT);
    EXPECT_EQ(focus(), item(kBrowse));

    // Alt+letter: a button is clicked, a label sends the focus on.
    press('B', MOD_ALT);
    EXPECT_EQ(outcome().clicks.back(), kBrowse);
    press('O', MOD_ALT);
    EXPECT_EQ(focus(), item(kNormal));
    EXPECT_EQ(checked(kNormal), UINT(BST_CHECKED));
    EXPECT_EQ(checked(kMaximised), UINT(BST_UNCHECKED));
    press('T', MOD_ALT);
    EXPECT_EQ(focus(), item(kTitle));
    EXPECT_EQ(SendMessageA(item(kTitle), EM_GETSEL, 0, 0), MAKELONG(0, 3));
    press('F', MOD_ALT);
    EXPECT_EQ(focused_control(), item(kFolders));

    // Enter outside the buttons presses the default one.
    EXPECT_FALSE(finished());
    press(VK_RETURN);
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), IDOK);
    Outcome seen = outcome();
    EXPECT_EQ(seen.title, "Bob");
    EXPECT_EQ(seen.radio, kNormal);
    EXPECT_EQ(seen.confirm, UINT(BST_CHECKED));
    EXPECT_EQ(seen.zoom, 2);
    EXPECT_NE(seen.folder, LB_ERR);
}

TEST_F(DialogKeyboardTest, EscapeCancelsFromAnyControl)
{
    press(VK_TAB);
    press(VK_TAB);
    press(VK_TAB);
    EXPECT_EQ(focused_control(), item(kFolders));
    press(VK_ESCAPE);
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), IDCANCEL);
}

TEST_F(DialogKeyboardTest, DisabledAndHiddenControlsArePassedOver)
{
    app().run([&] {
        EnableWindow(item(kConfirm), FALSE);
        ShowWindow(item(kFolders), SW_HIDE);
        EnableWindow(item(kMinimised), FALSE);
    });
    press(VK_TAB);
    EXPECT_EQ(focus(), item(kNormal));
    press(VK_DOWN);
    EXPECT_EQ(focus(), item(kMaximised));
    press(VK_TAB);
    EXPECT_EQ(focused_control(), item(kTypes));
    // A disabled button's letter does nothing.
    press('C', MOD_ALT);
    EXPECT_EQ(checked(kConfirm), UINT(BST_UNCHECKED));
    EXPECT_EQ(focused_control(), item(kTypes));
}

TEST_F(DialogKeyboardTest, TheIconStaticShowsTheNamedIcon)
{
    HICON icon = reinterpret_cast<HICON>(SendMessageA(item(kPicture), STM_GETICON, 0, 0));
    EXPECT_NE(icon, nullptr);
    EXPECT_EQ(icon, LoadIconA(GetModuleHandleA(nullptr), "PageIcon"));
    press(VK_ESCAPE);
}

} // namespace
