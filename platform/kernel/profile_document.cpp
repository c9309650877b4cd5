/*
 * Reads and edits a profile as one text, changing only the parts concerned, so that comments,
 * order and spacing elsewhere survive. LineReader cuts the text into classified lines;
 * find_section stops at a header, and lookups and edits of a key read on from there to the next
 * header. Names are compared without regard to ASCII case or outer blanks. Views that are returned
 * and offsets in a Line point into m_text and are void after an edit. Where a section name occurs
 * twice, only the first counts, except for remove_section, which takes them all.
 */
#include "kernel/profile_document.h"

#include "kernel/ascii_case.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace kernel {

namespace {

// A '\r' is no blank, so a stray one stays part of a name or value.
bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Other is text that has no '=' and is neither header nor comment; it is never read as an entry,
// but edits keep it in place.
enum class LineKind { Blank, Section, Entry, Comment, Other };

// For "k = v\r\n" at the start of the text, value_begin is 4, content_end 5 and end 7. A reader
// fills the same Line again and again, and value_begin is set for entries only, so it means
// nothing for other kinds.
struct Line {
    size_t begin = 0;
    size_t content_end = 0; // before "\r\n" or "\n"
    size_t end = 0;         // where the next line begins
    LineKind kind = LineKind::Blank;
    std::string_view name;  // of the section, or the key
    std::string_view value;
    size_t value_begin = 0; // after '=' and the blanks that follow it

    // False only for a last line without a newline.
    bool terminated() const { return end > content_end; }
};

// Walks the lines of a text without copying any of it.
class LineReader {
public:
    // The start must be the beginning of a line, such as the end of an earlier Line. The text must
    // stay unchanged while the reader is in use.
    explicit LineReader(std::string_view text, size_t from = 0)
        : m_text(text)
        , m_position(from)
    {
    }

    bool next(Line& line)
    {
        // A text that ends in a newline has no further empty line after it.
        if (m_position >= m_text.size())
            return false;
        line.begin = m_position;
        const void* found = std::memchr(m_text.data() + m_position, '\n', m_text.size() - m_position);
        if (found) {
            size_t newline = size_t(static_cast<const char*>(found) - m_text.data());
            line.end = newline + 1;
            // The first test keeps an empty first line from looking at the byte before the text.
            line.content_end = (newline > m_position && m_text[newline - 1] == '\r') ? newline - 1 : newline;
        } else {
            line.end = line.content_end = m_text.size();
        }
        m_position = line.end;
        classify(line);
        return true;
    }

private:
    void classify(Line& line) const
    {
        std::string_view content = m_text.substr(line.begin, line.content_end - line.begin);
        std::string_view text = trimmed(content);
        line.name = line.value = {};
        if (text.empty()) {
            line.kind = LineKind::Blank;
        } else if (text.front() == '[') {
            // Headers and comments are recognised before '=' is looked for, so "[a=b]" is a
            // section and ";a=b" a comment.
            line.kind = LineKind::Section;
            std::string_view rest = text.substr(1);
            // Text after the ']' is ignored, and without a ']' the rest of the line is the name.
            line.name = trimmed(rest.substr(0, rest.find(']')));
        } else if (text.front() == ';') {
            line.kind = LineKind::Comment;
        } else if (size_t equals = content.find('='); equals != std::string_view::npos) {
            line.kind = LineKind::Entry;
            // The first '=' divides the line: "a = b=c" has the key "a" and the value "b=c".
            line.name = trimmed(content.substr(0, equals));
            size_t start = equals + 1;
            while (start < content.size() && is_blank(content[start]))
                ++start;
            // Counted in the untrimmed content, so that adding the line's beginning gives a place
            // in the whole text.
            line.value_begin = line.begin + start;
            line.value = trimmed(content.substr(start));
        } else {
            line.kind = LineKind::Other;
        }
    }

