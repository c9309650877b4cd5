// Modal dialogs: templates found by name, the owner disabled meanwhile,
// the dialog's own loop answering other threads, EndDialog and WM_QUIT.
#include "dialog_fixture.h"

#include <win/resources.h>

namespace {

// The dialog posts kCheckOwner to itself; kAsk and kEnd come from the tests and from the hook.
constexpr UINT kCheckOwner = WM_APP + 1;
constexpr UINT kAsk = WM_APP + 2;
constexpr UINT kEnd = WM_APP + 3;

// There is deliberately no IDCANCEL control: the test of the ways to cancel asserts that it is
// absent.
const QUOR_DLGITEM kItems[] = {
    { "Edit", "", 100, WS_BORDER | WS_TABSTOP, 0, 4, 4, 80, 12 },
    { "Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 4, 20, 40, 14 },
};
const QUOR_DLGTEMPLATE kTemplate = { WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, "Modal",
                                     "MS Sans Serif", 8, 20, 20, 100, 40, kItems, 2 };

// What modal_proc saw, for the test to check once the dialog is gone. The flag starts as true, so
// a check for false fails if the procedure never got as far as kCheckOwner.
struct Seen {
    HWND dialog = nullptr;
    HWND owner = nullptr;
    bool owner_enabled_meanwhile = true;
    LPARAM init_param = 0;
    LONG_PTR user_after_init = 0;
    LONG_PTR proc_slot = 0;
};
Seen g_seen;

// Left alone, a dialog with this procedure ends itself with 7: WM_INITDIALOG posts kCheckOwner,
// and handling that records the state and calls EndDialog. Tests that need the dialog to stay open
// must keep kCheckOwner from getting here.
INT_PTR CALLBACK modal_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        g_seen.dialog = dialog;
        g_seen.init_param = lParam;
        SetWindowLongPtrA(dialog, DWLP_USER, 0x5151);
        // Posted rather than sent, so it is handled from the modal loop after WM_INITDIALOG has
        // returned.
        PostMessageA(dialog, kCheckOwner, 0, 0);
        return TRUE;
    case kCheckOwner:
        // Also false when the test gave no owner, so it means something only where g_seen.owner
        // was set.
        g_seen.owner_enabled_meanwhile = g_seen.owner && IsWindowEnabled(g_seen.owner);
        g_seen.user_after_init = GetWindowLongPtrA(dialog, DWLP_USER);
        g_seen.proc_slot = GetWindowLongPtrA(dialog, DWLP_DLGPROC);
        EndDialog(dialog, 7);
        return TRUE;
    case kAsk:
        // A message sent from another thread while the dialog runs.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, LONG_PTR(wParam * 2));
        // TRUE only says that the message was handled; the sender gets the value in
        // DWLP_MSGRESULT, so a wParam of 21 is answered with 42.
        return TRUE;
    case kEnd:
        EndDialog(dialog, INT_PTR(wParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

class DialogModalTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The record is global and would otherwise carry over what an earlier test saw.
        g_seen = Seen {};
        WNDCLASSA wc {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "ModalOwner";
        ASSERT_NE(RegisterClassA(&wc), 0);
    }

    static HWND make_owner()
    {
        HWND owner = CreateWindowExA(0, "ModalOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400,
                                     300, nullptr, nullptr, nullptr, nullptr);
        // An ASSERT macro returns without a value and can't be used in a function that returns a
        // handle.
        EXPECT_NE(owner, nullptr);
        return owner;
    }
};

TEST_F(DialogModalTest, OwnerIsDisabledWhileTheDialogRunsAndActiveAfter)
{
    // The second pass names a child as the owner; the dialog must then disable the top-level
    // window above it, so the checks are the same.
    for (bool through_child : { false, true }) {
        HWND owner = make_owner();
        HWND child = CreateWindowExA(0, "ModalOwner", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, owner, nullptr,
                                     nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        g_seen.owner = owner;
        // Set back for each pass, so the false of the first can't satisfy the second.
        g_seen.owner_enabled_meanwhile = true;
        // Runs on the test's own thread and comes back only because modal_proc ends the dialog by
        // itself; 99 arrives as the lParam of WM_INITDIALOG.
        INT_PTR result = DialogBoxIndirectParamA(nullptr, &kTemplate, through_child ? child : owner, modal_proc, 99);
        EXPECT_EQ(result, 7);
        EXPECT_FALSE(g_seen.owner_enabled_meanwhile) << through_child;
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), owner);
        EXPECT_FALSE(IsWindow(g_seen.dialog));
        EXPECT_EQ(g_seen.init_param, 99);
        EXPECT_EQ(g_seen.user_after_init, 0x5151);
        EXPECT_EQ(g_seen.proc_slot, reinterpret_cast<LONG_PTR>(modal_proc));
        // Takes the child window with it.
        DestroyWindow(owner);
    }
}

TEST_F(DialogModalTest, AnOwnerDisabledBeforehandStaysDisabled)
{
    HWND owner = make_owner();
    // The dialog may enable again only an owner that it disabled itself.
    EnableWindow(owner, FALSE);
    g_seen.owner = owner;
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kTemplate, owner, modal_proc, 0), 7);
    EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST_F(DialogModalTest, TemplatesAreFoundByNameInTheInstance)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const QUOR_RESOURCE resources[] = { { RT_DIALOG, "ModalBox", &kTemplate } };
    ASSERT_TRUE(QuorRegisterResources(instance, resources, 1));
    // Names are compared without regard to case: "MODALBOX" finds the "ModalBox" registered above.
    EXPECT_EQ(DialogBoxParamA(instance, "MODALBOX", nullptr, modal_proc, 0), 7);
    // A dialog that can't be created gives -1, which keeps it apart from the values passed to
    // EndDialog here; CreateDialogParamA gives null instead.
    EXPECT_EQ(DialogBoxParamA(instance, "NoSuchBox", nullptr, modal_proc, 0), -1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(CreateDialogParamA(instance, "NoSuchBox", nullptr, modal_proc, 0), nullptr);
    EXPECT_EQ(DialogBoxIndirectParamA(instance, nullptr, nullptr, modal_proc, 0), -1);
}

TEST_F(DialogModalTest, AControlThatCannotBeMadeFailsTheDialog)
{
    const QUOR_DLGITEM items[] = { { "NoSuchClass", "", 5, 0, 0, 0, 0, 10, 10 } };
    // A copy with other items but the same caption, so the search for "Modal" below would find a
    // dialog left behind.
    QUOR_DLGTEMPLATE broken = kTemplate;
    broken.items = items;
    broken.itemCount = 1;
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &broken, nullptr, modal_proc, 0), -1);
    // Still null, so WM_INITDIALOG never reached the procedure.
    EXPECT_EQ(g_seen.dialog, nullptr);
    EXPECT_EQ(FindWindowA("#32770", "Modal"), nullptr);
    // With this style the dialog goes on without the control, and the procedure runs through to
    // its usual 7.
    broken.style |= DS_NOFAILCREATE;
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &broken, nullptr, modal_proc, 0), 7);
}

