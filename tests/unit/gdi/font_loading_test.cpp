/*
 * Checks that font files are mapped when text is first measured, not when a font is created or
 * selected. The first count must be 0, so no text may have been measured in the process before
 * this test.
 */
#include "mapped_fonts.h"
#include "memory_dc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FontLoading, FacesLoadWhenFirstMeasuredNotWhenMadeOrSelected)
{
    MemoryDc memory(40, 20);
    HFONT created = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
    ASSERT_NE(created, nullptr);
    HGDIOBJ old = SelectObject(memory.dc(), GetStockObject(ANSI_FIXED_FONT));
    SelectObject(memory.dc(), created);
    RECT box{0, 0, 10, 10};
    // Drawing without text must not load a face either.
    FillRect(memory.dc(), &box, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(mapped_font_files(), 0);

    // The DC's own font, the bold system font, is found on its first use.
    SelectObject(memory.dc(), old);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(memory.dc(), &tm));
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_GE(mapped_font_files(), 1);

    SIZE size{};
    SelectObject(memory.dc(), created);
    ASSERT_TRUE(GetTextExtentPoint32A(memory.dc(), "Quorvel", 7, &size));
    EXPECT_GT(size.cx, 0);
    ASSERT_TRUE(GetTextMetricsA(memory.dc(), &tm));
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    // Height -13 asks for the character height, which is the cell less its internal leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 13);
    EXPECT_EQ(size.cy, tm.tmHeight);
    SelectObject(memory.dc(), old);
    DeleteObject(created);
}

} // namespace
