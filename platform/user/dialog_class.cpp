// The "#32770" class and DefDlgProcA: the dialog procedure first, then the
// dialog's default handling of what it leaves.
#include "user/dialog_record.h"
#include "user/window_class.h"

#include <memory>
#include <mutex>
#include <unordered_set>

namespace user::dialog {

namespace {

// The list-box item messages, whose answer is the procedure's own.
constexpr UINT wm_vkeytoitem = 0x002E;
constexpr UINT wm_chartoitem = 0x002F;
constexpr UINT wm_compareitem = 0x0039;

// For these messages the dialog procedure's return value is the result itself, such as a brush for
// the colour messages. For the others it only says whether the message was handled.
bool answers_directly(UINT message)
{
    switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_QUERYDRAGICON:
    case wm_vkeytoitem:
    case wm_chartoitem:
    case wm_compareitem:
        return true;
    default:
        return false;
    }
}

// Sets the colours the control draws its text with and returns the brush for the rest of its
// background. It is a system brush, so the receiver must not delete it.
LRESULT control_colors(HDC dc, int text, int back)
{
    SetTextColor(dc, GetSysColor(text));
    SetBkColor(dc, GetSysColor(back));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

// Sends WM_CTLCOLORDLG to the dialog itself, so that the dialog procedure can pick the background.
// If it declines, the message comes back through default_handling, which answers with the
// button-face brush.
LRESULT erase_background(HWND dialog, HDC dc)
{
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dialog)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    RECT client {};
    GetClientRect(dialog, &client);
    FillRect(dc, &client, brush);
    return TRUE;
}

// A saved handle may have outlived its control, or the control may since have been hidden or
// disabled, so it is checked anew before each use.
bool usable_control(HWND dialog, HWND control)
{
    return control && IsChild(dialog, control) && can_take_focus(control);
}

// The focus goes back to the control that had it, else to the first tab stop.
void restore_focus(HWND dialog, DialogRecord& record)
{
    HWND target = record.focus_saved;
    if (!usable_control(dialog, target))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target)
        set_dialog_focus(dialog, target);
}

// Closing amounts to pressing Cancel: the dialog procedure gets IDCANCEL and decides what happens.
// A disabled Cancel button blocks it, while a dialog with no such button still gets the command,
// with a null handle. It is posted, so it runs after the current message is done.
void close(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel))
        return;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

void set_default_id(HWND dialog, DialogRecord& record, int id)
{
    record.default_id = id;
    update_default_look(dialog, GetFocus());
}

// Moves the dialog back onto the screen if any of it lies off it.
void reposition(HWND dialog)
{
    RECT rect {};
    GetWindowRect(dialog, &rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    int screen_x = GetSystemMetrics(SM_CXSCREEN);
    int screen_y = GetSystemMetrics(SM_CYSCREEN);
    // First pulled in from the right and bottom, then from the left and top. On a screen 1920
    // wide, a dialog 400 wide at 1700 moves to 1520. One 2000 wide at 0 would land at -80 and is
    // set to 0, so its top-left corner stays visible.
    int x = rect.left + width > screen_x ? screen_x - width : rect.left;
    int y = rect.top + height > screen_y ? screen_y - height : rect.top;
    x = x < 0 ? 0 : x;
    y = y < 0 ? 0 : y;
    if (x != rect.left || y != rect.top)
        SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT default_handling(HWND dialog, DialogRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return erase_background(dialog, reinterpret_cast<HDC>(wParam));

    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return control_colors(reinterpret_cast<HDC>(wParam), COLOR_WINDOWTEXT, COLOR_BTNFACE);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return control_colors(reinterpret_cast<HDC>(wParam), COLOR_WINDOWTEXT, COLOR_WINDOW);
    case WM_CTLCOLORSCROLLBAR:
        return control_colors(reinterpret_cast<HDC>(wParam), COLOR_WINDOWTEXT, COLOR_SCROLLBAR);

    case WM_CLOSE:
        close(dialog);
        return 0;

    case WM_ACTIVATE:
        // While the dialog is still hidden its creator places the focus.
        if (LOWORD(wParam) == WA_INACTIVE)
            track_focus(dialog);
        else if (!record.setting_focus && IsWindowVisible(dialog))
            restore_focus(dialog, record);
        return 0;

    // The dialog window does not keep the focus for itself but passes it to a control. The
    // setting_focus flag stops this while a focus change made by the dialog code is still under
    // way.
    case WM_SETFOCUS:
        if (!record.setting_focus)
            restore_focus(dialog, record);
        return 0;

    case WM_SHOWWINDOW:
        if (!wParam)
            track_focus(dialog);
        return DefWindowProcA(dialog, message, wParam, lParam);

    case WM_SETCURSOR:
        if (DefWindowProcA(dialog, message, wParam, lParam))
            return TRUE;
        if (LOWORD(lParam) != HTCLIENT)
            return FALSE;
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;

    // Only remembers the font; create_dialog gives it to each control separately.
    case WM_SETFONT:
        record.font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(record.font);

    // A nonzero low word of lParam means that wParam is the control's handle. Otherwise wParam is
    // a direction: zero for the next tab stop, anything else for the previous one.
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target && IsChild(dialog, target))
            set_dialog_focus(dialog, target);
        return 0;
    }

    // The high word DC_HASDEFID tells the caller that the low word is a real id; plain 0 means
    // there is no default button.
    case DM_GETDEFID:
        return record.default_id ? MAKELONG(record.default_id, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        set_default_id(dialog, record, int(LOWORD(wParam)));
        return TRUE;
    case DM_REPOSITION:
        reposition(dialog);
        return 0;

    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

// Sets `handled` when the dialog procedure took the message. Its result is then either the return
// value or what it stored in DWLP_MSGRESULT: a procedure that stores 5 and returns TRUE gives 5.
LRESULT call_dialog_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    handled = false;
    if (!proc)
        return 0;
    // Cleared first, so that a procedure that returns TRUE without storing a result yields 0 and
    // not the result of an earlier message.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    INT_PTR answer = proc(dialog, message, wParam, lParam);
    if (!answer)
        return 0;
    handled = true;
    if (answers_directly(message))
        return LRESULT(answer);
    return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
}

// Built before the program's main code runs. DLGWINDOWEXTRA reserves the extra window bytes that
// hold the DWLP_ values.
const SystemClassRegistration registration("#32770", DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS,
                                            DLGWINDOWEXTRA);

} // namespace

