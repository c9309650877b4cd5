// A font that is both underlined and struck out draws both lines, each a
// whole pixel row across the text, the gap between words included.
#include "memory_dc.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(FontLines, UnderlineAndStrikeOutTogetherDrawBoth)
{
    for (int height : {-9, -13, 24}) {
        MemoryDc canvas(140, 40);
        HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, TRUE, TRUE, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
        SetBkMode(canvas.dc(), TRANSPARENT);
        ASSERT_TRUE(TextOutA(canvas.dc(), 2, 2, "mm mm", 5));
        SIZE size{};
        GetTextExtentPoint32A(canvas.dc(), "mm mm", 5, &size);
        auto full_rows = [&](int from, int to) {
            int rows = 0;
            for (int y = from; y < to; ++y)
                rows += canvas.count(kWhite, RECT{2, y, 2 + size.cx, y + 1}) == 0;
            return rows;
        };
        int baseline = 2 + tm.tmAscent;
        std::string picture = canvas.picture(RECT{0, 0, 140, 40}, RGB(0, 0, 0));
        EXPECT_GE(full_rows(2, baseline), 1) << height << "\n" << picture;
        EXPECT_GE(full_rows(baseline, 2 + tm.tmHeight), 1) << height << "\n" << picture;
        // The lines end with the text's advance.
        EXPECT_LE(canvas.ink(kWhite).right, 2 + size.cx + 1);
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
    }
}

} // namespace
