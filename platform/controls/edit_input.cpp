// The keyboard and the mouse: caret moves, selection, typing and deleting.
#include "controls/edit_control.h"
#include "kernel/utf8.h"

namespace controls {

namespace {

bool held(int key)
{
    // The high bit of the result marks a key that is down, which makes the SHORT negative.
    return GetKeyState(key) < 0;
}

bool all_digits(std::string_view text)
{
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

// Handles caret movement, deletion and the clipboard keys that produce no character. A true result
// stops the key here, even if it had no effect; false sends it on to the default procedure.
bool EditControl::key_down(UINT key)
{
    bool shift = held(VK_SHIFT);
    bool control = held(VK_CONTROL);
    size_t caret = m_text.caret();
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        // Ctrl goes by words and comes first. Without Ctrl or Shift an existing selection only
        // collapses: with 3 to 7 selected, Left puts the caret at 3 and Right at 7, with no
        // further step.
        if (control)
            move(m_text.word_start_before(caret), shift);
        else if (!shift && m_text.has_selection())
            move(m_text.selection_start(), false);
        else
            move(previous_boundary(m_text.text(), caret), shift);
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        if (control)
            move(m_text.word_start_after(caret), shift);
        else if (!shift && m_text.has_selection())
            move(m_text.selection_end(), false);
        else
            move(next_boundary(m_text.text(), caret), shift);
        return true;
    case VK_HOME:
        move(0, shift);
        return true;
    case VK_END:
        move(m_text.size(), shift);
        return true;
    case VK_DELETE:
        if (shift) {
            cut();
        } else if (!read_only()) {
            m_typing = false;
            // Checked before saving, so that Delete at the end of the text does not replace the
            // undo state with an unchanged copy.
            if (m_text.has_selection() || caret < m_text.size()) {
                remember_for_undo();
                m_text.erase_forward();
                after_change();
            }
        }
        return true;
    case VK_INSERT:
        if (control)
            copy();
        else if (shift)
            paste();
        return true;
    default:
        return false;
    }
}

// Codes from 0x80 to 0xFF are taken as UTF-8 bytes, larger ones as whole code points, and the rest
// as ASCII or control characters. For example, 0xC3 is held and 0xA9 completes the two-byte
// character, which is then typed as one.
LRESULT EditControl::character(WPARAM code)
{
    // Text arrives one byte per message: the bytes of a character are held
    // until the last of them comes.
    if (code >= 0x80 && code <= 0xFF) {
        auto byte = static_cast<unsigned char>(code);
        if ((byte & 0xC0) == 0x80) {
            // A continuation byte with no lead before it belongs to no character and is dropped.
            if (m_pending.empty())
                return 0;
            m_pending += char(byte);
            if (m_pending.size() == m_pending_length) {
                std::string whole = std::move(m_pending);
                // Emptied before typing, because the notifications sent from there can bring in
                // further messages, and a moved-from string has no guaranteed content.
                m_pending.clear();
                type_character(whole);
            }
        } else {
            // A new lead byte abandons an unfinished character. A length of 0 means the byte
            // cannot start one, so nothing is held.
            m_pending_length = kernel::utf8::lead_length(byte);
            m_pending.clear();
            if (m_pending_length)
                m_pending += char(byte);
        }
        return 0;
    }
    m_pending.clear();
    if (code > 0xFF) {
        std::string typed;
        // The range is checked before the cast, which could otherwise cut a large WPARAM down to a
        // valid-looking character.
        if (code <= 0x10FFFF && kernel::utf8::append(typed, char32_t(code)))
            type_character(typed);
        return 0;
    }
    switch (code) {
    case '\b':
        if (!read_only()) {
            m_typing = false;
            if (m_text.has_selection() || m_text.caret() > 0) {
                remember_for_undo();
                m_text.erase_backward();
                after_change();
            }
        }
        return 0;
    case 0x01: // Ctrl+A
        // An end of -1 stands for the end of the text, as in EM_SETSEL.
        set_selection(0, -1);
        return 0;
    case 0x03: // Ctrl+C
        copy();
        return 0;
    case 0x16: // Ctrl+V
        paste();
        return 0;
    case 0x18: // Ctrl+X
        cut();
        return 0;
    case 0x1A: // Ctrl+Z
        undo();
        return 0;
    default:
        // Tab, Return, Escape and the other control characters belong to
        // the dialog or the window around the edit.
        if (code < 0x20 || code == 0x7F)
            return 0;
        type_character(std::string(1, char(code)));
        return 0;
    }
}

// The style filters apply to typed characters; pasting and EM_REPLACESEL call insert_text()
// directly.
void EditControl::type_character(std::string_view text)
{
    DWORD style = DWORD(GetWindowLongA(m_window, GWL_STYLE));
    if ((style & ES_READONLY) || ((style & ES_NUMBER) && !all_digits(text)))
        return;
    std::string typed(text);
    for (char& c : typed) {
        // Only ASCII letters change case; the bytes of longer characters lie outside both ranges
        // and pass through intact.
        if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    // A run of typing is one step of undo.
    if (insert_text(typed, !m_typing))
        m_typing = true;
}

void EditControl::move(size_t offset, bool extend)
{
    // Moving the caret ends the run of typing: after "ab", a move and "c", undo takes back only
    // the "c".
    m_typing = false;
    m_text.move_caret(offset, extend ? EditText::Extend::Yes : EditText::Extend::No);
    scroll_to_caret();
    show_caret_now();
    changed_view();
}

void EditControl::button_down(POINT point, bool shift)
{
    if (GetFocus() != m_window)
        SetFocus(m_window);
    // Taking the focus notifies the parent, which may have destroyed the window in response.
    if (!IsWindow(m_window))
        return;
    move(offset_at(point.x), shift);
    m_tracking = true;
    SetCapture(m_window);
}

// Does not start tracking, so moving the mouse before the button is released leaves the word
// selected.
void EditControl::button_double_click(POINT point)
{
    size_t start = 0;
    size_t end = 0;
    m_text.word_around(offset_at(point.x), start, end);
    m_typing = false;
    m_text.select_range(start, end);
    scroll_to_caret();
    show_caret_now();
    changed_view();
}

void EditControl::mouse_move(POINT point)
{
    if (!m_tracking || GetCapture() != m_window)
        return;
    // Past either end of the box the selection grows by one character at a
    // time, and the text scrolls to follow it.
    RECT format = format_rect();
    size_t at;
    if (point.x < format.left)
        at = previous_boundary(m_text.text(), offset_at(format.left));
    else if (point.x >= format.right)
        at = next_boundary(m_text.text(), offset_at(format.right - 1));
    else
        at = offset_at(point.x);
    // Most small movements stay on the same character and need no new caret or repaint.
    if (at == m_text.caret())
        return;
    move(at, true);
}

void EditControl::button_up()
{
    if (!m_tracking)
        return;
    // Cleared before the release, which sends WM_CAPTURECHANGED back to this control at once.
    m_tracking = false;
    if (GetCapture() == m_window)
        ReleaseCapture();
}

void EditControl::set_focus()
{
    m_focused = true;
    scroll_to_caret();
    show_caret_now();
    changed_view();
    notify(EN_SETFOCUS);
}

void EditControl::kill_focus()
{
    m_focused = false;
    m_caret_on = false;
    // A character half received is dropped, so its bytes cannot join those typed after the focus
    // returns.
    m_pending.clear();
    KillTimer(m_window, caret_timer);
    changed_view();
    notify(EN_KILLFOCUS);
}

} // namespace controls
