// IsDialogMessageA: the keys a dialog answers itself before its controls
// see them.
#include "user/dialog_mnemonic.h"
#include "user/dialog_record.h"

namespace user::dialog {

namespace {

bool shift_down()
{
    return GetKeyState(VK_SHIFT) < 0;
}

// Null when the focus is outside the dialog, so that a key does not act on another window's
// control. The dialog window itself counts as inside, and callers test for it.
HWND focus_in(HWND dialog)
{
    HWND focus = GetFocus();
    return focus && (focus == dialog || IsChild(dialog, focus)) ? focus : nullptr;
}

void command(HWND dialog, int id, HWND control)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Enter: the focused push button, else the default one, else IDOK. A
// disabled button is not pressed.
void press_default(HWND dialog, HWND focus)
{
    HWND control = nullptr;
    int id = 0;
    if (focus && focus != dialog && is_push_button(dialog_code(focus))) {
        control = focus;
        id = GetDlgCtrlID(focus);
    } else {
        // The answer holds the identifier in its low word and DC_HASDEFID in its high word.
        // Without that mark the command is IDOK, sent with a null control when no control has that
        // identifier.
        LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        id = HIWORD(answer) == DC_HASDEFID ? int(LOWORD(answer)) : IDOK;
        control = GetDlgItem(dialog, id);
    }
    if (control && !IsWindowEnabled(control))
        return;
    command(dialog, id, control);
}

void cancel(HWND dialog)
{
    // The command goes out even when the dialog has no IDCANCEL control; only a disabled one holds
    // it back.
    HWND control = GetDlgItem(dialog, IDCANCEL);
    if (control && !IsWindowEnabled(control))
        return;
    command(dialog, IDCANCEL, control);
}

void arrow(HWND dialog, HWND from, bool previous)
{
    HWND next = GetNextDlgGroupItem(dialog, from == dialog ? nullptr : from, previous);
    // GetNextDlgGroupItem gives back the control it started from when the group has no other to
    // offer; a radio button must not be clicked again for that.
    if (!next || next == from)
        return;
    // Moving the focus runs the program's handlers, which may send it elsewhere, so the click
    // below first checks that it arrived.
    set_dialog_focus(dialog, next);
    // Moving onto a radio button chooses it, as a click would.
    if (GetFocus() == next && (dialog_code(next) & DLGC_RADIOBUTTON))
        SendMessageA(next, BM_CLICK, 0, 0);
}

bool key_down(HWND dialog, const MSG& msg)
{
    // The control the key is addressed to is asked first and is shown the message, so it can claim
    // single keys. DLGC_WANTALLKEYS leaves it even Enter and Escape.
    LRESULT code = dialog_code(msg.hwnd, &msg);
    if (code & DLGC_WANTALLKEYS)
        return false;
    HWND focus = focus_in(dialog);
    switch (msg.wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return false;
        HWND next = GetNextDlgTabItem(dialog, focus && focus != dialog ? focus : nullptr, shift_down());
        if (next)
            set_dialog_focus(dialog, next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS)
            return false;
        arrow(dialog, focus ? focus : dialog, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        return true;
    case VK_RETURN:
    case VK_EXECUTE:
        press_default(dialog, focus);
        return true;
    case VK_ESCAPE:
    case VK_CANCEL:
        cancel(dialog);
        return true;
    default:
        return false;
    }
}

bool character(HWND dialog, const MSG& msg, bool system)
{
    // Control characters and the space are no mnemonics. A value above 0xFF is refused because the
    // cast would turn it into another letter: 0x141 would become 'A'.
    auto letter = static_cast<unsigned char>(msg.wParam);
    if (msg.wParam > 0xFF || letter <= ' ')
        return false;
    if (!system) {
        // A control that takes characters types them.
        LRESULT code = dialog_code(msg.hwnd, &msg);
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))
            return false;
    }
    HWND focus = focus_in(dialog);
    return press_mnemonic(dialog, focus == dialog ? nullptr : focus, char(letter));
}

} // namespace

} // namespace user::dialog

using namespace user::dialog;

QAPI BOOL IsDialogMessageA(HWND dialog, LPMSG msg)
{
    if (!msg || !dialog || !IsWindow(dialog))
        return FALSE;
    // FALSE leaves the message to the caller, which has to dispatch it; TRUE means it was answered
    // or dispatched here.
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    bool handled = false;
    switch (msg->message) {
    case WM_KEYDOWN:
        handled = key_down(dialog, *msg);
        break;
    case WM_CHAR:
        handled = character(dialog, *msg, false);
        break;
    case WM_SYSCHAR:
        handled = character(dialog, *msg, true);
        break;
    default:
        break;
    }
    // A key that was answered is not translated, so it makes no WM_CHAR to be handled a second
    // time.
    if (!handled) {
        TranslateMessage(msg);
        DispatchMessageA(msg);
    }
    // The message may have destroyed the dialog.
    if (IsWindow(dialog))
        track_focus(dialog);
    return TRUE;
}
