/*
 * Runs a single-selection list box, both as a control of its own and as the drop-down list of a
 * combo box. window_proc gives dispatch a factory for the object, and handle answers the messages.
 * Changes to the items go through insert_string, delete_string or reset_content, which adjust the
 * selection and caret before changed_items brings scrolling and picture up to date. The selection
 * is -1 when there is none, while the caret is 0 in an empty list. set_selection changes the
 * selection silently; choose is the way that also reports it.
 */
#include "controls/listbox_control.h"

#include "controls/dialog_border.h"

#include "user/window_class.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace controls {

namespace {

bool is_combo_list(const CREATESTRUCTA& create)
{
    // The class may be given as an atom in place of a pointer, and comparing that as a string
    // would read a bad address.
    return create.lpszClass && !IS_INTRESOURCE(create.lpszClass)
        && strcasecmp(create.lpszClass, "ComboLBox") == 0;
}

bool starts_with(const std::string& text, const char* prefix)
{
    size_t length = std::strlen(prefix);
    return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

} // namespace

ListBoxControl::ListBoxControl(HWND window, const CREATESTRUCTA& create, HWND combo)
    : m_window(window)
    , m_combo(combo)
{
    m_has_scroll_bar = (create.style & WS_VSCROLL) != 0;
    m_redraw = !(create.style & LBS_NOREDRAW);
}

LRESULT ListBoxControl::window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto make = [window](CREATESTRUCTA* create) -> std::unique_ptr<ListBoxControl> {
        if (!create)
            return nullptr;
        // Only a combo box's list reads the creation parameter as a window. Elsewhere it may be
        // anything, so m_combo stays null and notifications go to the parent.
        HWND combo = nullptr;
        if (is_combo_list(*create))
            combo = static_cast<HWND>(create->lpCreateParams);
        else
            adopt_dialog_border(window, *create);
        return std::make_unique<ListBoxControl>(window, *create, combo);
    };
    return dispatch<ListBoxControl>(window, message, wParam, lParam, make);
}

DWORD ListBoxControl::style() const
{
    return DWORD(GetWindowLongA(m_window, GWL_STYLE));
}

