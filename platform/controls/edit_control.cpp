/*
 * Turns window messages into operations on a single line of text: dispatch builds the object at
 * WM_NCCREATE and passes later messages to handle(), which unpacks the parameters and calls a
 * method. Changes to the text, whether from messages, keys or the clipboard, end in
 * after_change(), which measures, scrolls, tells the parent and refreshes the view. Undo is one
 * saved state, taken before a change. A notification can run parent code that destroys the window,
 * so notify() checks the window first, while dispatch keeps the object alive until its outermost
 * message returns.
 */
#include "controls/edit_control.h"

#include "controls/dialog_border.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace controls {

namespace {

// What EM_LIMITTEXT 0 means for a single-line edit, and its largest limit.
constexpr size_t largest_limit = 0x7FFFFFFE;

DWORD style_of(HWND window)
{
    return DWORD(GetWindowLongA(window, GWL_STYLE));
}

} // namespace

EditControl::EditControl(HWND window, const CREATESTRUCTA& create)
    : m_window(window)
    , m_parent(create.hwndParent)
{
    // The name can be a resource ordinal rather than a pointer, and must not be read as a string
    // then. The text goes straight into m_text, so it causes no notification and does not count as
    // a modification.
    if (create.lpszName && !IS_INTRESOURCE(create.lpszName))
        m_text.set_text(create.lpszName);
    if (create.style & ES_PASSWORD)
        m_password = '*';
}

LRESULT EditControl::window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Runs for WM_NCCREATE only; a null result makes dispatch fail the window's creation.
    auto make = [window](CREATESTRUCTA* create) -> std::unique_ptr<EditControl> {
        if (!create)
            return nullptr;
        adopt_dialog_border(window, *create);
        return std::make_unique<EditControl>(window, *create);
    };
    return dispatch<EditControl>(window, message, wParam, lParam, make);
}

