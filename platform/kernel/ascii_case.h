// Names (profile sections and keys, registry paths, atoms, file patterns)
// compare without regard to the case of the ASCII letters; every other
// byte, UTF-8 sequences among them, must match exactly.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace kernel {

inline char ascii_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

inline bool same_ascii_text(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

inline std::string ascii_lowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), ascii_lower);
    return result;
}

} // namespace kernel
