/*
 * Checks font matching, metrics, text extents and text drawing, mainly through relations that hold
 * for whichever face is matched, such as widths that add up. Fonts come from make_font or from
 * stock, and metrics_of reads a font's metrics through a short-lived DC. Tests that draw use a
 * canvas and look at single pixels, ink bounds or rows without background. A created font is out
 * of its DC before it is deleted.
 */
#include "memory_dc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The caller owns the returned font and must delete it. The zero width leaves the character width
// to follow from the height.
HFONT make_font(int height, const char* face = "Helv", int weight = FW_NORMAL, BYTE underline = 0,
                BYTE strike = 0, BYTE pitch = VARIABLE_PITCH | FF_SWISS)
{
    return CreateFontA(height, 0, 0, 0, weight, 0, underline, strike, ANSI_CHARSET, 0, 0, 0, pitch, face);
}

// Borrows the font for one reading and selects it out again, so the caller may delete it straight
// afterwards. A failed reading is reported, but the function still returns.
TEXTMETRICA metrics_of(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(dc, &tm));
    SelectObject(dc, old);
    DeleteDC(dc);
    return tm;
}

TEST(FontHeights, PositiveIsTheCellNegativeIsTheCharacterHeight)
{
    // The sign chooses what the height means: 13 is a cell of 13 with the internal leading inside
    // it, while -13 is characters of 13 with the leading added, so the cell is taller than 13.
    for (int height : {8, 11, 13, 16, 24, 40}) {
        HFONT cell = make_font(height);
        TEXTMETRICA tm = metrics_of(cell);
        EXPECT_EQ(tm.tmHeight, height);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_GT(tm.tmInternalLeading, 0) << height;
        DeleteObject(cell);

        HFONT character = make_font(-height);
        tm = metrics_of(character);
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, height);
        EXPECT_GT(tm.tmHeight, height);
        DeleteObject(character);
    }
    // Height 0 asks for a default size, which is why a range is checked and not one value.
    HFONT standard = make_font(0);
    TEXTMETRICA tm = metrics_of(standard);
    EXPECT_GE(tm.tmHeight, 14);
    EXPECT_LE(tm.tmHeight, 18);
    DeleteObject(standard);
}

TEST(FontMetrics, AverageWidthWeightAndPitch)
{
    HFONT normal = make_font(16);
    HFONT bold = make_font(16, "Helv", FW_BOLD);
    HFONT fixed = make_font(16, "", FW_NORMAL, 0, 0, FIXED_PITCH | FF_MODERN);
    TEXTMETRICA n = metrics_of(normal), b = metrics_of(bold), f = metrics_of(fixed);
    EXPECT_GT(n.tmAveCharWidth, 0);
    EXPECT_GE(n.tmMaxCharWidth, n.tmAveCharWidth);
    EXPECT_EQ(n.tmWeight, FW_NORMAL);
    EXPECT_EQ(b.tmWeight, FW_BOLD);
    // The flag set means a variable pitch.
    EXPECT_TRUE(n.tmPitchAndFamily & TMPF_FIXED_PITCH);
    EXPECT_FALSE(f.tmPitchAndFamily & TMPF_FIXED_PITCH);

    HDC dc = CreateCompatibleDC(nullptr);
    SIZE plain, heavy, narrow, wide;
    SelectObject(dc, normal);
    GetTextExtentPoint32A(dc, "Quorvel", 7, &plain);
    SelectObject(dc, bold);
    GetTextExtentPoint32A(dc, "Quorvel", 7, &heavy);
    EXPECT_GT(heavy.cx, plain.cx);
    SelectObject(dc, fixed);
    GetTextExtentPoint32A(dc, "iiii", 4, &narrow);
    GetTextExtentPoint32A(dc, "MMMM", 4, &wide);
    // The narrowest and widest letters advancing equally is the mark of a fixed pitch.
    EXPECT_EQ(narrow.cx, wide.cx);
    // A stock font takes the place of the last selected one, so none of the three is in use when
    // it is deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteDC(dc);
    DeleteObject(normal);
    DeleteObject(bold);
    DeleteObject(fixed);
}

