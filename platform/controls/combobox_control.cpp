/*
 * Runs a combo box as two windows: the field, which is the control itself, and a popup list box
 * that holds the items. The CB_ messages about items are passed on to the list as their LB_
 * counterparts, so the field keeps no copy of the strings and reads its text from the list when
 * asked. While the list is down, the choice made before the drop counts as the current one. The
 * list is created in WM_CREATE and destroyed in WM_DESTROY, and its notifications come back to the
 * field as WM_COMMAND.
 */
#include "controls/combobox_control.h"

#include "controls/listbox_control.h"
#include "user/window_class.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace controls {

// The height given at creation is kept as the total of field and list. The style bits for the list
// are saved here because the scroll bits are then removed from the window's own style, where
// create_list could no longer find them.
ComboBoxControl::ComboBoxControl(HWND window, const CREATESTRUCTA& create)
    : m_window(window)
    , m_total_height(create.cy)
    , m_list_style(create.style & (WS_VSCROLL | CBS_SORT | CBS_DISABLENOSCROLL))
{
    // The scroll bar the style asks for is the list's, not the field's.
    if (create.style & (WS_VSCROLL | WS_HSCROLL))
        SetWindowLongA(window, GWL_STYLE, LONG(create.style & ~DWORD(WS_VSCROLL | WS_HSCROLL)));
}

LRESULT ComboBoxControl::window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto make = [window](CREATESTRUCTA* create) -> std::unique_ptr<ComboBoxControl> {
        // Without a CREATESTRUCTA there is nothing to build the control from, so no object is
        // made.
        if (!create)
            return nullptr;
        return std::make_unique<ComboBoxControl>(window, *create);
    };
    return dispatch<ComboBoxControl>(window, message, wParam, lParam, make);
}

// Creates the list hidden and with no size, as a popup owned by the field, so it isn't confined to
// the parent's client area. The CBS_ bits are translated one by one, since they have other values
// than their LBS_ counterparts. On failure WM_CREATE answers -1 and the combo box isn't created
// either.
bool ComboBoxControl::create_list()
{
    DWORD style = m_list_style;
    DWORD list_style = WS_POPUP | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    if (style & WS_VSCROLL)
        list_style |= WS_VSCROLL;
    if (style & CBS_SORT)
        list_style |= LBS_SORT;
    if (style & CBS_DISABLENOSCROLL)
        list_style |= LBS_DISABLENOSCROLL;
    m_list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", list_style, 0, 0, 0, 0,
                             m_window, nullptr, nullptr, m_window);
    return m_list != nullptr;
}

// While the list is down its own selection may move without being a choice yet, so the index saved
// before the drop is reported. Otherwise the list is asked, and a negative answer becomes -1 for
// no choice.
int ComboBoxControl::selection() const
{
    if (m_dropped)
        return m_chosen_before_drop;
    LRESULT chosen = to_list(LB_GETCURSEL);
    return chosen < 0 ? -1 : int(chosen);
}

void ComboBoxControl::notify(WORD code)
{
    // Once the control is marked destroyed the parent hears nothing more from it.
    if (m_destroyed)
        return;
    if (HWND parent = GetParent(m_window))
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), code),
                     reinterpret_cast<LPARAM>(m_window));
}

