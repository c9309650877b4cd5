// The patterns of a file type ("*.txt;*.doc"): '*' stands for any run of
// characters, '?' for any one, and letters match without regard to case,
// which is what a user of this dialog expects even though the file system
// here tells cases apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace comdlg {

class FilePatterns {
public:
    FilePatterns() = default;
    explicit FilePatterns(std::string_view text);

    // Whether a file is listed. "*.*" takes every name, with or without a
    // dot, and "*.exe" also takes the programs that have no such ending.
    bool matches(std::string_view name, bool executable) const;
    // The patterns as given, for the name field.
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    std::vector<std::string> m_patterns;
};

// Whether typed text is a pattern rather than a name.
bool has_wildcards(std::string_view text);

// Orders names as the lists show them: without regard to case first.
bool name_before(const std::string& a, const std::string& b);

} // namespace comdlg