TEST(FontFaces, ClassicAndMadeUpFacesGiveRealFonts)
{
    HDC dc = CreateCompatibleDC(nullptr);
    for (const char* face : {"Helv", "MS Sans Serif", "Courier New", "Times New Roman", "No Such Face 42", ""}) {
        HFONT font = make_font(13, face);
        ASSERT_NE(font, nullptr) << face;
        HGDIOBJ old = SelectObject(dc, font);
        char name[LF_FACESIZE] = {};
        // The returned length includes the terminator, so more than 1 means the name is not empty.
        EXPECT_GT(GetTextFaceA(dc, sizeof name, name), 1) << face;
        // The name reported has to be that of the matched face and not an echo of the name asked
        // for.
        EXPECT_STRNE(name, "Helv");
        EXPECT_STRNE(name, "No Such Face 42");
        SIZE size;
        GetTextExtentPoint32A(dc, "Text", 4, &size);
        EXPECT_GT(size.cx, 0) << face;
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

TEST(FontFaces, CourierIsMonospacedAndTimesIsNotSans)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // Pitch and family are 0 here, so the equal widths have to come from the face name and not
    // from a FIXED_PITCH request.
    HFONT courier = make_font(13, "Courier", FW_NORMAL, 0, 0, 0);
    HGDIOBJ old = SelectObject(dc, courier);
    SIZE i, m;
    GetTextExtentPoint32A(dc, "i", 1, &i);
    GetTextExtentPoint32A(dc, "M", 1, &m);
    EXPECT_EQ(i.cx, m.cx);
    char sans[LF_FACESIZE], serif[LF_FACESIZE];
    HFONT helv = make_font(13, "Helv");
    HFONT times = make_font(13, "Tms Rmn");
    SelectObject(dc, helv);
    GetTextFaceA(dc, sizeof sans, sans);
    SelectObject(dc, times);
    GetTextFaceA(dc, sizeof serif, serif);
    EXPECT_STRNE(sans, serif);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(courier);
    DeleteObject(helv);
    DeleteObject(times);
}

// Underline and strike-out add a line across the word: more ink, in a row
// the plain text leaves mostly empty.
TEST(FontStyles, UnderlineAndStrikeOutDrawTheirLines)
{
    auto draw = [](HFONT font, MemoryDc& canvas) {
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        SetBkMode(canvas.dc(), TRANSPARENT);
        TextOutA(canvas.dc(), 2, 2, "mmmm mmmm", 9);
        SelectObject(canvas.dc(), old);
    };
    // Counts the rows with no white pixel in columns 10 to 59. The span has to lie inside the
    // drawn text, or an underline would stop short of it and its row would not count.
    auto full_rows = [](const MemoryDc& canvas, int from, int to) {
        int rows = 0;
        for (int y = from; y < to; ++y)
            rows += canvas.count(kWhite, RECT{10, y, 60, y + 1}) == 0;
        return rows;
    };
    HFONT plain = make_font(16), under = make_font(16, "Helv", FW_NORMAL, 1),
          strike = make_font(16, "Helv", FW_NORMAL, 0, 1);
    TEXTMETRICA tm = metrics_of(plain);
    MemoryDc a(80, 24), b(80, 24), c(80, 24);
    draw(plain, a);
    draw(under, b);
    draw(strike, c);
    int baseline = 2 + tm.tmAscent;
    // A line crosses even the gap between the two words.
    EXPECT_EQ(full_rows(a, 0, 24), 0) << a.picture(RECT{0, 0, 80, 24}, RGB(0, 0, 0));
    EXPECT_GE(full_rows(b, baseline, 2 + tm.tmHeight), 1) << b.picture(RECT{0, 0, 80, 24}, RGB(0, 0, 0));
    // Together with the check before it, this places the underline at or below the baseline; the
    // strike-out is checked the opposite way round.
    EXPECT_EQ(full_rows(b, 0, baseline), 0);
    EXPECT_GE(full_rows(c, 2, baseline), 1) << c.picture(RECT{0, 0, 80, 24}, RGB(0, 0, 0));
    EXPECT_EQ(full_rows(c, baseline, 24), 0);
    DeleteObject(plain);
    DeleteObject(under);
    DeleteObject(strike);
}

TEST(TextExtent, AddsUpAndShowsInvalidBytesAsAReplacementMark)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SIZE a, b, ab, empty;
    GetTextExtentPoint32A(dc, "Hello ", 6, &a);
    GetTextExtentPoint32A(dc, "World", 5, &b);
    GetTextExtentPoint32A(dc, "Hello World", 11, &ab);
    // The sum is exact, so neither kerning nor rounding may change the width where the text is
    // split.
    EXPECT_EQ(a.cx + b.cx, ab.cx);
    EXPECT_EQ(ab.cy, tm.tmHeight);
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "", 0, &empty));
    EXPECT_EQ(empty.cx, 0);

    SIZE bad, mark, accented;
    // The byte 0xFF never occurs in UTF-8, so it is measured as U+FFFD, whose three-byte encoding
    // is measured next.
    GetTextExtentPoint32A(dc, "\xff", 1, &bad);
    GetTextExtentPoint32A(dc, "\xEF\xBF\xBD", 3, &mark);
    EXPECT_GT(bad.cx, 0);
    EXPECT_EQ(bad.cx, mark.cx);
    GetTextExtentPoint32A(dc, "\xC3\xA9", 2, &accented);  // é
    EXPECT_GT(accented.cx, 0);

    INT widths[3];
    ASSERT_TRUE(GetCharWidthA(dc, 'A', 'C', widths));
    SIZE abc;
    GetTextExtentPoint32A(dc, "ABC", 3, &abc);
    EXPECT_EQ(widths[0] + widths[1] + widths[2], abc.cx);

    int fit = -1;
    INT ends[5];
    SIZE all;
    // The limit is exactly the width of "AB", so a fit of 2 shows that an equal width still counts
    // as fitting.
    ASSERT_TRUE(GetTextExtentExPointA(dc, "ABCDE", 5, widths[0] + widths[1], &fit, ends, &all));
    EXPECT_EQ(fit, 2);
    // Entries 2 and 4 lie beyond the two characters that fit, so the call is expected to fill the
    // array for the whole string.
    EXPECT_EQ(ends[2], abc.cx);
    EXPECT_EQ(ends[4], all.cx);

    // Every prefix's end is that prefix's own width, controls taking no
    // room, in ASCII and beyond it.
    for (const char* text : { "Wi\tde.", "a\xC3\xA9z" }) {
        int length = int(std::strlen(text));
        // Starting at -1 makes an entry that was never written stand out, as no width is negative.
        std::vector<INT> prefix_ends(size_t(length), -1);
        ASSERT_TRUE(GetTextExtentExPointA(dc, text, length, 1000, &fit, prefix_ends.data(), &all));
        for (int n = 1; n <= length; ++n) {
            SIZE prefix;
            GetTextExtentPoint32A(dc, text, n, &prefix);
            // Skips prefixes that end inside a multi-byte character. In "a\xC3\xA9z", n = 2 is
            // followed by 0xA9, and 0xA9 & 0xC0 is 0x80, a continuation byte, so just 1, 3 and 4
            // are compared.
            if (n == length || (text[n] & 0xC0) != 0x80) {
                EXPECT_EQ(prefix_ends[size_t(n - 1)], prefix.cx) << text << " " << n;
            }
        }
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteDC(dc);
}