// Takes the messages of the window and the CB_ interface. A dropped list is closed before the
// items or the choice change, because selection() would otherwise go on answering with an index
// saved before the change: after item 0 is deleted, a saved 2 would name another string.
LRESULT ComboBoxControl::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The program's changes to the items and the choice meet a closed list.
    if (m_dropped
        && (message == CB_ADDSTRING || message == CB_INSERTSTRING || message == CB_DELETESTRING
            || message == CB_RESETCONTENT || message == CB_SETCURSEL || message == CB_SELECTSTRING))
        close_up(false);
    switch (message) {
    case WM_CREATE:
        if (!create_list())
            return -1;
        fit_height();
        return 0;
    case WM_DESTROY:
        if (m_list) {
            // Both members are cleared before DestroyWindow, so messages that arrive while the
            // list goes down find the combo box closed and without a list.
            HWND list = m_list;
            m_dropped = false;
            m_list = nullptr;
            DestroyWindow(list);
        }
        return 0;
    case WM_WINDOWPOSCHANGING: {
        // The height asked for is the field's and the list's together.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Asked for 200 with a field 24 high, the window becomes 24 high and 200 is remembered as
        // the total. A height that already equals the field's says nothing about the list, so the
        // total stays as it was.
        if (pos && !(pos->flags & SWP_NOSIZE) && pos->cy != field_height()) {
            m_total_height = pos->cy;
            pos->cy = field_height();
        }
        return 0;
    }
    case WM_SIZE:
    case WM_ENABLE:
        // The message is tested again because WM_SIZE shares this case, and its wParam is 0 for an
        // ordinary resize; that must not close the list.
        if (message == WM_ENABLE && !wParam)
            close_up(false);
        InvalidateRect(m_window, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_window, &ps);
        if (dc)
            paint(dc);
        EndPaint(m_window, &ps);
        return 0;
    }
    // Nonzero means the background is dealt with, so DefWindowProcA doesn't erase the field before
    // WM_PAINT, which would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // The list must measure and draw with the same font, and the field's height is fitted
        // again because the font has changed.
        to_list(WM_SETFONT, wParam, 0);
        fit_height();
        if (lParam)
            InvalidateRect(m_window, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_SETFOCUS:
        m_focused = true;
        redraw();
        notify(CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // The flag is cleared before the list closes and the field is redrawn, so neither still
        // sees the focus. The parent is told last, when the list is already closed.
        m_focused = false;
        close_up(false);
        redraw();
        notify(CBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        // While the list is down, Enter and Escape are the combo box's.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_dropped ? DLGC_WANTMESSAGE : 0);
    case WM_SETCURSOR:
        if (DefWindowProcA(m_window, message, wParam, lParam))
            return TRUE;
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    // With CS_DBLCLKS the second of two quick presses arrives as WM_LBUTTONDBLCLK; it counts as a
    // press like any other.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        button_down();
        return 0;
    case WM_LBUTTONUP:
        // The release of the press that dropped the list, when it came
        // before the list took the mouse.
        list_notice(combo_list::kReleased);
        return 0;
    case WM_KEYDOWN:
        return key_down(UINT(wParam));
    case WM_SYSKEYDOWN:
        return system_key_down(wParam, lParam);
    case WM_CHAR:
        return character(wParam);
    case WM_COMMAND:
        // Only the list's own notifications are taken, known by the window handle in lParam; the
        // high word of wParam is the code.
        if (m_list && reinterpret_cast<HWND>(lParam) == m_list) {
            list_notice(HIWORD(wParam));
            return 0;
        }
        return DefWindowProcA(m_window, message, wParam, lParam);
    case WM_GETTEXT:
        return get_text(int(wParam), reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return text_length();

    case CB_ADDSTRING:
        return to_list(LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING:
        return to_list(LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        // The answer is the number of items left, or LB_ERR, which has the same value as CB_ERR
        // and can be returned as it is. The field is repainted because the deleted item may have
        // been the one it shows.
        LRESULT left = to_list(LB_DELETESTRING, wParam, 0);
        if (left != CB_ERR)
            InvalidateRect(m_window, nullptr, FALSE);
        return left;
    }
    case CB_RESETCONTENT:
        to_list(LB_RESETCONTENT);
        InvalidateRect(m_window, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return count();
    case CB_SETCURSEL:
        return set_selection(wParam);
    case CB_GETCURSEL:
        return selection() < 0 ? CB_ERR : selection();
    case CB_GETLBTEXT:
        return to_list(LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return to_list(LB_GETTEXTLEN, wParam, 0);
    case CB_GETITEMDATA:
        return to_list(LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA:
        return to_list(LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING:
        return to_list(LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return to_list(LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        // Looks for an item that begins with the text, starting after index wParam and wrapping
        // round. If none is found the present choice stays.
        LRESULT found = to_list(LB_FINDSTRING, wParam, lParam);
        if (found != CB_ERR)
            set_selection(WPARAM(found));
        return found;
    }
    case CB_GETITEMHEIGHT:
        // Index -1 stands for the field; any other index gets the height of the list's items.
        if (int(wParam) == -1)
            return field_height();
        return to_list(LB_GETITEMHEIGHT);
    case CB_SHOWDROPDOWN:
        if (wParam)
            drop_down();
        else
            close_up(false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m_dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
            *rect = dropped_rect();
            return TRUE;
        }
        return CB_ERR;
    default:
        return DefWindowProcA(m_window, message, wParam, lParam);
    }
}

// CB_SETCURSEL with -1 or past the items clears the field and answers CB_ERR.
LRESULT ComboBoxControl::set_selection(WPARAM index)
{
    // With three items, index 5 makes the list answer LB_ERR; the second call with -1 then clears
    // the choice. An index of -1 also yields LB_ERR although it succeeds, so the extra call
    // changes nothing there.
    LRESULT chosen = to_list(LB_SETCURSEL, index, 0);
    if (chosen == LB_ERR)
        to_list(LB_SETCURSEL, WPARAM(-1), 0);
    InvalidateRect(m_window, nullptr, FALSE);
    return chosen == LB_ERR ? CB_ERR : chosen;
}

// Answers the characters copied, without the null. Text of 10 characters in a buffer of 5 gives 4
// characters, a null and the answer 4. With no choice the buffer holds an empty string.
LRESULT ComboBoxControl::get_text(int size, LPSTR buffer) const
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    int chosen = selection();
    LRESULT length = chosen < 0 ? 0 : to_list(LB_GETTEXTLEN, WPARAM(chosen), 0);
    if (length <= 0)
        return 0;
    // LB_GETTEXT takes no buffer size, so the whole string goes into a buffer of full length first
    // and is cut to the caller's size afterwards.
    std::vector<char> text(size_t(length) + 1);
    to_list(LB_GETTEXT, WPARAM(chosen), LPARAM(text.data()));
    size_t copied = std::min<size_t>(size_t(length), size_t(size - 1));
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return LRESULT(copied);
}

// An error from the list is negative and is raised to 0, so callers never see a negative length.
LRESULT ComboBoxControl::text_length() const
{
    int chosen = selection();
    return chosen < 0 ? 0 : std::max<LRESULT>(0, to_list(LB_GETTEXTLEN, WPARAM(chosen), 0));
}

namespace {

const user::SystemClassRegistration registration("ComboBox", ComboBoxControl::window_proc,
                                                  CS_DBLCLKS, sizeof(LONG_PTR));

} // namespace

} // namespace controls
