// Moving through a dialog's controls: tab stops, groups, the focus as the
// dialog manager gives it, and the default button's look.
#include "user/dialog_record.h"

#include <vector>

namespace user::dialog {

namespace {

// A snapshot in tab order, so that callers can step backwards and wrap round by index.
std::vector<HWND> controls_of(HWND dialog)
{
    std::vector<HWND> controls;
    for_each_control(dialog, [&](HWND child) {
        controls.push_back(child);
        return true;
    });
    return controls;
}

int index_of(const std::vector<HWND>& controls, HWND control)
{
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == control)
            return int(i);
    }
    return -1;
}

DWORD style_of(HWND window)
{
    return DWORD(GetWindowLongA(window, GWL_STYLE));
}

// The first control from `start` on (exclusive) in the direction, wrapping
// round within [first, last], that `wanted` accepts; `start` itself when
// no other does, null when not even it does.
template <typename Wanted>
HWND step_from(const std::vector<HWND>& controls, int first, int last, int start, bool previous, Wanted wanted)
{
    int count = last - first + 1;
    if (count <= 0)
        return nullptr;
    // A start before `first`, such as -1, enters at the near end: with controls 0 to 4 the order
    // is 0, 1, 2, 3, 4, or 4 down to 0 for previous. A start inside the range comes last: from 3
    // the order is 4, 0, 1, 2, 3. Either way `count` steps try each control once.
    int at = start;
    for (int n = 0; n < count; ++n) {
        if (at < first)
            at = previous ? last : first;
        else
            at = previous ? (at == first ? last : at - 1) : (at == last ? first : at + 1);
        if (wanted(controls[size_t(at)]))
            return controls[size_t(at)];
    }
    return nullptr;
}

} // namespace

LRESULT dialog_code(HWND control, const MSG* msg)
{
    // Lets update_default_look pass on what GetDlgItem returned, found or not.
    if (!control)
        return 0;
    return SendMessageA(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

void update_default_look(HWND dialog, HWND focus)
{
    DialogRecord* record = record_of(dialog);
    HWND look = nullptr;
    if (focus && focus != dialog && IsChild(dialog, focus) && is_push_button(dialog_code(focus)))
        look = focus;
    else if (record && record->default_id) {
        HWND button = GetDlgItem(dialog, record->default_id);
        if (is_push_button(dialog_code(button)))
            look = button;
    }
    // The old default loses its look before the new one gets it, so two buttons are not drawn as
    // default together. Buttons that already look right get no message and no needless redraw.
    for_each_control(dialog, [&](HWND child) {
        if (child != look && (dialog_code(child) & DLGC_DEFPUSHBUTTON))
            SendMessageA(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        return true;
    });
    if (look && (dialog_code(look) & DLGC_UNDEFPUSHBUTTON))
        SendMessageA(look, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void set_dialog_focus(HWND dialog, HWND control)
{
    DialogRecord* record = record_of(dialog);
    // SetFocus runs handlers that may call this function again. The inner call puts back the true
    // it found, so the flag holds until the outermost call ends.
    bool was_setting = record && record->setting_focus;
    if (record)
        record->setting_focus = true;
    SetFocus(control);
    if (dialog_code(control) & DLGC_HASSETSEL)
        SendMessageA(control, EM_SETSEL, 0, -1);
    // Anything above may have ended the dialog.
    record = record_of(dialog);
    if (!record)
        return;
    record->setting_focus = was_setting;
    // The focus is read back instead of taking `control`, since a handler may have moved it.
    HWND focus = GetFocus();
    if (focus && focus != dialog && IsChild(dialog, focus))
        record->focus_saved = focus;
    update_default_look(dialog, focus);
}

void track_focus(HWND dialog)
{
    DialogRecord* record = record_of(dialog);
    HWND focus = GetFocus();
    // IsDialogMessageA calls this after each message it takes, so an unchanged focus must end
    // here, before every control is asked for its code. A move by set_dialog_focus is already
    // saved and ends here too.
    if (!record || !focus || focus == dialog || !IsChild(dialog, focus) || focus == record->focus_saved)
        return;
    record->focus_saved = focus;
    update_default_look(dialog, focus);
}

} // namespace user::dialog

using namespace user::dialog;

QAPI HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::vector<HWND> controls = controls_of(dialog);
    // With no control given, the search starts outside the list, so the first or last control can
    // be found as well.
    int start = -1;
    if (control) {
        start = index_of(controls, control);
        if (start < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    HWND found = step_from(controls, 0, int(controls.size()) - 1, start, previous != FALSE,
                           [](HWND c) { return (style_of(c) & WS_TABSTOP) && can_take_focus(c); });
    // When no control is a usable tab stop the caller gets its own control back, which is null if
    // it gave none.
    return found ? found : control;
}

QAPI HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::vector<HWND> controls = controls_of(dialog);
    if (controls.empty())
        return nullptr;
    int at = control ? index_of(controls, control) : (previous ? int(controls.size()) - 1 : 0);
    if (at < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A group runs from a control with WS_GROUP up to the one before the next WS_GROUP; the ends
    // of the list close it too. With WS_GROUP on 0, 3 and 6, control 4 gives first 3 and last 5.
    int first = at;
    while (first > 0 && !(style_of(controls[size_t(first)]) & WS_GROUP))
        --first;
    int last = at;
    while (last + 1 < int(controls.size()) && !(style_of(controls[size_t(last + 1)]) & WS_GROUP))
        ++last;
    // WS_TABSTOP is not asked for here, unlike in GetNextDlgTabItem: any control of the group that
    // is visible and enabled will do.
    HWND found = step_from(controls, first, last, at, previous != FALSE, can_take_focus);
    return found ? found : controls[size_t(at)];
}
