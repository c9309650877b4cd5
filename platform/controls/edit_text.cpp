/*
 * Holds the text of an edit control as UTF-8 bytes, with a caret and an anchor whose gap is the
 * selection. Edits of part of the text end in replace_selection, which also drops the selection.
 * It does not check the limit, so new text has to pass through fit_to_limit first. Offsets given
 * to the caret and selection functions are moved back to a character boundary before they are
 * stored.
 */
#include "controls/edit_text.h"
#include "kernel/utf8.h"

#include <algorithm>

namespace controls {

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

size_t next_boundary(std::string_view text, size_t offset)
{
    return kernel::utf8::next_boundary(text, offset);
}

size_t previous_boundary(std::string_view text, size_t offset)
{
    return kernel::utf8::previous_boundary(text, offset);
}

size_t snap_to_boundary(std::string_view text, size_t offset)
{
    return kernel::utf8::floor_boundary(text, offset);
}

size_t character_count(std::string_view text)
{
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at = next_boundary(text, at))
        ++count;
    return count;
}

std::string_view whole_characters(std::string_view text, size_t bytes)
{
    if (bytes >= text.size())
        return text;
    // The cut may fall inside a character, which is then left out: with a one-byte and a two-byte
    // character and `bytes` 2, only 1 byte is returned.
    return text.substr(0, snap_to_boundary(text, bytes));
}

std::string EditText::selected_text() const
{
    return m_text.substr(selection_start(), selection_end() - selection_start());
}

void EditText::set_text(std::string_view text)
{
    m_text.assign(text);
    m_caret = m_anchor = 0;
}

std::string_view EditText::fit_to_limit(std::string_view insert) const
{
    // The selected bytes are about to go, so they do not count: 8 bytes with 3 selected and a
    // limit of 10 leave room for 5.
    size_t kept = m_text.size() - (selection_end() - selection_start());
    // set_text may have passed the limit, and the subtraction below would then wrap round to a
    // huge size.
    if (kept >= m_limit)
        return {};
    return whole_characters(insert, m_limit - kept);
}

void EditText::replace_selection(std::string_view insert)
{
    size_t start = selection_start();
    m_text.replace(start, selection_end() - start, insert);
    m_caret = m_anchor = start + insert.size();
}

bool EditText::erase_backward()
{
    if (!has_selection()) {
        if (m_caret == 0)
            return false;
        // Only the anchor moves, so the character before the caret becomes the selection that is
        // removed below.
        m_anchor = previous_boundary(m_text, m_caret);
    }
    replace_selection({});
    return true;
}

bool EditText::erase_forward()
{
    if (!has_selection()) {
        if (m_caret == m_text.size())
            return false;
        m_anchor = next_boundary(m_text, m_caret);
    }
    replace_selection({});
    return true;
}

void EditText::move_caret(size_t offset, Extend extend)
{
    m_caret = snap_to_boundary(m_text, offset);
    if (extend == Extend::No)
        m_anchor = m_caret;
}

void EditText::select(long start, long end)
{
    // The caret stays where it is and the anchor joins it, which drops the selection.
    if (start < 0) {
        m_anchor = m_caret;
        return;
    }
    size_t last = m_text.size();
    size_t to = end < 0 ? last : std::min(static_cast<size_t>(end), last);
    // The start may lie after the end: 5 and 2 in a ten-letter text put the anchor at 5 and the
    // caret at 2.
    select_range(std::min(static_cast<size_t>(start), last), to);
}

void EditText::select_range(size_t anchor, size_t caret)
{
    m_anchor = snap_to_boundary(m_text, anchor);
    m_caret = snap_to_boundary(m_text, caret);
}

size_t EditText::word_start_before(size_t offset) const
{
    offset = std::min(offset, m_text.size());
    // Blanks are skipped first, then the word: in "ab cd" from offset 3 this passes the blank and
    // stops at 0.
    while (offset > 0 && is_blank(m_text[offset - 1]))
        --offset;
    while (offset > 0 && !is_blank(m_text[offset - 1]))
        --offset;
    return offset;
}

size_t EditText::word_start_after(size_t offset) const
{
    size_t size = m_text.size();
    while (offset < size && !is_blank(m_text[offset]))
        ++offset;
    while (offset < size && is_blank(m_text[offset]))
        ++offset;
    // An `offset` past the end skips both loops and is brought back here.
    return std::min(offset, size);
}

void EditText::word_around(size_t offset, size_t& start, size_t& end) const
{
    size_t size = m_text.size();
    offset = std::min(offset, size);
    if (size == 0) {
        start = end = 0;
        return;
    }
    // At the end of the text, the word is the one that ends there.
    size_t at = offset == size ? previous_boundary(m_text, offset) : offset;
    bool blank = is_blank(m_text[at]);
    start = at;
    while (start > 0 && is_blank(m_text[start - 1]) == blank)
        --start;
    end = at;
    while (end < size && is_blank(m_text[end]) == blank)
        ++end;
}

} // namespace controls
