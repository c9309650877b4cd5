/*
 * Checks the system colours: the built-in classic values, their overrides in the [colors] section
 * of win.ini, and the brushes made from them. Order matters in these tests: the TempWindowsDir
 * comes first, then any win.ini, and only then the first colour query, because the settings are
 * read once and kept.
 */
#include "support/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Pairs a colour index with the value expected when no win.ini overrides it.
struct ColorCase {
    int index;
    COLORREF color;
};

const ColorCase kClassic[] = {
    {COLOR_BACKGROUND, RGB(0, 128, 128)},       {COLOR_BTNFACE, RGB(192, 192, 192)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},      {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_3DDKSHADOW, RGB(0, 0, 0)},           {COLOR_3DLIGHT, RGB(192, 192, 192)},
    {COLOR_WINDOW, RGB(255, 255, 255)},         {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},      {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
    {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},    {COLOR_INACTIVECAPTIONTEXT, RGB(192, 192, 192)},
    {COLOR_HIGHLIGHT, RGB(0, 0, 128)},          {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_GRAYTEXT, RGB(128, 128, 128)},       {COLOR_MENU, RGB(192, 192, 192)},
    {COLOR_MENUTEXT, RGB(0, 0, 0)},             {COLOR_SCROLLBAR, RGB(192, 192, 192)},
    {COLOR_ACTIVEBORDER, RGB(192, 192, 192)},   {COLOR_INACTIVEBORDER, RGB(192, 192, 192)},
    {COLOR_WINDOWFRAME, RGB(0, 0, 0)},          {COLOR_APPWORKSPACE, RGB(128, 128, 128)},
    {COLOR_INFOTEXT, RGB(0, 0, 0)},             {COLOR_INFOBK, RGB(255, 255, 225)},
    {COLOR_BTNTEXT, RGB(0, 0, 0)},
};

TEST(SysColors, ClassicDefaultsWithoutWinIni)
{
    TempWindowsDir windows;
    for (const ColorCase& c : kClassic)
        EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
    // An unknown index gives 0, which is also the value of black, so the result alone cannot
    // reveal a bad index. GetSysColorBrush can, since it returns nullptr.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(200), 0u);
    EXPECT_EQ(GetSysColorBrush(200), nullptr);
}

TEST(SysColors, WinIniColorsSectionOverridesAndBadValuesAreIgnored)
{
    TempWindowsDir windows;
    // Extra spaces around the numbers are accepted. Too few numbers, one above 255 or plain
    // letters make a line invalid, and that colour keeps its classic default while the valid lines
    // still apply.
    windows.write("win.ini",
                  "[colors]\r\n"
                  "Background=255 0 0\r\n"
                  "ButtonFace=  10 20 30 \r\n"
                  "Window=1 2\r\n"
                  "WindowText=1 2 300\r\n"
                  "Hilight=a b c\r\n");
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), RGB(255, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(10, 20, 30));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    // Read once: a later change to the file is not seen.
    windows.write("win.ini", "[colors]\r\nBackground=0 0 0\r\n");
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), RGB(255, 0, 0));
}

TEST(SysColors, BrushesAreStockAndPaintTheirColour)
{
    TempWindowsDir windows;
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    // Repeated calls return one shared handle. DeleteObject reports success on it but leaves it
    // usable, as the GetObjectA call afterwards proves.
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    EXPECT_TRUE(DeleteObject(face));
    LOGBRUSH record;
    ASSERT_EQ(GetObjectA(face, sizeof record, &record), int(sizeof record));
    EXPECT_EQ(record.lbColor, GetSysColor(COLOR_BTNFACE));
}

} // namespace