    std::string_view m_text;
    size_t m_position;
};

// Finds the header of the first section of that name.
bool find_section(std::string_view text, std::string_view section, Line& header)
{
    // The header is of use only after a true result; otherwise it holds the last line read, if
    // there was one.
    LineReader reader(text);
    while (reader.next(header))
        if (header.kind == LineKind::Section && same_ascii_text(header.name, section))
            return true;
    return false;
}

bool has_forbidden(std::string_view text, std::string_view forbidden)
{
    return text.find_first_of(forbidden) != std::string_view::npos;
}

// The length is given because a plain literal would end at the zero.
const std::string_view line_breaks("\r\n\0", 3);

// The ending that closes a last line that had none. After a stray '\r' a
// bare "\n" would join it into "\r\n" and take it from the line's text.
std::string_view ending_after(std::string_view text, size_t line_end, std::string_view ending)
{
    // "a=1\r" becomes "a=1\r\r\n", which still reads as "a=1\r".
    return (line_end > 0 && text[line_end - 1] == '\r') ? "\r\n" : ending;
}

} // namespace

std::optional<std::string_view> ProfileDocument::value(std::string_view section,
                                                       std::string_view key) const
{
    section = trimmed(section);
    key = trimmed(key);
    Line line;
    if (!find_section(m_text, section, line))
        return std::nullopt;
    LineReader reader(m_text, line.end);
    while (reader.next(line)) {
        if (line.kind == LineKind::Section)
            break;
        // The first entry of that name wins, and a later duplicate is never seen.
        if (line.kind == LineKind::Entry && same_ascii_text(line.name, key))
            return line.value;
    }
    return std::nullopt;
}

bool ProfileDocument::has_section(std::string_view section) const
{
    Line header;
    return find_section(m_text, trimmed(section), header);
}

std::vector<std::string_view> ProfileDocument::section_names() const
{
    std::vector<std::string_view> names;
    std::unordered_set<std::string> seen;
    LineReader reader(m_text);
    Line line;
    // After "[Main]" a "[MAIN]" is not listed again; the first spelling is kept. Headers without a
    // name are left out.
    while (reader.next(line))
        if (line.kind == LineKind::Section && !line.name.empty() &&
            seen.insert(ascii_lowered(line.name)).second)
            names.push_back(line.name);
    return names;
}

std::vector<std::string_view> ProfileDocument::key_names(std::string_view section) const
{
    std::vector<std::string_view> names;
    Line line;
    if (!find_section(m_text, trimmed(section), line))
        return names;
    std::unordered_set<std::string> seen;
    LineReader reader(m_text, line.end);
    while (reader.next(line) && line.kind != LineKind::Section)
        if (line.kind == LineKind::Entry && !line.name.empty() &&
            seen.insert(ascii_lowered(line.name)).second)
            names.push_back(line.name);
    return names;
}