TEST(TextOut, DrawsInTheTextColourWithAnOpaqueCell)
{
    MemoryDc canvas(60, 20);
    HDC dc = canvas.dc();
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    ASSERT_TRUE(TextOutA(dc, 3, 2, "Hi\xff", 3));
    SIZE size;
    GetTextExtentPoint32A(dc, "Hi\xff", 3, &size);
    // The cell's corners are background; glyphs may reach a pixel past it.
    const COLORREF blue = RGB(0, 0, 255);
    EXPECT_EQ(canvas.pixel(3, 2), blue);
    // The cell starts at x = 3, so its last column is 3 + cx - 1 and column 3 + cx is already
    // outside.
    EXPECT_EQ(canvas.pixel(3 + size.cx - 1, 2), blue);
    EXPECT_EQ(canvas.pixel(3, 2 + size.cy - 1), blue);
    EXPECT_EQ(canvas.pixel(3 + size.cx, 2), kWhite);
    EXPECT_EQ(canvas.pixel(2, 2), kWhite);
    EXPECT_EQ(canvas.pixel(3, 2 + size.cy), kWhite);
    RECT ink = canvas.ink(kWhite);
    EXPECT_GT(canvas.count(RGB(255, 0, 0), ink), 0);

    // ETO_OPAQUE fills the rectangle; ETO_CLIPPED keeps the text inside it.
    canvas.clear(kWhite);
    // With a transparent background, any fill of the box has to come from ETO_OPAQUE.
    SetBkMode(dc, TRANSPARENT);
    RECT box{10, 0, 14, 20};
    // The text starts at x = 0, left of the box, so without clipping its ink would begin before
    // column 10.
    ASSERT_TRUE(ExtTextOutA(dc, 0, 2, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWWWW", 6, nullptr));
    ink = canvas.ink(kWhite);
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.right, 14);
    // The text starts at y = 2, so ink in row 0 can come just from the filled rectangle.
    EXPECT_EQ(ink.top, 0);
}

TEST(TextOut, AlignsToTheRightAndToTheBaseline)
{
    MemoryDc canvas(60, 30);
    HDC dc = canvas.dc();
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SetBkColor(dc, RGB(0, 0, 255));
    // The point given to TextOut now means the right end of the text on its baseline, not the
    // cell's top left corner.
    SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
    TextOutA(dc, 50, 20, "Box", 3);
    RECT ink = canvas.ink(kWhite);
    // The opaque cell is part of the ink, so these are exact cell edges: it ends before column 50
    // and starts one ascent above row 20.
    EXPECT_EQ(ink.right, 50);
    EXPECT_EQ(ink.top, 20 - tm.tmAscent);
}

} // namespace
