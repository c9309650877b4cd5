// The text of a single-line edit control and its selection, apart from any
// window: offsets are bytes of UTF-8 text, and every offset the model hands
// out lies on a character boundary. A character is one valid UTF-8 sequence
// or, where the bytes are not valid UTF-8, one stray byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace controls {

// The boundary after or before the character at `offset`.
size_t next_boundary(std::string_view text, size_t offset);
size_t previous_boundary(std::string_view text, size_t offset);
// `offset` moved back to the start of the character it falls in.
size_t snap_to_boundary(std::string_view text, size_t offset);
size_t character_count(std::string_view text);

// The longest start of `text` that ends on a character boundary and is at
// most `bytes` long.
std::string_view whole_characters(std::string_view text, size_t bytes);

class EditText {
public:
    enum class Extend { No, Yes };

    const std::string& text() const { return m_text; }
    size_t size() const { return m_text.size(); }
    size_t caret() const { return m_caret; }
    size_t anchor() const { return m_anchor; }
    size_t selection_start() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    size_t selection_end() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    bool has_selection() const { return m_caret != m_anchor; }
    std::string selected_text() const;

    // The most bytes the user may make the text; set_text ignores it.
    size_t limit() const { return m_limit; }
    void set_limit(size_t limit) { m_limit = limit; }

    // Replaces everything and puts the caret at the start.
    void set_text(std::string_view text);

    // The text with the selection replaced by `insert`, and the caret after
    // the inserted text; nothing changes when `insert` is empty and there is
    // no selection. The caller has fitted `insert` already.
    void replace_selection(std::string_view insert);
    // How much of `insert` may replace the selection without passing the limit.
    std::string_view fit_to_limit(std::string_view insert) const;

    // Backspace and Delete: the selection, else the character before or
    // after the caret. False when there was nothing to remove.
    bool erase_backward();
    bool erase_forward();

    void move_caret(size_t offset, Extend extend);
    // The platform's selection message: a negative start keeps only the
    // caret, a negative end or one past the text means the end of the text;
    // the end is where the caret goes.
    void select(long start, long end);
    void select_range(size_t anchor, size_t caret);

    // Word moves: words are runs of anything but blanks.
    size_t word_start_before(size_t offset) const;
    size_t word_start_after(size_t offset) const;
    // The word or the run of blanks that holds the character at `offset`.
    void word_around(size_t offset, size_t& start, size_t& end) const;

private:
    std::string m_text;
    size_t m_caret = 0;
    size_t m_anchor = 0;
    size_t m_limit = 32767;
};

} // namespace controls
