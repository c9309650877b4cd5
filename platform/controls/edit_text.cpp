#include "controls/edit_text.h"

#include <algorithm>

namespace controls {

namespace {

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `offset`, or 1 for a byte that
// starts none.
size_t sequence_length(std::string_view text, size_t offset)
{
    auto byte = static_cast<unsigned char>(text[offset]);
    size_t length = 1;
    unsigned min = 0;
    if (byte >= 0xC2 && byte <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 1;
    }
    if (offset + length > text.size())
        return 1;
    unsigned code = byte & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[offset + i]);
        if (!is_continuation(next))
            return 1;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 1;
    return length;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

size_t next_boundary(std::string_view text, size_t offset)
{
    if (offset >= text.size())
        return text.size();
    return offset + sequence_length(text, offset);
}

size_t previous_boundary(std::string_view text, size_t offset)
{
    offset = std::min(offset, text.size());
    if (offset == 0)
        return 0;
    // A sequence is at most four bytes: look back that far for one that
    // ends exactly here.
    for (size_t back = std::min<size_t>(4, offset); back > 1; --back) {
        size_t start = offset - back;
        if (!is_continuation(static_cast<unsigned char>(text[start]))
            && sequence_length(text, start) == back)
            return start;
    }
    return offset - 1;
}

size_t snap_to_boundary(std::string_view text, size_t offset)
{
    offset = std::min(offset, text.size());
    for (size_t back = 1; back <= 3 && back <= offset; ++back) {
        size_t start = offset - back;
        if (is_continuation(static_cast<unsigned char>(text[start])))
            continue;
        return sequence_length(text, start) > back ? start : offset;
    }
    return offset;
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
    size_t kept = m_text.size() - (selection_end() - selection_start());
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
    if (start < 0) {
        m_anchor = m_caret;
        return;
    }
    size_t last = m_text.size();
    size_t to = end < 0 ? last : std::min(static_cast<size_t>(end), last);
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
