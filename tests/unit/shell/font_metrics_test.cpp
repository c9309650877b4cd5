/*
 * Checks how LoadFontAndMetrics turns the settings file and the screen into globals such as
 * XSpace, EighthInchX and CaptionFont, and how FreeCaptionFont gives the font up again. Each test
 * sets up a temporary Windows directory before loading, so the settings come from there. The
 * globals outlast a test, which is why each load is paired with a FreeCaptionFont.
 */
#include "shell/font_metrics.h"
#include "shell/settings.h"

#include "support/temp_dir.h"

#include <windows.h>
#include <win/testing.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string setting(const char* section, const char* key)
{
    char text[64];
    // The default text tells a missing key from one that is present but empty.
    GetPrivateProfileStringA(section, key, "(absent)", text, sizeof text, SettingsFile);
    return text;
}

LOGFONTA caption_logfont()
{
    LOGFONTA logfont{};
    // GetObjectA returns the number of bytes it stored, so a full LOGFONTA also shows that
    // CaptionFont is a live font.
    EXPECT_EQ(GetObjectA(CaptionFont, sizeof logfont, &logfont), int(sizeof logfont));
    return logfont;
}

// The screen is always the headless one, never the session's display.
class LoadFontAndMetricsTest : public ::testing::Test {
protected:
    LoadFontAndMetricsTest() { QuorTestUseHeadless(800, 600); }
};

TEST_F(LoadFontAndMetricsTest, DefaultsMeasureTheScreenAndWriteTheSpacingBack)
{
    TempWindowsDir windows;
    // The spacing keys are left out so that both defaults have to be written, and SingleClicks
    // shows that the write spares its neighbours.
    windows.write("Quorvel.Ini", "[QuorMenu]\r\nSingleClicks=1\r\n");
    ASSERT_TRUE(LoadFontAndMetrics());

    EXPECT_EQ(XSpace, 80);
    EXPECT_EQ(YSpace, 64);
    EXPECT_EQ(setting("QuorMenu", "XSpace"), "80");
    EXPECT_EQ(setting("QuorMenu", "YSpace"), "64");
    EXPECT_EQ(setting("QuorMenu", "SingleClicks"), "1");

    EXPECT_EQ(ScreenWidth, 800);
    EXPECT_EQ(ScreenHeight, 600);
    HDC screen = GetDC(nullptr);
    // LOGPIXELSX is in pixels per inch, so at 96 an eighth of an inch is 12 pixels.
    EXPECT_EQ(EighthInchX, GetDeviceCaps(screen, LOGPIXELSX) / 8);
    EXPECT_EQ(EighthInchY, GetDeviceCaps(screen, LOGPIXELSY) / 8);
    ReleaseDC(nullptr, screen);
    EXPECT_GT(EighthInchX, 0);
    EXPECT_NE(WaitCursor, nullptr);

    LOGFONTA logfont = caption_logfont();
    EXPECT_EQ(logfont.lfHeight, 13);
    EXPECT_EQ(logfont.lfWeight, 400);
    EXPECT_EQ(logfont.lfPitchAndFamily, 50);
    EXPECT_EQ(logfont.lfUnderline, 0);
    EXPECT_STREQ(logfont.lfFaceName, "Helv");
    // The font must be a created one and not the stock fallback.
    EXPECT_NE(CaptionFont, HFONT(GetStockObject(ANSI_VAR_FONT)));
    FreeCaptionFont();
}

TEST_F(LoadFontAndMetricsTest, RepairsSpacingThatIsNotANumberOrMinusOne)
{
    struct Case {
        const char* x;
        const char* y;
        LONG x_space, y_space;
        // Only a value that was replaced is written back: "100 pixels" counts as 100 and keeps its
        // text. Of the negative numbers here, -1 gives way to the default while -5 stands.
        const char* x_after;
        const char* y_after;
    } cases[] = {
        {"abc", "-1", 80, 64, "80", "64"},
        {"100 pixels", "72", 100, 72, "100 pixels", "72"},
        {"-5", "", -5, 64, "-5", "64"},
    };
    for (const Case& c : cases) {
        TempWindowsDir windows;
        windows.write("Quorvel.Ini",
                      std::string("[QuorMenu]\r\nXSpace=") + c.x + "\r\nYSpace=" + c.y + "\r\n");
        LoadFontAndMetrics();
        EXPECT_EQ(XSpace, c.x_space) << c.x;
        EXPECT_EQ(YSpace, c.y_space) << c.y;
        EXPECT_EQ(setting("QuorMenu", "XSpace"), c.x_after) << c.x;
        EXPECT_EQ(setting("QuorMenu", "YSpace"), c.y_after) << c.y;
        FreeCaptionFont();
    }
}

TEST_F(LoadFontAndMetricsTest, TheFontSettingsMakeTheCaptionFont)
{
    TempWindowsDir windows;
    windows.write("Quorvel.Ini",
                  "[QuorFont]\r\n"
                  "FontFace=Times New Roman\r\n"
                  "FontSize=-16\r\n"
                  "FontWeight=700\r\n"
                  "FontItalic=1\r\n"
                  "FontULine=1\r\n"
                  "FontStrike=0\r\n"
                  "FontPitch=274\r\n");
    LoadFontAndMetrics();
    LOGFONTA logfont = caption_logfont();
    EXPECT_EQ(logfont.lfHeight, -16);
    EXPECT_EQ(logfont.lfWeight, 700);
    EXPECT_EQ(logfont.lfItalic, 1);
    EXPECT_EQ(logfont.lfUnderline, 1);
    EXPECT_EQ(logfont.lfStrikeOut, 0);
    // The field is a single byte, so 274 is cut to 274 - 256 = 18.
    EXPECT_EQ(logfont.lfPitchAndFamily, 274 & 0xFF);
    EXPECT_STREQ(logfont.lfFaceName, "Times New Roman");

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, CaptionFont);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    EXPECT_EQ(tm.tmUnderlined, 1);
    EXPECT_EQ(tm.tmStruckOut, 0);
    // A negative height asks for the character height, which is the cell height without the
    // internal leading, so -16 has to give 16 here.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);
    // A font should not be deleted while a device context has it selected, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    FreeCaptionFont();
}

TEST_F(LoadFontAndMetricsTest, FreeCaptionFontDeletesTheCreatedFont)
{
    TempWindowsDir windows;
    LoadFontAndMetrics();
    // Kept in a local because FreeCaptionFont sets the global to null, and the old handle is
    // needed to see that the object is gone.
    HFONT font = CaptionFont;
    ASSERT_EQ(GetObjectType(font), DWORD(OBJ_FONT));
    FreeCaptionFont();
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_EQ(CaptionFont, nullptr);
    // With nothing left, or with the stock fallback, there is nothing to do.
    FreeCaptionFont();
    CaptionFont = HFONT(GetStockObject(ANSI_VAR_FONT));
    FreeCaptionFont();
    EXPECT_EQ(GetObjectType(GetStockObject(ANSI_VAR_FONT)), DWORD(OBJ_FONT));
}

} // namespace
