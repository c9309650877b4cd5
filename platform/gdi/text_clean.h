// Text as it is measured and drawn: valid UTF-8, where every byte that is
// not part of a valid sequence becomes the replacement mark U+FFFD, and
// without control characters, which draw nothing.
#pragma once

#include <string>
#include <string_view>

namespace gdi {

class CleanText {
public:
    enum class Breaks { Drop, Keep };

    // With Breaks::Keep, CR, LF and tab stay for DrawTextA to act on.
    explicit CleanText(std::string_view raw, Breaks breaks = Breaks::Drop);

    std::string_view view() const { return m_view; }

private:
    std::string m_storage;
    std::string_view m_view;
};

} // namespace gdi