// False means the text did not change, either because an argument cannot be stored or because the
// value is there already. A caller that must tell these apart checks the is_storable functions
// first.
bool ProfileDocument::set_value(std::string_view section, std::string_view key,
                                std::string_view value)
{
    if (!is_storable_section(section) || !is_storable_key(key) || !is_storable_value(value))
        return false;
    section = trimmed(section);
    key = trimmed(key);
    // Blanks around a value would not read back.
    value = trimmed(value);
    // The ending refers to a literal, not to m_text, so it stays good through the edits below.
    std::string_view ending = line_ending();

    Line line;
    if (find_section(m_text, section, line)) {
        // Starts as the header, so a section without entries gets its first key right below it.
        // Blank lines before the next header stay behind the new entry: adding y=2 to "[a]",
        // "x=1", "", "[b]" puts it directly after "x=1".
        Line last_filled = line;
        LineReader reader(m_text, line.end);
        while (reader.next(line) && line.kind != LineKind::Section) {
            if (line.kind == LineKind::Entry && same_ascii_text(line.name, key)) {
                // Reaches to the end of the line, so blanks after the old value go with it, while
                // those after the '=' stay: "x = 1 " becomes "x = 2". Because of such blanks,
                // writing the same value can still count as a change.
                size_t length = line.content_end - line.value_begin;
                if (std::string_view(m_text).substr(line.value_begin, length) == value)
                    return false;
                // Nothing may be read through the line or the reader after this, hence the
                // immediate return.
                m_text.replace(line.value_begin, length, value);
                return true;
            }
            if (line.kind != LineKind::Blank)
                last_filled = line;
        }
        std::string added;
        // Only the last line of the text can lack an ending; without one the new key would run
        // into it.
        if (!last_filled.terminated())
            added += ending_after(m_text, last_filled.end, ending);
        added.append(key).append("=").append(value).append(ending);
        m_text.insert(last_filled.end, added);
        return true;
    }

    std::string added;
    if (!m_text.empty()) {
        bool terminated = m_text.back() == '\n';
        size_t content_end = terminated ? m_text.size() - 1 : m_text.size();
        // In a text of just "\n" the content ends at 0, and 0 - 1 would wrap and make the search
        // find that same newline.
        size_t previous = content_end == 0 ? std::string::npos : m_text.rfind('\n', content_end - 1);
        size_t begin = previous == std::string::npos ? 0 : previous + 1;
        std::string_view last = std::string_view(m_text).substr(begin, content_end - begin);
        if (terminated && !last.empty() && last.back() == '\r')
            last.remove_suffix(1);
        // The open line is closed first; only then can the next ending make a blank line. "x=1" is
        // followed by two endings before the new header.
        if (!terminated)
            added += ending_after(m_text, m_text.size(), ending);
        // Sets the new section apart with a blank line, unless the text already ends in one.
        if (!trimmed(last).empty())
            added += ending;
    }
    added.append("[").append(section).append("]").append(ending);
    added.append(key).append("=").append(value).append(ending);
    m_text += added;
    return true;
}

bool ProfileDocument::remove_key(std::string_view section, std::string_view key)
{
    section = trimmed(section);
    key = trimmed(key);
    Line line;
    if (!find_section(m_text, section, line))
        return false;
    std::vector<std::pair<size_t, size_t>> doomed;
    LineReader reader(m_text, line.end);
    // Takes every duplicate, or the next one would come to light as the key's value.
    while (reader.next(line) && line.kind != LineKind::Section)
        if (line.kind == LineKind::Entry && same_ascii_text(line.name, key))
            doomed.emplace_back(line.begin, line.end);
    // Erasing from the back keeps the offsets of the earlier ranges right.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        m_text.erase(it->first, it->second - it->first);
    return !doomed.empty();
}

bool ProfileDocument::remove_section(std::string_view section)
{
    section = trimmed(section);
    std::vector<std::pair<size_t, size_t>> doomed;
    bool inside = false;
    LineReader reader(m_text);
    Line line;
    while (reader.next(line)) {
        if (line.kind == LineKind::Section) {
            inside = same_ascii_text(line.name, section);
            if (inside)
                doomed.emplace_back(line.begin, line.end);
        } else if (inside) {
            // The range grows over all that follows the header, comments and blank lines included,
            // up to the next header.
            doomed.back().second = line.end;
        }
    }
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        m_text.erase(it->first, it->second - it->first);
    return !doomed.empty();
}

// A ']' would end the name early when the header is read back.
bool ProfileDocument::is_storable_section(std::string_view section)
{
    return !has_forbidden(section, line_breaks) && section.find(']') == std::string_view::npos;
}

bool ProfileDocument::is_storable_key(std::string_view key)
{
    if (has_forbidden(key, line_breaks) || key.find('=') != std::string_view::npos)
        return false;
    std::string_view name = trimmed(key);
    // A key that begins with '[' or ';' would read back as a header or a comment. An empty key is
    // allowed: "=v" reads back as an entry without a name.
    return name.empty() || (name.front() != '[' && name.front() != ';');
}

bool ProfileDocument::is_storable_value(std::string_view value)
{
    return !has_forbidden(value, line_breaks);
}

std::string_view ProfileDocument::line_ending() const
{
    // The first newline decides for the whole text, even if later lines end differently. A text
    // without any gets "\n".
    size_t newline = m_text.find('\n');
    if (newline != std::string::npos && newline > 0 && m_text[newline - 1] == '\r')
        return "\r\n";
    return "\n";
}

} // namespace kernel
