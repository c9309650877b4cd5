// What the dialog manager keeps for each dialog window, in the window's
// last extra slot. Only the dialog's own thread touches it.
#pragma once

#include <windows.h>

namespace user::dialog {

// The modal loop's view of its dialog; it outlives the window.
struct ModalRun {
    bool ended = false;
    bool destroyed = false;
    INT_PTR result = 0;
    HWND disabled_owner = nullptr;  // enabled again when the dialog ends
};

struct DialogRecord {
    HWND window = nullptr;
    HFONT font = nullptr;
    bool owns_font = false;
    SIZE base_units { 0, 0 };
    HWND focus_saved = nullptr;     // the control that had the focus last
    int default_id = 0;             // 0: none
    bool setting_focus = false;     // the dialog manager is moving the focus
    bool ended = false;             // EndDialog was called
    INT_PTR result = 0;
    ModalRun* modal = nullptr;
};

constexpr int record_slot = DWLP_USER + int(sizeof(LONG_PTR));

// The record of a dialog; null for any other window, whatever its extra
// bytes hold.
DialogRecord* record_of(HWND dialog);
// A new record for the window, in its slot; null when the window has no
// room for one.
DialogRecord* attach_record(HWND dialog);
void free_record(DialogRecord* record);

// The dialog manager's own way to the focus: an edit gets its whole text
// selected, the default button's look follows, and the control is
// remembered for the next activation.
void set_dialog_focus(HWND dialog, HWND control);

// The push button drawn as the default: the focused one if the focus is
// on a push button, else the default identifier's.
void update_default_look(HWND dialog, HWND focus);

// Notes a focus that moved into the dialog by other ways (a click, the
// program's own SetFocus).
void track_focus(HWND dialog);

// What a control answers to WM_GETDLGCODE for this message (null: none).
LRESULT dialog_code(HWND control, const MSG* msg = nullptr);

// Whether a control is shown and enabled by its own style: a dialog's
// controls count as shown while the dialog itself is still hidden.
inline bool can_take_focus(HWND control)
{
    DWORD style = DWORD(GetWindowLongA(control, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

inline bool is_push_button(LRESULT code)
{
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The dialog's children in tab order (their z-order, the order they were made).
template <typename Visit>
void for_each_control(HWND dialog, Visit visit)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!visit(child))
            break;
    }
}

} // namespace user::dialog