TEST_F(DialogModalTest, AnswersMessagesSentFromAnotherThreadWhileOpen)
{
    start([] { return DialogBoxIndirectParamA(nullptr, &kTemplate, nullptr,
                                              [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
                                                  // Passed on, this message would end the dialog with
                                                  // 7 before the test could look at it.
                                                  if (message == kCheckOwner)
                                                      return TRUE;  // stays open
                                                  return modal_proc(dialog, message, wParam, lParam);
                                              },
                                              0); });
    HWND dialog = find_dialog("Modal");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(finished());
    // Sent from this thread to the dialog's, whose modal loop answers.
    EXPECT_EQ(SendMessageA(dialog, kAsk, 21, 0), 42);
    // Ended inside a sent message: the loop must wake up to see it.
    SendMessageA(dialog, kEnd, 5, 0);
    // SendMessageA returns once kEnd is handled, but the modal call has yet to return on its
    // thread and store the result.
    pump();
    EXPECT_TRUE(finished());
    EXPECT_EQ(result(), 5);
}

TEST_F(DialogModalTest, EndDialogOnAWindowThatIsNoDialog)
{
    HWND plain = make_owner();
    EXPECT_FALSE(EndDialog(plain, 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_WINDOW_NOT_DIALOG));
    // A class of the program whose extra bytes hold anything at all.
    WNDCLASSA wc {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbWndExtra = 64;
    wc.lpszClassName = "BigExtra";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND big = CreateWindowExA(0, "BigExtra", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Fills all 64 bytes with values that aren't zero, from 0x1234 upwards, so neither room for
    // the dialog's slots nor something in them may pass for a dialog.
    for (int offset = 0; offset + int(sizeof(LONG_PTR)) <= 64; offset += int(sizeof(LONG_PTR)))
        SetWindowLongPtrA(big, offset, LONG_PTR(0x1234) + offset);
    EXPECT_FALSE(EndDialog(big, 1));
    EXPECT_FALSE(MapDialogRect(big, nullptr));
    DestroyWindow(big);
    // The same handle now fails for another reason: it no longer names a window.
    EXPECT_FALSE(EndDialog(big, 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(EndDialog(nullptr, 1));
    EXPECT_TRUE(IsWindowEnabled(plain));
}

TEST_F(DialogModalTest, EndDialogInInitDialogNeverShowsIt)
{
    bool shown = false;
    // A lambda used as a dialog procedure can't capture, so it reaches the local flag through this
    // static pointer, which is set before the dialog runs.
    static bool* seen_shown;
    seen_shown = &shown;
    INT_PTR result = DialogBoxIndirectParamA(
        nullptr, &kTemplate, nullptr,
        [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG) {
                EndDialog(dialog, 3);
                return TRUE;
            }
            // WM_SHOWWINDOW comes for hiding too; wParam is nonzero only when the window is being
            // shown.
            if (message == WM_SHOWWINDOW && wParam)
                *seen_shown = true;
            return FALSE;
        },
        0);
    EXPECT_EQ(result, 3);
    EXPECT_FALSE(shown);
}

TEST_F(DialogModalTest, QuitEndsTheDialogAndStaysQueued)
{
    HWND owner = make_owner();
    INT_PTR result = DialogBoxIndirectParamA(
        nullptr, &kTemplate, owner,
        [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG)
                PostQuitMessage(12);
            return message == WM_INITDIALOG;
        },
        0);
    // The loop ended on WM_QUIT, not through EndDialog, so the result is 0, and the owner must be
    // enabled again all the same.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(FindWindowA("#32770", "Modal"), nullptr);
    MSG msg {};
    // The range admits WM_QUIT alone. Finding it here shows that the dialog's loop left it for the
    // loop outside, with its exit code of 12.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 12u);
}

TEST_F(DialogModalTest, CloseBoxAndEscapeAskForCancel)
{
    // Escape without any IDCANCEL control, Alt+F4 and a posted WM_CLOSE
    // all come to WM_COMMAND IDCANCEL.
    for (int way = 0; way < 3; ++way) {
        // start lowers the finished flag for each pass but leaves the last result in place, so
        // both checks at the end are needed.
        start([] { return DialogBoxIndirectParamA(nullptr, &kTemplate, nullptr,
                                                  [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
                                                      if (message == kCheckOwner)
                                                          return TRUE;
                                                      return modal_proc(dialog, message, wParam, lParam);
                                                  },
                                                  0); });
        HWND dialog = find_dialog("Modal");
        ASSERT_NE(dialog, nullptr);
        // With no such button, the command can't have come from a control.
        ASSERT_EQ(GetDlgItem(dialog, IDCANCEL), nullptr);
        if (way == 0)
            press(VK_ESCAPE);
        else if (way == 1)
            press(VK_F4, MOD_ALT);
        else {
            // Posted, so it passes through the dialog's own loop; unlike press, this needs a pump
            // of its own.
            PostMessageA(dialog, WM_CLOSE, 0, 0);
            pump();
        }
        EXPECT_TRUE(finished()) << way;
        EXPECT_EQ(result(), IDCANCEL) << way;
    }
}

// Swallows the dialog's own check and ends it with 9 instead.
LRESULT CALLBACK replace_check(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && msg->message == kCheckOwner) {
        PostMessageA(msg->hwnd, kEnd, 9, 0);
        // Tells the loop that the message is dealt with, so it isn't dispatched and modal_proc
        // never ends the dialog with 7. The kEnd posted above is passed on by the last line and
        // brings the 9.
        return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(DialogModalTest, ItsLoopOffersMessagesToMessageFilterHooks)
{
    // Bound to this thread, which is also the one that runs the modal loop below.
    HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, replace_check, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kTemplate, nullptr, modal_proc, 0), 9);
    ASSERT_TRUE(UnhookWindowsHookEx(hook));
    // Without the hook the result is 7 again, so the 9 came from the hook.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kTemplate, nullptr, modal_proc, 0), 7);
}

} // namespace
