// Characters that the matched face lacks: measured and drawn from a face
// that has them, on the same baseline and at the same pen positions as the
// rest of the line; a character that no face has is the matched face's
// missing-glyph box.
#include "mapped_fonts.h"
#include "memory_dc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
const std::string kIdeograph = "\xE4\xB8\xAD";  // U+4E2D, in no face of the Sans family
const std::string kUnassigned = "\xCD\xB8";     // U+0378, in no face at all
const std::string kUnassignedToo = "\xCD\xB9";  // U+0379

class FontFallbackTest : public ::testing::Test {
protected:
    HFONT make(BYTE quality) const
    {
        return CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, quality, 0, "Helv");
    }

    int width_of(HDC dc, const std::string& text) const
    {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32A(dc, text.data(), int(text.size()), &size));
        return size.cx;
    }
};

TEST_F(FontFallbackTest, AMissingCharacterComesFromAStandInLoadedOnlyWhenMet)
{
    MemoryDc canvas(80, 30);
    HFONT font = make(DEFAULT_QUALITY);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
    width_of(canvas.dc(), "Quorvel caf\xC3\xA9");
    int before = mapped_font_files();

    int ideograph = width_of(canvas.dc(), kIdeograph);
    EXPECT_GT(mapped_font_files(), before);
    // An ideograph is about an em wide, far wider than the box.
    int box = width_of(canvas.dc(), kUnassigned);
    EXPECT_GT(box, 0);
    EXPECT_EQ(width_of(canvas.dc(), kUnassignedToo), box);
    EXPECT_GE(ideograph, tm.tmHeight - tm.tmInternalLeading - 1);
    EXPECT_GT(ideograph, box);
    EXPECT_EQ(width_of(canvas.dc(), "a" + kIdeograph + "b"), width_of(canvas.dc(), "a") + ideograph + width_of(canvas.dc(), "b"));

    // The stand-in's glyph stands on the cell's baseline, inside the cell.
    SetBkMode(canvas.dc(), TRANSPARENT);
    ASSERT_TRUE(TextOutA(canvas.dc(), 4, 4, kIdeograph.data(), int(kIdeograph.size())));
    RECT ink = canvas.ink(kWhite);
    EXPECT_GE(ink.top, 4);
    EXPECT_LE(ink.bottom, 4 + tm.tmHeight);
    EXPECT_GE(ink.bottom, 4 + tm.tmAscent - 1) << canvas.picture(RECT{0, 0, 40, 30}, kBlack);
    EXPECT_LE(ink.bottom, 4 + tm.tmAscent + 2) << canvas.picture(RECT{0, 0, 40, 30}, kBlack);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
}

// A line that changes faces is drawn exactly as its characters drawn one
// by one at the widths of the prefixes before them (sharp glyphs, so that
// overlapping ink composes the same either way).
TEST_F(FontFallbackTest, EveryGlyphIsDrawnWhereItsPrefixEnds)
{
    const std::vector<std::string> pieces = {"W", "a", kIdeograph, "\xC3\xA9", kUnassigned, "x", kIdeograph, kIdeograph, "."};
    std::string line;
    for (const std::string& piece : pieces)
        line += piece;

    MemoryDc whole(160, 24), apart(160, 24);
    HFONT font = make(NONANTIALIASED_QUALITY);
    for (MemoryDc* canvas : {&whole, &apart}) {
        SelectObject(canvas->dc(), font);
        SetBkMode(canvas->dc(), TRANSPARENT);
    }
    ASSERT_TRUE(TextOutA(whole.dc(), 3, 2, line.data(), int(line.size())));
    std::string prefix;
    for (const std::string& piece : pieces) {
        int x = 3 + width_of(apart.dc(), prefix);
        ASSERT_TRUE(TextOutA(apart.dc(), x, 2, piece.data(), int(piece.size())));
        prefix += piece;
    }
    RECT all{0, 0, 160, 24};
    EXPECT_GT(whole.count(kBlack, all), 0);
    EXPECT_EQ(whole.picture(all, kBlack), apart.picture(all, kBlack));
    for (MemoryDc* canvas : {&whole, &apart})
        SelectObject(canvas->dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

} // namespace
