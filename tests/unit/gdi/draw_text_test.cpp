/*
 * Checks how DrawText measures, breaks, aligns and clips text. The fixture keeps a memory DC with
 * one font selected, along with that font's metrics. Measuring tests lay text out on that DC with
 * DT_CALCRECT, which draws nothing, while drawing tests select the same font into a canvas of
 * their own and inspect the ink. Expected sizes are largely built from measured widths and the
 * line height, so they do not depend on the exact face that was matched.
 */
#include "memory_dc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
// DT_CALCRECT measures without drawing, and DT_NOPREFIX keeps an ampersand in the text as an
// ordinary character.
constexpr UINT kCaption = DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX;

// The font stays selected in m_dc for the whole test, which the measuring helpers rely on.
// Canvases local to a test body are destroyed before the fixture, so the font outlives those that
// still have it selected.
class DrawTextTest : public ::testing::Test {
protected:
    DrawTextTest()
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_font = CreateFontA(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 50, "Helv");
        m_old = SelectObject(m_dc, m_font);
        // Metrics describe the font selected at the time of the call, so this has to follow the
        // selection.
        GetTextMetricsA(m_dc, &m_tm);
    }
    ~DrawTextTest() override
    {
        // The font is swapped out first, because a GDI object must not be deleted while a DC holds
        // it.
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
        DeleteDC(m_dc);
    }

    int width_of(const char* text) const
    {
        // No prefix, tab or line-break layout happens here, so callers pass the text as it should
        // appear on one line.
        SIZE size;
        GetTextExtentPoint32A(m_dc, text, int(std::string(text).size()), &size);
        return size.cx;
    }

    // The measured rectangle for a text laid out from (0, 0, width, 0).
    RECT measure(const char* text, int width, UINT format, int* height = nullptr) const
    {
        // The width is the limit for wrapping; the bottom starts at 0 and is filled in by the
        // measurement. Without DT_CALCRECT in the format the call would draw and leave the
        // rectangle as it was.
        RECT rect{0, 0, width, 0};
        int result = DrawTextA(m_dc, text, -1, &rect, format);
        if (height)
            *height = result;
        return rect;
    }

    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
    TEXTMETRICA m_tm;
};

TEST_F(DrawTextTest, CaptionWrapsWordsToThirtySixPixels)
{
    int height = 0;
    RECT rect = measure("My Big Text File", 36, kCaption, &height);
    // More than one line, and a whole number of them; the exact count depends on the face's
    // widths.
    EXPECT_GT(height, m_tm.tmHeight);
    EXPECT_EQ(height % m_tm.tmHeight, 0);
    EXPECT_EQ(rect.bottom, height);
    // Holds as long as no single word is wider than 36 pixels, since a wider one would push the
    // edge out.
    EXPECT_LE(rect.right, 36);
    EXPECT_EQ(rect.left, 0);

    // A short title: one line, narrower than the icon.
    rect = measure("Ab", 36, kCaption, &height);
    EXPECT_EQ(height, m_tm.tmHeight);
    EXPECT_EQ(rect.right, width_of("Ab"));
    EXPECT_LT(rect.right, 36);
}

TEST_F(DrawTextTest, AWordWiderThanTheLineStaysWholeAndWidensTheResult)
{
    const char* word = "Extraordinarily";
    ASSERT_GT(width_of(word), 36);
    int height = 0;
    RECT rect = measure(word, 36, kCaption, &height);
    EXPECT_EQ(rect.right, width_of(word));
    EXPECT_EQ(height, m_tm.tmHeight);

    // Words before and after it get lines of their own.
    rect = measure("A Extraordinarily B", 36, kCaption, &height);
    // The widest line sets the right edge, here the long word alone on the second of three lines.
    EXPECT_EQ(rect.right, width_of(word));
    EXPECT_EQ(height, 3 * m_tm.tmHeight);
}