LRESULT EditControl::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Unpacked for every message, but meaningful only for those that carry client coordinates in
    // lParam: the mouse messages and EM_CHARFROMPOS.
    POINT point { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    switch (message) {
    case WM_CREATE:
        measure();
        return 0;
    case WM_SETCURSOR:
        // The parent has the first say, as with every child window.
        if (LOWORD(lParam) != HTCLIENT || reinterpret_cast<HWND>(wParam) != m_window)
            return DefWindowProcA(m_window, message, wParam, lParam);
        if (m_parent && (GetWindowLongA(m_window, GWL_STYLE) & WS_CHILD)
            && SendMessageA(m_parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
        return TRUE;
    case WM_GETDLGCODE:
        // Wanting the arrows keeps a dialog from using them to move between its controls.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
        return set_text(reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
        return get_text(int(wParam), reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return LRESULT(m_text.size());
    case WM_SETFONT:
        set_font(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return LRESULT(m_font);
    case WM_ERASEBKGND:
        // The whole client area is filled when it is painted.
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_SIZE:
        scroll_to_caret();
        changed_view();
        return 0;
    case WM_ENABLE:
        changed_view();
        return 0;
    case WM_SETFOCUS:
        set_focus();
        return 0;
    case WM_KILLFOCUS:
        kill_focus();
        return 0;
    case WM_TIMER:
        if (wParam == caret_timer)
            blink();
        return 0;
    case WM_KEYDOWN:
        if (key_down(UINT(wParam)))
            return 0;
        return DefWindowProcA(m_window, message, wParam, lParam);
    case WM_CHAR:
        return character(wParam);
    case WM_LBUTTONDOWN:
        button_down(point, (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_LBUTTONDBLCLK:
        button_double_click(point);
        return 0;
    case WM_MOUSEMOVE:
        mouse_move(point);
        return 0;
    case WM_LBUTTONUP:
        button_up();
        return 0;
    case WM_CAPTURECHANGED:
        // Once another window has the capture, the button-up may go there, so the drag has to end
        // here.
        m_tracking = false;
        return 0;
    case WM_CUT:
        cut();
        return 0;
    case WM_COPY:
        copy();
        return 0;
    case WM_PASTE:
        paste();
        return 0;
    case WM_CLEAR:
        clear();
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        return undo();
    case EM_CANUNDO:
        return m_can_undo;
    case EM_EMPTYUNDOBUFFER:
        m_can_undo = false;
        return 0;
    case EM_GETSEL:
        return get_selection(reinterpret_cast<DWORD*>(wParam), reinterpret_cast<DWORD*>(lParam));
    case EM_SETSEL:
        set_selection(int(wParam), int(lParam));
        return 0;
    case EM_REPLACESEL:
        // Ends the run of typing, so that the next typed character saves its own undo state.
        m_typing = false;
        insert_text(lParam ? reinterpret_cast<LPCSTR>(lParam) : "", wParam != 0);
        return 0;
    case EM_LIMITTEXT:
        // Clamped before the narrowing to a 32-bit long: a huge wParam would otherwise come out
        // negative or cut short.
        set_limit(long(std::min<WPARAM>(wParam, largest_limit)));
        return 0;
    case EM_GETLIMITTEXT:
        return LRESULT(m_text.limit());
    case EM_GETMODIFY:
        return m_modified;
    case EM_SETMODIFY:
        m_modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT:
        return 1;
    case EM_LINEINDEX:
        return (int(wParam) == 0 || int(wParam) == -1) ? 0 : -1;
    case EM_LINELENGTH:
        return line_length(int(wParam));
    case EM_GETLINE:
        return get_line(reinterpret_cast<LPSTR>(lParam));
    case EM_GETFIRSTVISIBLELINE:
        // For a single-line edit this message asks for the first visible character, not for a
        // line.
        return LRESULT(offset_at(format_rect().left));
    case EM_SETREADONLY: {
        // The style bit is the only record of the read-only state; read_only() looks it up each
        // time.
        DWORD style = style_of(m_window);
        style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
        SetWindowLongA(m_window, GWL_STYLE, LONG(style));
        changed_view();
        return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
        m_password = char(wParam);
        DWORD style = style_of(m_window);
        style = m_password ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD);
        SetWindowLongA(m_window, GWL_STYLE, LONG(style));
        // The mask and the real characters can differ in width, so the positions are measured
        // again before scrolling by them.
        measure();
        scroll_to_caret();
        changed_view();
        return 0;
    }
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(m_password);
    case EM_SCROLLCARET:
        scroll_to_caret();
        changed_view();
        return TRUE;
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = format_rect();
        return 0;
    case EM_POSFROMCHAR:
        return position_of(int(wParam));
    case EM_CHARFROMPOS:
        return char_from_position(point);
    default:
        return DefWindowProcA(m_window, message, wParam, lParam);
    }
}

LRESULT EditControl::set_text(LPCSTR text)
{
    m_text.set_text(text ? text : "");
    m_scroll = 0;
    m_can_undo = false;
    m_typing = false;
    m_pending.clear();
    after_change();
    // Cleared last, because after_change() sets it: text put in by the program does not count as
    // the user's modification.
    m_modified = false;
    return TRUE;
}

LRESULT EditControl::get_text(int size, LPSTR buffer) const
{
    if (!buffer || size <= 0)
        return 0;
    // One byte of the buffer is kept for the terminator: a size of 10 leaves at most 9 bytes of
    // text. The returned length leaves the terminator out.
    std::string_view copied = whole_characters(m_text.text(), size_t(size - 1));
    std::memcpy(buffer, copied.data(), copied.size());
    buffer[copied.size()] = '\0';
    return LRESULT(copied.size());
}

// Tests the text as it would be after the insertion, with the selection already gone, so replacing
// a wide selection frees its width.
std::string_view EditControl::fit_to_width(std::string_view insert) const
{
    const std::string& text = m_text.text();
    std::string before = text.substr(0, m_text.selection_start());
    std::string after = text.substr(m_text.selection_end());
    auto fits = [&](size_t bytes) { return fits_width(before + std::string(insert.substr(0, bytes)) + after); };
    if (fits(insert.size()))
        return insert;
    // The longest start of the insertion, in whole characters, that fits:
    // bounds[i] ends the i-th character; all of them is known not to fit.
    std::vector<size_t> bounds { 0 };
    for (size_t at = 0; at < insert.size(); at = next_boundary(insert, at))
        bounds.push_back(next_boundary(insert, at));
    // Binary search in which bounds[low] is taken to fit and bounds[high] is known not to. With
    // five one-byte characters of which three fit, the pair goes (0,5), (2,5), (3,5), (3,4) and
    // the first three bytes are returned. If not even one fits, low stays 0 and the result is
    // empty.
    size_t low = 0;
    size_t high = bounds.size() - 1;
    while (high - low > 1) {
        size_t middle = low + (high - low) / 2;
        if (fits(bounds[middle]))
            low = middle;
        else
            high = middle;
    }
    return insert.substr(0, bounds[low]);
}

// The text limit cuts first, then the width, which matters only for an edit that does not scroll
// sideways.
bool EditControl::insert_text(std::string_view insert, bool undoable)
{
    std::string_view fitted = m_text.fit_to_limit(insert);
    if (!(style_of(m_window) & ES_AUTOHSCROLL))
        fitted = fit_to_width(fitted);
    bool whole = fitted.size() == insert.size();
    // Nothing fitted, so the selection is left alone and no undo state is saved. An insertion that
    // was empty from the start counts as whole and goes on, deleting the selection if there is
    // one.
    if (!whole && fitted.empty()) {
        notify(EN_MAXTEXT);
        return false;
    }
    if (fitted.empty() && !m_text.has_selection())
        return true;
    if (undoable)
        remember_for_undo();
    m_text.replace_selection(fitted);
    after_change();
    if (!whole)
        notify(EN_MAXTEXT);
    return whole;
}

// The caller has already changed m_text and, where wanted, saved the undo state. Measuring comes
// before scrolling, which needs the new positions. The default procedure is called directly below
// because sending WM_SETTEXT would come back into set_text() and discard the undo state. EN_UPDATE
// goes out before the view is refreshed and EN_CHANGE after it.
void EditControl::after_change()
{
    m_modified = true;
    measure();
    scroll_to_caret();
    // The window's own record keeps the text too, for those who read it
    // without asking the control.
    DefWindowProcA(m_window, WM_SETTEXT, 0, LPARAM(m_text.text().c_str()));
    show_caret_now();
    notify(EN_UPDATE);
    changed_view();
    notify(EN_CHANGE);
}

// Overwrites the previous state, so call it only when a change is sure to follow; otherwise the
// undo step is spent on nothing.
void EditControl::remember_for_undo()
{
    m_undo_text = m_text.text();
    m_undo_anchor = m_text.anchor();
    m_undo_caret = m_text.caret();
    m_can_undo = true;
}

LRESULT EditControl::undo()
{
    if (!m_can_undo || read_only())
        return FALSE;
    // Undoing twice brings the change back.
    std::string text = m_text.text();
    // The current state is swapped with the saved one and m_can_undo stays set: after typing "ab"
    // into an empty edit, one undo empties it and the next restores "ab".
    size_t anchor = m_text.anchor();
    size_t caret = m_text.caret();
    m_text.set_text(m_undo_text);
    m_text.select_range(m_undo_anchor, m_undo_caret);
    m_undo_text = std::move(text);
    m_undo_anchor = anchor;
    m_undo_caret = caret;
    m_typing = false;
    after_change();
    return TRUE;
}

void EditControl::notify(WORD code) const
{
    // An earlier notification for the same change may have destroyed the window.
    if (!m_parent || !IsWindow(m_window))
        return;
    SendMessageA(m_parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), code), LPARAM(m_window));
}

void EditControl::set_selection(long start, long end)
{
    m_typing = false;
    m_text.select(start, end);
    scroll_to_caret();
    show_caret_now();
    changed_view();
}

LRESULT EditControl::get_selection(DWORD* start, DWORD* end) const
{
    size_t first = m_text.selection_start();
    size_t last = m_text.selection_end();
    if (start)
        *start = DWORD(first);
    if (end)
        *end = DWORD(last);
    // The return value has 16 bits for each end, so larger offsets give -1; the pointers above
    // still receive the full values.
    if (first > 0xFFFF || last > 0xFFFF)
        return -1;
    return MAKELRESULT(first, last);
}

LRESULT EditControl::get_line(LPSTR buffer) const
{
    if (!buffer)
        return 0;
    // The caller passes the buffer's size in its first WORD, which must be read before the text
    // overwrites it. No terminator is added, so the caller relies on the returned length.
    WORD size;
    std::memcpy(&size, buffer, sizeof size);
    std::string_view copied = whole_characters(m_text.text(), size);
    std::memcpy(buffer, copied.data(), copied.size());
    return LRESULT(copied.size());
}

LRESULT EditControl::line_length(long offset) const
{
    // A negative offset asks for the unselected length of the line: 10 bytes with 2 to 5 selected
    // give 10 - 3 = 7.
    if (offset < 0)
        return LRESULT(m_text.size() - (m_text.selection_end() - m_text.selection_start()));
    if (size_t(offset) > m_text.size())
        return 0;
    return LRESULT(m_text.size());
}

void EditControl::set_font(HFONT font, bool redraw)
{
    m_font = font;
    measure();
    scroll_to_caret();
    if (redraw)
        changed_view();
}

void EditControl::set_limit(long limit)
{
    // Zero, as sent by EM_LIMITTEXT to lift the limit, becomes the largest limit.
    m_text.set_limit(limit <= 0 ? largest_limit : size_t(limit));
}

bool EditControl::read_only() const
{
    return (style_of(m_window) & ES_READONLY) != 0;
}

} // namespace controls
