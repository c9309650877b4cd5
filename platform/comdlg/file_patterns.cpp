/*
 * Splits a pattern list once, at construction, and then tries a name against each piece with a
 * matcher that needs no recursion. Blanks around the whole text and around each piece are cut off,
 * and empty pieces are dropped, so ";;" yields no pattern and matches nothing.
 */
#include "comdlg/file_patterns.h"

#include "kernel/ascii_case.h"

#include <algorithm>

namespace comdlg {

namespace {

// Glob matching with one point to go back to: the last '*' seen.
bool glob(std::string_view pattern, std::string_view name)
{
    size_t p = 0;
    size_t n = 0;
    size_t star = std::string_view::npos;
    size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || kernel::ascii_lower(pattern[p]) == kernel::ascii_lower(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // After a mismatch the last star takes one more character and the rest is tried again.
            // For "*ab" on "aab" the first try fails at the second 'a'; resume becomes 1 and "ab"
            // matches from there.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which can stand for
    // nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

FilePatterns::FilePatterns(std::string_view text)
    : m_text(trimmed(text))
{
    std::string_view rest = m_text;
    while (!rest.empty()) {
        size_t end = rest.find(';');
        std::string_view one = trimmed(rest.substr(0, end));
        if (!one.empty())
            m_patterns.emplace_back(one);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

bool FilePatterns::matches(std::string_view name, bool executable) const
{
    for (const std::string& pattern : m_patterns) {
        if (pattern == "*.*" || pattern == "*")
            return true;
        if (executable && kernel::same_ascii_text(pattern, "*.exe"))
            return true;
        if (glob(pattern, name))
            return true;
    }
    return false;
}

bool has_wildcards(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

bool name_before(const std::string& a, const std::string& b)
{
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        char x = kernel::ascii_lower(a[i]);
        char y = kernel::ascii_lower(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    // Equal so far, so the shorter name comes first: "read" before "readme".
    if (a.size() != b.size())
        return a.size() < b.size();
    // Names that differ only in case still need a fixed order, so their bytes decide: "Readme"
    // before "readme".
    return a < b;
}

} // namespace comdlg