std::mutex& records_mutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

// The records that may still be used. Read or change the set only with records_mutex held; like
// the mutex, it is never destroyed, so dialogs closed late during exit can still reach it.
std::unordered_set<const DialogRecord*>& live_records()
{
    static auto* records = new std::unordered_set<const DialogRecord*>;
    return *records;
}

// The pointer comes from the window's extra bytes, where a program can write too. It is therefore
// looked up in the live set before it is followed, and must also name this very window. The last
// error is put back, since DefDlgProcA calls this for each message.
DialogRecord* record_of(HWND dialog)
{
    if (!dialog)
        return nullptr;
    DWORD error = GetLastError();
    auto* record = reinterpret_cast<DialogRecord*>(GetWindowLongPtrA(dialog, record_slot));
    SetLastError(error);
    std::lock_guard lock(records_mutex());
    if (!record || !live_records().count(record) || record->window != dialog)
        return nullptr;
    return record;
}

DialogRecord* attach_record(HWND dialog)
{
    DWORD error = GetLastError();
    auto record = std::make_unique<DialogRecord>();
    record->window = dialog;
    SetWindowLongPtrA(dialog, record_slot, reinterpret_cast<LONG_PTR>(record.get()));
    // Reads the slot back to learn whether the window had room for it. If not, the record is freed
    // on return and the dialog goes without one.
    bool stored = GetWindowLongPtrA(dialog, record_slot) == reinterpret_cast<LONG_PTR>(record.get());
    SetLastError(error);
    if (!stored)
        return nullptr;
    std::lock_guard lock(records_mutex());
    live_records().insert(record.get());
    return record.release();
}

// Takes the record out of the live set first, so that record_of finds nothing from here on. A
// modal dialog's state is told of the end, and the font is deleted only if the dialog made it. The
// pointer is dead afterwards.
void free_record(DialogRecord* record)
{
    {
        std::lock_guard lock(records_mutex());
        live_records().erase(record);
    }
    SetWindowLongPtrA(record->window, record_slot, 0);
    if (record->modal)
        record->modal->destroyed = true;
    if (record->owns_font && record->font)
        DeleteObject(record->font);
    delete record;
}

} // namespace user::dialog

using namespace user::dialog;

QAPI LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window too small for the record is served as a plain window.
    if (message == WM_NCCREATE)
        attach_record(dialog);
    DialogRecord* record = record_of(dialog);
    if (!record)
        return DefWindowProcA(dialog, message, wParam, lParam);

    bool handled = false;
    LRESULT result = call_dialog_proc(dialog, message, wParam, lParam, handled);
    // The dialog procedure sees this last message while the record still exists, and its answer is
    // ignored. The record is looked up again, because the procedure may have caused it to be
    // freed.
    if (message == WM_NCDESTROY) {
        if (DialogRecord* still = record_of(dialog))
            free_record(still);
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
    if (handled)
        return result;
    // The procedure may have destroyed the dialog.
    record = record_of(dialog);
    if (!record)
        return DefWindowProcA(dialog, message, wParam, lParam);
    return default_handling(dialog, *record, message, wParam, lParam);
}