TEST_F(DrawTextTest, WordsShareALineWhileTheyFit)
{
    // Three narrow words where two fit in the width and three do not.
    int two = width_of("ii ii");
    int three = width_of("ii ii ii");
    ASSERT_LT(two, three);
    int height = 0;
    RECT rect = measure("ii ii ii", two, kCaption, &height);
    EXPECT_EQ(height, 2 * m_tm.tmHeight);
    EXPECT_EQ(rect.right, two);
    // The blanks where a line breaks belong to no line.
    rect = measure("ii ii      ii", two, kCaption, &height);
    EXPECT_EQ(height, 2 * m_tm.tmHeight);
    EXPECT_EQ(rect.right, two);
}

TEST_F(DrawTextTest, LineBreaksStartNewLines)
{
    // A "\r\n" pair is one break, as is a lone "\r" or "\n". A break at the very end opens no
    // further line, and empty text still measures one. The last case splits into a, an empty line,
    // b and c, which makes 4.
    struct Case {
        const char* text;
        int lines;
    } cases[] = {
        {"one", 1},         {"one\ntwo", 2}, {"one\r\ntwo", 2}, {"one\rtwo", 2},
        {"one\n\ntwo", 3},  {"one\n", 1},    {"", 1},           {"a\r\n\r\nb\rc", 4},
    };
    for (const Case& c : cases) {
        int height = 0;
        measure(c.text, 200, DT_CALCRECT | DT_NOPREFIX, &height);
        EXPECT_EQ(height, c.lines * m_tm.tmHeight) << c.text;
    }
    // DT_SINGLELINE draws one line whatever the text holds.
    int height = 0;
    RECT rect = measure("one\ntwo", 200, DT_CALCRECT | DT_SINGLELINE, &height);
    EXPECT_EQ(height, m_tm.tmHeight);
    // On a single line the break takes no width, so the two words measure as if run together.
    EXPECT_EQ(rect.right, width_of("onetwo"));
}

TEST_F(DrawTextTest, PrefixesVanishFromTheWidthUnlessNoPrefix)
{
    EXPECT_EQ(measure("&File", 200, DT_CALCRECT | DT_SINGLELINE).right, width_of("File"));
    EXPECT_EQ(measure("Save && Quit", 200, DT_CALCRECT | DT_SINGLELINE).right, width_of("Save & Quit"));
    EXPECT_EQ(measure("&File", 200, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX).right, width_of("&File"));
    // An ampersand with no character after it disappears too.
    EXPECT_EQ(measure("End&", 200, DT_CALCRECT | DT_SINGLELINE).right, width_of("End"));
}

TEST_F(DrawTextTest, APrefixUnderlinesItsCharacter)
{
    auto draw = [&](const char* text, UINT format) {
        auto canvas = std::make_unique<MemoryDc>(40, 20);
        HGDIOBJ old = SelectObject(canvas->dc(), m_font);
        RECT rect{0, 0, 40, 20};
        DrawTextA(canvas->dc(), text, -1, &rect, format | DT_SINGLELINE);
        SelectObject(canvas->dc(), old);
        return canvas;
    };
    auto plain = draw("File", DT_NOPREFIX);
    // Both calls show the same letters, so the underline is the one difference expected between
    // the canvases.
    auto marked = draw("&File", 0);
    int below = m_tm.tmAscent;
    RECT under_f{0, below, width_of("F"), m_tm.tmHeight};
    // Starts one column past the advance of the F, leaving the boundary column out of the
    // comparison.
    RECT under_rest{width_of("F") + 1, below, width_of("File"), m_tm.tmHeight};
    // White is the background, so a lower count means more ink.
    EXPECT_LT(marked->count(kWhite, under_f), plain->count(kWhite, under_f));
    EXPECT_EQ(marked->count(kWhite, under_rest), plain->count(kWhite, under_rest));
}

