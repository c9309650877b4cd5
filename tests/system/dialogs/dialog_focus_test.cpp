// Where the dialog manager puts the focus: after WM_INITDIALOG, after
// WM_NEXTDLGCTL, back again after the dialog was inactive; and the
// default button that Enter presses.
#include "dialog_fixture.h"

#include <vector>

namespace {

constexpr int kApply = 10;

const QUOR_DLGITEM kItems[] = {
    { "Static", "&Name:", IDC_STATIC, SS_LEFT, 0, 4, 6, 30, 8 },
    { "Edit", "", 99, WS_BORDER | WS_TABSTOP | WS_DISABLED, 0, 40, 4, 60, 12 },
    { "Edit", "", 100, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 40, 20, 60, 12 },
    { "Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 4, 40, 40, 14 },
    { "Button", "&Apply", kApply, BS_PUSHBUTTON | WS_TABSTOP, 0, 50, 40, 40, 14 },
};
const QUOR_DLGTEMPLATE kTemplate = { WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 0, "Focus",
                                     "MS Sans Serif", 8, 20, 20, 110, 60, kItems, 5 };

struct Init {
    BOOL answer;
    int focus_id;   // what the procedure focuses itself (0: nothing)
};
Init g_init;
HWND g_offered = nullptr;
std::vector<int> g_commands;

INT_PTR CALLBACK focus_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        g_offered = reinterpret_cast<HWND>(wParam);
        SetDlgItemTextA(dialog, 100, "old text");
        if (g_init.focus_id)
            SetFocus(GetDlgItem(dialog, g_init.focus_id));
        return g_init.answer;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            g_commands.push_back(LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

class DialogFocusTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        g_init = { TRUE, 0 };
        g_offered = nullptr;
        g_commands.clear();
    }
    void TearDown() override
    {
        for (HWND window : m_windows)
            DestroyWindow(window);
        DialogTest::TearDown();
    }
    HWND open()
    {
        HWND dialog = CreateDialogIndirectParamA(nullptr, &kTemplate, nullptr, focus_proc, 0);
        EXPECT_NE(dialog, nullptr);
        m_windows.push_back(dialog);
        return dialog;
    }
    std::vector<HWND> m_windows;
    // The program's loop for a modeless dialog.
    static void drain(HWND dialog)
    {
        MSG msg {};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageA(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }
    static void key(HWND dialog, UINT vk)
    {
        ASSERT_TRUE(QuorTestKeyPress(vk, 0));
        drain(dialog);
    }
    static DWORD selection(HWND edit)
    {
        return DWORD(SendMessageA(edit, EM_GETSEL, 0, 0));
    }
};

TEST_F(DialogFocusTest, InitDialogTrueFocusesTheFirstTabStop)
{
    HWND dialog = open();
    HWND edit = GetDlgItem(dialog, 100);
    // The label and the disabled edit are passed over.
    EXPECT_EQ(g_offered, edit);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(selection(edit), DWORD(MAKELONG(0, 8)));
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetActiveWindow(), dialog);
}

TEST_F(DialogFocusTest, InitDialogFalseKeepsTheProceduresFocus)
{
    g_init = { FALSE, kApply };
    HWND dialog = open();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kApply));
    // The edit was not given the focus, so nothing selected its text.
    EXPECT_EQ(LOWORD(selection(GetDlgItem(dialog, 100))), HIWORD(selection(GetDlgItem(dialog, 100))));
}

TEST_F(DialogFocusTest, NextDialogControlMovesAndSelects)
{
    HWND dialog = open();
    HWND edit = GetDlgItem(dialog, 100);
    HWND ok = GetDlgItem(dialog, IDOK);
    SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetFocus(), ok);
    SendMessageA(dialog, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(GetFocus(), edit);
    SendMessageA(edit, EM_SETSEL, 2, 2);
    SendMessageA(dialog, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kApply)) << "previous wraps round";
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(selection(edit), DWORD(MAKELONG(0, 8)));
}

TEST_F(DialogFocusTest, FocusComesBackAfterAnotherWindowWasActive)
{
    HWND dialog = open();
    HWND apply = GetDlgItem(dialog, kApply);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(apply), TRUE);
    HWND other = CreateWindowExA(0, "Edit", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 300, 300, 100, 20, nullptr,
                                 nullptr, nullptr, nullptr);
    m_windows.push_back(other);
    SetActiveWindow(other);
    SetFocus(other);
    ASSERT_EQ(GetFocus(), other);
    SetActiveWindow(dialog);
    EXPECT_EQ(GetFocus(), apply);
}

TEST_F(DialogFocusTest, DefaultIdMovesTheDefaultLookAndEnterFollows)
{
    HWND dialog = open();
    HWND ok = GetDlgItem(dialog, IDOK);
    HWND apply = GetDlgItem(dialog, kApply);
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    key(dialog, VK_RETURN);
    EXPECT_EQ(g_commands, std::vector<int>({ IDOK }));

    SendMessageA(dialog, DM_SETDEFID, kApply, 0);
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(kApply, DC_HASDEFID));
    EXPECT_EQ(style_of(apply) & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
    EXPECT_EQ(style_of(ok) & BS_TYPEMASK, DWORD(BS_PUSHBUTTON));
    key(dialog, VK_RETURN);
    EXPECT_EQ(g_commands, std::vector<int>({ IDOK, kApply }));

    // A disabled default button is not pressed.
    EnableWindow(apply, FALSE);
    key(dialog, VK_RETURN);
    EXPECT_EQ(g_commands, std::vector<int>({ IDOK, kApply }));

    // On a push button, Enter presses that one, and it looks the default.
    EnableWindow(apply, TRUE);
    key(dialog, VK_TAB);
    EXPECT_EQ(GetFocus(), ok);
    EXPECT_EQ(style_of(ok) & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
    EXPECT_EQ(style_of(apply) & BS_TYPEMASK, DWORD(BS_PUSHBUTTON));
    key(dialog, VK_RETURN);
    EXPECT_EQ(g_commands, std::vector<int>({ IDOK, kApply, IDOK }));
    // Back in the edit, the default button has its look again.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 100)), TRUE);
    EXPECT_EQ(style_of(apply) & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
    EXPECT_EQ(style_of(ok) & BS_TYPEMASK, DWORD(BS_PUSHBUTTON));
}

TEST_F(DialogFocusTest, MnemonicsOfLabelsAndButtons)
{
    HWND dialog = open();
    HWND edit = GetDlgItem(dialog, 100);
    HWND apply = GetDlgItem(dialog, kApply);
    // In the edit a letter is text.
    ASSERT_TRUE(QuorTestType("a"));
    drain(dialog);
    EXPECT_TRUE(g_commands.empty());
    char text[32];
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "a");
    // Alt+A clicks the button and gives it the focus.
    ASSERT_TRUE(QuorTestKeyPress('A', MOD_ALT));
    drain(dialog);
    EXPECT_EQ(g_commands, std::vector<int>({ kApply }));
    EXPECT_EQ(GetFocus(), apply);
    // On a button the letter alone is enough; a label's letter goes to the
    // control after it that can take the focus.
    ASSERT_TRUE(QuorTestKeyPress('N', 0));
    drain(dialog);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(selection(edit), DWORD(MAKELONG(0, 1)));
    EXPECT_EQ(style_of(GetDlgItem(dialog, IDOK)) & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
    // A letter that no control has does nothing.
    ASSERT_TRUE(QuorTestKeyPress('Q', MOD_ALT));
    drain(dialog);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(g_commands, std::vector<int>({ kApply }));
}

} // namespace
