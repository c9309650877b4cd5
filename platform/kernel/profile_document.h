// The text of an INI profile file, read and edited in place.
//
// A line whose text (blanks trimmed) starts with '[' opens a section, named
// by what follows up to ']'; a line with '=' is a key and its value; a line
// starting with ';' is a comment. Everything before the first section and
// every other line is kept but means nothing. Sections and keys match
// case-blind (ASCII) and the first match wins. Names and values are
// trimmed of blanks (spaces and tabs); quotes are not removed.
//
// Edits change only the lines they concern: every other byte, comments,
// blank lines, case and line endings, is kept as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kernel {

class ProfileDocument {
public:
    ProfileDocument() = default;
    explicit ProfileDocument(std::string text)
        : m_text(std::move(text))
    {
    }

    const std::string& text() const { return m_text; }

    // The value of the first matching key in the first matching section;
    // nothing when either is absent. The view points into the document.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
    bool has_section(std::string_view section) const;
    // Distinct non-empty names in file order, each spelt as first written.
    std::vector<std::string_view> section_names() const;
    std::vector<std::string_view> key_names(std::string_view section) const;

    // Each edit returns whether the text changed. set_value() replaces the
    // first matching key's value, or adds the key at the end of the first
    // matching section, or adds the section and the key at the end; the
    // value is stored without its outer blanks. The names and the value
    // must be storable (see below).
    bool set_value(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key in the first matching section.
    bool remove_key(std::string_view section, std::string_view key);
    // Removes every matching section, its header and all its lines.
    bool remove_section(std::string_view section);

    // Whether a name or value written into a line reads back the same
    // (after trimming): no line breaks or NUL bytes in any of them, no ']'
    // in a section name, no '=' in a key nor a key starting with '[' or ';'.
    static bool is_storable_section(std::string_view section);
    static bool is_storable_key(std::string_view key);
    static bool is_storable_value(std::string_view value);

private:
    // The line ending for new lines: the first line's own, else "\n".
    std::string_view line_ending() const;

    std::string m_text;
};

} // namespace kernel