TEST_F(DrawTextTest, CentreAndVerticalCentrePlaceTheInk)
{
    MemoryDc canvas(100, 40);
    SelectObject(canvas.dc(), m_font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT rect{0, 0, 100, 40};
    int result = DrawTextA(canvas.dc(), "HHHH", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    int width = width_of("HHHH");
    int left = (100 - width) / 2;
    // With the cell height of 13 this is (40 - 13) / 2 = 13, rounded down, and the call returns 13
    // + 13 = 26, the offset from the rectangle's top to the text's bottom.
    int top = (40 - m_tm.tmHeight) / 2;
    EXPECT_EQ(result, top + m_tm.tmHeight);
    RECT ink = canvas.ink(kWhite);
    // The ink of capitals lies within the cell, above the baseline.
    EXPECT_GE(ink.left, left);
    EXPECT_LE(ink.right, left + width);
    // The edges of perfectly centred ink add up to 100, so the allowance of 3 is a shift of at
    // most 1.5 pixels.
    EXPECT_LE(std::abs((ink.left + ink.right) - 100), 3);
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + m_tm.tmAscent + 1);
    EXPECT_GE(ink.bottom, top + m_tm.tmAscent - 1);
}

TEST_F(DrawTextTest, RightAndBottomAlignToTheEdges)
{
    MemoryDc canvas(100, 40);
    SelectObject(canvas.dc(), m_font);
    // The opaque background paints the whole text cell, so the ink's bounds are the cell's edges
    // and not those of the letters.
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    RECT rect{10, 5, 90, 35};
    int result = DrawTextA(canvas.dc(), "Right", -1, &rect, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    // The result is measured from the rectangle's top to the text's bottom: 35 - 5 = 30.
    EXPECT_EQ(result, 30);
    RECT ink = canvas.ink(kWhite);
    EXPECT_EQ(ink.right, 90);
    EXPECT_EQ(ink.bottom, 35);
    EXPECT_EQ(ink.left, 90 - width_of("Right"));
    EXPECT_EQ(ink.top, 35 - m_tm.tmHeight);
}

TEST_F(DrawTextTest, ClipsToTheRectangleUnlessNoClip)
{
    for (UINT noclip : {0u, UINT(DT_NOCLIP)}) {
        MemoryDc canvas(100, 30);
        SelectObject(canvas.dc(), m_font);
        SetBkColor(canvas.dc(), RGB(0, 0, 255));
        RECT rect{10, 5, 20, 30};
        DrawTextA(canvas.dc(), "Wide words", -1, &rect, DT_SINGLELINE | noclip);
        RECT ink = canvas.ink(kWhite);
        EXPECT_EQ(ink.right, noclip ? 10 + width_of("Wide words") : 20);
    }
}

TEST_F(DrawTextTest, TabsExpandToEightAverageWidthsOnlyWhenAsked)
{
    int stop = 8 * m_tm.tmAveCharWidth;
    // The tab moves the pen from the end of the a to the first stop, so the a's own width drops
    // out of the sum.
    EXPECT_EQ(measure("a\tb", 300, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS).right, stop + width_of("b"));
    EXPECT_EQ(measure("a\tb", 300, DT_CALCRECT | DT_SINGLELINE).right, width_of("ab"));
}

TEST_F(DrawTextTest, EndEllipsisShortensALineThatDoesNotFit)
{
    RECT rect = measure("A rather long title", 50, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(rect.right, 50);
    // Wider than the dots alone, so part of the title must survive the shortening.
    EXPECT_GT(rect.right, width_of("..."));
    EXPECT_EQ(measure("Ok", 50, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS).right, width_of("Ok"));
}

TEST_F(DrawTextTest, RefusesAMissingRectangle)
{
    EXPECT_EQ(DrawTextA(m_dc, "x", 1, nullptr, 0), 0);
    RECT rect{0, 0, 10, 10};
    EXPECT_EQ(DrawTextA(m_dc, nullptr, 3, &rect, 0), 0);
}

} // namespace
