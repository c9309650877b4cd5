/*
 * Subclasses the edit field so that its navigation keys go to the list, and carries text or
 * selection across when the dialog reports a change. The old window procedure, the list and the
 * write guard are kept as window properties on the field, so there is no separate object to own or
 * free.
 */
#include "comdlg/edit_list_pair.h"

#include <string>

namespace comdlg {

namespace {

constexpr char kListProperty[] = "QuorComdlgPairList";
constexpr char kProcProperty[] = "QuorComdlgPairProc";
// Set on the field while follow_list writes into it, so that the change it
// makes is not read back as typing.
constexpr char kFollowingProperty[] = "QuorComdlgPairFollowing";

LRESULT CALLBACK field_proc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto old = reinterpret_cast<WNDPROC>(GetPropA(edit, kProcProperty));
    if (message == WM_KEYDOWN) {
        switch (wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            if (HWND list = static_cast<HWND>(GetPropA(edit, kListProperty))) {
                SendMessageA(list, WM_KEYDOWN, wParam, lParam);
                // Returning here keeps the key from the edit control, which would move its caret
                // as well.
                return 0;
            }
            break;
        default:
            break;
        }
    }
    // WM_NCDESTROY is the last message a window gets, so the properties end here; the old
    // procedure was read above and still receives this message below.
    if (message == WM_NCDESTROY) {
        RemovePropA(edit, kListProperty);
        RemovePropA(edit, kProcProperty);
        RemovePropA(edit, kFollowingProperty);
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    }
    return old ? CallWindowProcA(old, edit, message, wParam, lParam) : DefWindowProcA(edit, message, wParam, lParam);
}

std::string item_text(HWND list, LRESULT index)
{
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length == LB_ERR)
        return {};
    std::string text(size_t(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(length));
    return text;
}

} // namespace

void couple_edit_and_list(HWND edit, HWND list)
{
    if (!edit || !list)
        return;
    LONG_PTR old = GetWindowLongPtrA(edit, GWLP_WNDPROC);
    // The properties are set before the procedure is swapped, since field_proc looks them up from
    // its first message on.
    SetPropA(edit, kProcProperty, reinterpret_cast<HANDLE>(old));
    SetPropA(edit, kListProperty, list);
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&field_proc));
}

void follow_list(HWND edit, HWND list)
{
    LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR)
        return;
    // Setting the text sends EN_CHANGE before the call returns, so the mark has to stand around
    // exactly this call.
    SetPropA(edit, kFollowingProperty, reinterpret_cast<HANDLE>(1));
    SetWindowTextA(edit, item_text(list, index).c_str());
    RemovePropA(edit, kFollowingProperty);
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

void follow_edit(HWND edit, HWND list)
{
    if (GetPropA(edit, kFollowingProperty))
        return;
    std::string text(size_t(GetWindowTextLengthA(edit)) + 1, '\0');
    text.resize(size_t(GetWindowTextA(edit, text.data(), int(text.size()))));
    if (text.empty())
        return;
    // The search starts at the top: in a list of 8, 9, 10, 11, typing "1" selects 10. Without a
    // match the old selection stays.
    LRESULT found = SendMessageA(list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (found != LB_ERR)
        SendMessageA(list, LB_SETCURSEL, WPARAM(found), 0);
}

} // namespace comdlg
