// A dialog's controls by identifier: finding them, their text, numbers and
// check marks.
#include "user/dialog_number.h"
#include "user/dialog_record.h"

#include <cstdio>
#include <string>

using namespace user::dialog;

// Walks the direct children and stops at the first match, so with duplicate identifiers the
// earliest in tab order wins. The last error tells a bad dialog handle from an identifier that no
// control has.
QAPI HWND GetDlgItem(HWND dialog, int id)
{
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND found = nullptr;
    for_each_control(dialog, [&](HWND child) {
        if (GetDlgCtrlID(child) == id)
            found = child;
        return !found;
    });
    if (!found)
        SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return found;
}

QAPI LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

QAPI BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextA(control, text) : FALSE;
}

QAPI UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // Emptied so that a caller who ignores the 0 still reads a terminated string.
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    int copied = GetWindowTextA(control, buffer, size);
    return copied > 0 ? UINT(copied) : 0;
}

QAPI BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // The longest text is "-2147483648", 11 characters and the terminator. The same bits print by
    // isSigned: 0xFFFFFFFF is "-1" or "4294967295".
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", int(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

QAPI UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    // Cleared first and set only after the parse succeeds, because a returned 0 may be the number
    // itself, a missing control or text that is no number.
    if (translated)
        *translated = FALSE;
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return 0;
    int length = GetWindowTextLengthA(control);
    // One character more for the terminator that GetWindowTextA writes; the resize below cuts it
    // off, since parse_dialog_number refuses any character that is no digit.
    std::string text(size_t(length > 0 ? length : 0) + 1, '\0');
    int copied = GetWindowTextA(control, text.data(), int(text.size()));
    text.resize(size_t(copied > 0 ? copied : 0));
    std::optional<unsigned> number = parse_dialog_number(text, isSigned != FALSE);
    if (!number)
        return 0;
    if (translated)
        *translated = TRUE;
    return *number;
}

QAPI BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    SendMessageA(control, BM_SETCHECK, check, 0);
    return TRUE;
}

QAPI UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? UINT(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

QAPI BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // One walk both checks and clears, so it must not stop at checkId. A checkId outside the range
    // leaves the whole range unchecked.
    for_each_control(dialog, [&](HWND child) {
        int id = GetDlgCtrlID(child);
        if (id >= firstId && id <= lastId)
            SendMessageA(child, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
        return true;
    });
    return TRUE;
}