LRESULT ListBoxControl::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Decoded for every message but meaningful only for the mouse ones. The signed macros matter,
    // as a captured mouse gives negative coordinates above or left of the window.
    POINT point { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    switch (message) {
    case WM_CREATE:
        measure();
        // Asking for the size the window already has sends WM_WINDOWPOSCHANGING, so
        // integral_height sees the height once the items have been measured. That is why measure
        // comes first.
        if (!(style() & LBS_NOINTEGRALHEIGHT) && !dropped_list()) {
            RECT rect {};
            GetWindowRect(m_window, &rect);
            SetWindowPos(m_window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        update_scroll_bar();
        return 0;
    case WM_WINDOWPOSCHANGING:
        integral_height(reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_SIZE:
        // Another height may fit another number of rows, so the top index is set again before the
        // scroll bar is updated.
        set_top_index(m_top);
        update_scroll_bar();
        invalidate();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_window, &ps);
        if (dc)
            paint(dc, ps.rcPaint);
        EndPaint(m_window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nonzero tells the system that the background is dealt with, so nothing is erased before
        // WM_PAINT, which avoids flicker.
        return 1;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        measure();
        // A new font can change the item height, so the window goes through the same sizing as on
        // creation.
        if (!(style() & LBS_NOINTEGRALHEIGHT) && !dropped_list()) {
            RECT rect {};
            GetWindowRect(m_window, &rect);
            SetWindowPos(m_window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        set_top_index(m_top);
        update_scroll_bar();
        // For this message lParam says whether the sender wants a redraw.
        if (lParam)
            invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_SETREDRAW:
        m_redraw = wParam != 0;
        // Switching drawing back on catches up with what changed while it was off.
        if (m_redraw) {
            update_scroll_bar();
            invalidate();
        }
        return 0;
    case WM_SETFOCUS:
        m_focused = true;
        // An empty list has no caret item to redraw, so the whole control is redrawn.
        if (m_items.empty())
            invalidate();
        else
            redraw_item(m_caret);
        notify(LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        if (m_items.empty())
            invalidate();
        else
            redraw_item(m_caret);
        notify(LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        invalidate();
        return 0;
    case WM_GETDLGCODE:
        // Keeps a dialog from taking the arrow keys and characters for its own navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETCURSOR:
        // The default handling comes first because it lets the parent choose the cursor and sets
        // the sizing cursors on borders.
        if (DefWindowProcA(m_window, message, wParam, lParam))
            return TRUE;
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    case WM_MOUSEACTIVATE:
        // A click in the dropped list still arrives, but the window active until then stays
        // active.
        if (dropped_list())
            return MA_NOACTIVATE;
        return DefWindowProcA(m_window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        button_down(point, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        mouse_move(point, (wParam & MK_LBUTTON) != 0);
        return 0;
    case WM_LBUTTONUP:
        button_up(point);
        return 0;
    case WM_CAPTURECHANGED:
        capture_changed(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kScrollTimer) {
            auto_scroll();
            return 0;
        }
        return DefWindowProcA(m_window, message, wParam, lParam);
    case WM_VSCROLL:
        return scroll(LOWORD(wParam));
    case WM_MOUSEWHEEL: {
        // The high word is signed, and turning away from the user is positive: -240 is -2 notches,
        // which moves the top index 6 items down.
        int notches = short(HIWORD(wParam)) / 120;
        set_top_index(m_top - 3 * notches);
        return 0;
    }
    case WM_KEYDOWN:
        return key_down(UINT(wParam));
    case WM_CHAR:
        return character(wParam);

    case LB_ADDSTRING:
        return add_string(reinterpret_cast<LPCSTR>(lParam));
    case LB_INSERTSTRING:
        return insert_string(wParam, reinterpret_cast<LPCSTR>(lParam));
    case LB_DELETESTRING:
        return delete_string(wParam);
    case LB_RESETCONTENT:
        reset_content();
        return LB_OKAY;
    case LB_GETCOUNT:
        return count();
    case LB_SETCURSEL:
        return set_selection(wParam);
    case LB_GETCURSEL:
        return m_selection;
    case LB_GETSEL:
        if (!valid(wParam))
            return LB_ERR;
        return int(wParam) == m_selection ? 1 : 0;
    case LB_GETTEXT:
        return get_text(wParam, reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN:
        return valid(wParam) ? LRESULT(m_items[wParam].text.size()) : LB_ERR;
    case LB_GETITEMDATA:
        return valid(wParam) ? LRESULT(m_items[wParam].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid(wParam))
            return LB_ERR;
        m_items[wParam].data = ULONG_PTR(lParam);
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return m_top;
    case LB_SETTOPINDEX:
        return set_top(wParam);
    case LB_FINDSTRING:
        return find(wParam, reinterpret_cast<LPCSTR>(lParam), false);
    case LB_FINDSTRINGEXACT:
        return find(wParam, reinterpret_cast<LPCSTR>(lParam), true);
    case LB_SELECTSTRING: {
        LRESULT found = find(wParam, reinterpret_cast<LPCSTR>(lParam), false);
        // The program made this change itself, so no LBN_SELCHANGE is sent.
        if (found != LB_ERR)
            set_selection(WPARAM(found));
        return found;
    }
    case LB_GETITEMRECT:
        return item_rect(wParam, reinterpret_cast<RECT*>(lParam));
    case LB_GETITEMHEIGHT:
        return m_item_height;
    case LB_ITEMFROMPOINT:
        return item_from_point(lParam);
    case LB_GETCARETINDEX:
        return m_items.empty() ? LB_ERR : m_caret;
    case LB_SETCARETINDEX:
        if (!valid(wParam))
            return LB_ERR;
        // The item is redrawn before and after the move, so that the old one loses the caret's
        // mark and the new one gains it.
        redraw_item(m_caret);
        m_caret = int(wParam);
        ensure_visible(m_caret);
        redraw_item(m_caret);
        return LB_OKAY;
    default:
        return DefWindowProcA(m_window, message, wParam, lParam);
    }
}

LRESULT ListBoxControl::add_string(LPCSTR text)
{
    if (!text)
        return LB_ERR;
    size_t index = m_items.size();
    // The search needs the items to be in this same order, ignoring case. Adding "B" to "a", "b",
    // "b", "c" gives index 3.
    if (style() & LBS_SORT) {
        // After the items that sort equal, so equal lines keep their order.
        index = size_t(std::upper_bound(m_items.begin(), m_items.end(), text,
                                        [](LPCSTR t, const Item& item) {
                                            return strcasecmp(t, item.text.c_str()) < 0;
                                        })
                       - m_items.begin());
    }
    return insert_string(index, text);
}

LRESULT ListBoxControl::insert_string(WPARAM index, LPCSTR text)
{
    if (!text)
        return LB_ERR;
    // The comparison is made as int so that -1 is recognised whether or not it was widened to the
    // full WPARAM. It means the end of the list.
    if (int(index) == -1)
        index = m_items.size();
    if (index > m_items.size())
        return LB_ERR;
    try {
        m_items.insert(m_items.begin() + std::ptrdiff_t(index), Item { text, 0 });
    } catch (const std::bad_alloc&) {
        // Nothing but the insertion has been tried yet, so the selection and caret still hold
        // their old values here.
        notify(WORD(LBN_ERRSPACE));
        return LB_ERRSPACE;
    }
    int at = int(index);
    // The same item stays selected: with item 2 selected, an insertion at 1 makes it 3. A
    // selection of -1 is below any position and stays.
    if (m_selection >= at)
        ++m_selection;
    // The first item of an empty list leaves the caret at 0; without the count it would move to 1,
    // past the only item.
    if (m_caret >= at && count() > 1)
        ++m_caret;
    changed_items();
    return at;
}

LRESULT ListBoxControl::delete_string(WPARAM index)
{
    if (!valid(index))
        return LB_ERR;
    int at = int(index);
    m_items.erase(m_items.begin() + std::ptrdiff_t(index));
    if (m_selection == at)
        m_selection = -1;
    else if (m_selection > at)
        --m_selection;
    // The caret follows its item, or steps back when the last one goes: of three items with the
    // caret at 2, deleting item 2 leaves it at 1. It never falls below 0.
    if (m_caret > at || m_caret >= count())
        m_caret = std::max(0, m_caret - 1);
    changed_items();
    return count();
}

void ListBoxControl::reset_content()
{
    m_items.clear();
    m_selection = -1;
    m_caret = 0;
    m_top = 0;
    changed_items();
}

LRESULT ListBoxControl::get_text(WPARAM index, LPSTR buffer) const
{
    if (!valid(index) || !buffer)
        return LB_ERR;
    const std::string& text = m_items[index].text;
    // The terminating zero is copied too but not counted in the result, so the buffer needs one
    // byte more than LB_GETTEXTLEN reports.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return LRESULT(text.size());
}

LRESULT ListBoxControl::find(WPARAM start, LPCSTR text, bool exact) const
{
    if (!text || m_items.empty())
        return LB_ERR;
    // From the item after `start` round to `start` itself; -1 searches all
    // from the first.
    size_t first = valid(start) ? size_t(start) + 1 : 0;
    // With four items and a start of 2 the order is 3, 0, 1, 2. A start at the last item gives
    // `first` equal to the count, and the remainder wraps it to 0.
    for (size_t step = 0; step < m_items.size(); ++step) {
        size_t i = (first + step) % m_items.size();
        const std::string& item = m_items[i].text;
        if (exact ? strcasecmp(item.c_str(), text) == 0 : starts_with(item, text))
            return LRESULT(i);
    }
    return LB_ERR;
}

LRESULT ListBoxControl::set_selection(WPARAM index)
{
    if (int(index) == -1) {
        int old = m_selection;
        m_selection = -1;
        redraw_item(old);
        // Clearing the selection answers LB_ERR although it worked, as the platform's message
        // does. The caret stays where it was.
        return LB_ERR;
    }
    if (!valid(index))
        return LB_ERR;
    int old = m_selection;
    m_selection = int(index);
    // LB_SETCARETINDEX can part the caret from the selection, so the old places of both are
    // redrawn. redraw_item gets -1 when nothing was selected.
    int old_caret = m_caret;
    m_caret = m_selection;
    ensure_visible(m_selection);
    redraw_item(old);
    redraw_item(old_caret);
    redraw_item(m_selection);
    return m_selection;
}

LRESULT ListBoxControl::set_top(WPARAM index)
{
    if (!valid(index))
        return LB_ERR;
    set_top_index(int(index));
    return LB_OKAY;
}

LRESULT ListBoxControl::item_rect(WPARAM index, RECT* rect) const
{
    // An empty list still answers for index 0, with the place its first item would take.
    if (!rect || (!valid(index) && !(m_items.empty() && index == 0)))
        return LB_ERR;
    RECT client {};
    GetClientRect(m_window, &client);
    // Items scrolled off above get negative positions: with top index 5 and height 16, item 3
    // starts at -32.
    int top = (int(index) - m_top) * m_item_height;
    *rect = RECT { 0, top, client.right, top + m_item_height };
    return LB_OKAY;
}

LRESULT ListBoxControl::item_from_point(LPARAM lParam) const
{
    POINT point { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    RECT client {};
    GetClientRect(m_window, &client);
    bool outside = !PtInRect(&client, point);
    if (m_items.empty())
        return MAKELRESULT(0, 1);
    // Division rounds towards zero, so a point just above the client area would otherwise count as
    // the first visible row.
    int row = point.y < 0 ? -1 : point.y / m_item_height;
    int index = std::clamp(m_top + row, 0, count() - 1);
    // A row without an item is outside even within the client area: with three items of height 16
    // and top index 0, y 100 is row 6, answered as item 2 with the flag set.
    if (m_top + row != index)
        outside = true;
    return MAKELRESULT(WORD(index), outside ? 1 : 0);
}

void ListBoxControl::choose(int index)
{
    if (m_items.empty())
        return;
    index = std::clamp(index, 0, count() - 1);
    // Compared before set_selection overwrites the old value. Choosing the selected item again
    // still brings it into view but sends no notification.
    bool changed = index != m_selection;
    set_selection(WPARAM(index));
    if (changed)
        notify(LBN_SELCHANGE);
}

void ListBoxControl::notify(WORD code)
{
    if (m_destroyed)
        return;
    // The combo box hears every code, whatever the list's own LBS_NOTIFY style says, and gets 0 as
    // the control id.
    if (m_combo) {
        SendMessageA(m_combo, WM_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(m_window));
        return;
    }
    // Lack of memory is reported even without LBS_NOTIFY. LBN_ERRSPACE is negative, so without the
    // cast it would never equal the unsigned `code`.
    if (!(style() & LBS_NOTIFY) && code != WORD(LBN_ERRSPACE))
        return;
    HWND parent = GetParent(m_window);
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), code),
                     reinterpret_cast<LPARAM>(m_window));
}

void ListBoxControl::changed_items()
{
    // Fewer items may leave the old top index too far down, so it is set again before the scroll
    // bar is updated.
    set_top_index(m_top);
    update_scroll_bar();
    invalidate();
}

namespace {

// These objects register the classes while the program's static objects are constructed. Without
// CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive.
const user::SystemClassRegistration list_box("ListBox", ListBoxControl::window_proc, CS_DBLCLKS,
                                              sizeof(LONG_PTR));
// The combo box's drop-down list keeps the screen's contents below it.
const user::SystemClassRegistration combo_list("ComboLBox", ListBoxControl::window_proc,
                                                CS_DBLCLKS | CS_SAVEBITS, sizeof(LONG_PTR));

} // namespace

} // namespace controls
