// A floater's two windows: what they are, where the caption goes and how it
// wraps, the painted button face, icon and caption, and that nobody but the
// floaters moves them.
#include "floater_fixture.h"

#include "shell/font_metrics.h"

#include <algorithm>

namespace {

std::string class_of(HWND window)
{
    char name[64] {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// RECT is a plain C struct without a comparison operator, so the four edges are compared one by
// one.
bool same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A 32 by 32 icon of one colour, as an XPM file.
void write_icon(const TempDir& dir, const std::string& name, const char* colour)
{
    // The header line gives width, height, number of colours and characters per pixel; the next
    // one binds the letter x to the colour, and each row is then 32 of that letter.
    std::string xpm = "/* XPM */\nstatic char* icon[] = {\n\"32 32 1 1\",\n\"x c " + std::string(colour) + "\",\n";
    for (int row = 0; row < 32; ++row)
        xpm += "\"" + std::string(32, 'x') + "\",\n";
    xpm += "};\n";
    dir.write(name, xpm);
}

TEST_F(FloaterTest, AFloaterIsAnIconWindowAndACaptionBelowIt)
{
    start_floaters();
    ASSERT_TRUE(add(entry("Ed", 100, 200)));
    AppEntry f = table().at(0);

    EXPECT_EQ(class_of(f.IconWindow), "FloaterWClass");
    EXPECT_EQ(class_of(f.CaptionWindow), "FloaterCapWClass");
    for (HWND window : { f.IconWindow, f.CaptionWindow }) {
        // Visibility is masked out and checked separately; what remains must be exactly WS_POPUP,
        // with no border or title bar bits. The casts avoid comparing a signed style with the
        // unsigned top bit.
        EXPECT_EQ(DWORD(GetWindowLongA(window, GWL_STYLE)) & ~WS_VISIBLE, DWORD(WS_POPUP));
        // An owned window stays above its owner, which keeps both windows in front of the desktop
        // surface.
        EXPECT_EQ(GetWindow(window, GW_OWNER), surface());
        EXPECT_TRUE(IsWindowVisible(window));
        char text[16] {};
        GetWindowTextA(window, text, sizeof text);
        EXPECT_STREQ(text, "Ed");
    }
    RECT icon = rect_of(f.IconWindow);
    EXPECT_EQ(icon.left, 100);
    EXPECT_EQ(icon.top, 200);
    EXPECT_EQ(icon.right, 136);
    EXPECT_EQ(icon.bottom, 236);

    // A short title: narrower than the icon, centred under it, one pixel
    // below it.
    RECT caption = rect_of(f.CaptionWindow);
    int width = caption.right - caption.left;
    EXPECT_GT(width, 0);
    EXPECT_LT(width, 36);
    // A caption 20 pixels wide, for example, would start at 100 + (36 - 20) / 2 = 108.
    EXPECT_EQ(caption.left, 100 + (36 - width) / 2);
    EXPECT_EQ(caption.top, 237);
}

struct CaptionCase {
    const char* name;
    const char* title;
    int left;
    int lines;        // of the caption font; 0: more than one
    bool wider;       // than the icon
};

void PrintTo(const CaptionCase& c, std::ostream* out)
{
    *out << c.name;
}

class FloaterCaption : public FloaterTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(FloaterCaption, WrapsTheTitleToTheIconsWidthAndCentresIt)
{
    const CaptionCase& c = GetParam();
    start_floaters();
    ASSERT_TRUE(add(entry(c.title, c.left, 300)));
    int line = 0;
    // The line height is measured from the caption font itself, so the expected heights hold
    // whatever font the metrics chose. The old font goes back into the device context before it is
    // released.
    on_shell([&] {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, CaptionFont);
        TEXTMETRICA metrics {};
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        line = metrics.tmHeight;
    });
    ASSERT_GT(line, 0);

    RECT caption = rect_of(table().at(0).CaptionWindow);
    int width = caption.right - caption.left;
    int height = caption.bottom - caption.top;
    // With lines at 0 the number of lines depends on the font's widths, so just two or more whole
    // lines are required.
    if (c.lines)
        EXPECT_EQ(height, c.lines * line);
    else
        EXPECT_TRUE(height >= 2 * line && height % line == 0) << height;
    if (c.wider)
        EXPECT_GT(width, 36);
    else
        EXPECT_LE(width, 36);
    // Truncating towards zero, also when the caption is wider.
    EXPECT_EQ(caption.left, c.left + (36 - width) / 2);
    EXPECT_EQ(caption.top, 300 + 37);
}

// The doubled backslash puts a backslash and a letter into the title, not a control character. The
// n escape breaks the line and gives two lines; the q escape does not, and the title stays on one.
INSTANTIATE_TEST_SUITE_P(
    Titles, FloaterCaption,
    ::testing::Values(CaptionCase { "OneShortWord", "Ed", 100, 1, false },
                      CaptionCase { "SeveralWords", "Word Word Word", 100, 0, false },
                      CaptionCase { "LineBreakEscape", "W\\nP", 100, 2, false },
                      CaptionCase { "OtherEscapesDropped", "W\\qP", 100, 1, false },
                      CaptionCase { "LongWordAtTheLeftEdge", "Supercalifragilistic", 0, 1, true }),
    [](const ::testing::TestParamInfo<CaptionCase>& param) { return std::string(param.param.name); });

TEST_F(FloaterTest, AnEmptyTitleHidesTheCaptionAndANewOneShowsIt)
{
    start_floaters();
    ASSERT_TRUE(add(entry("", 100, 100)));
    ASSERT_TRUE(add(entry("Shown", 200, 100)));
    std::vector<AppEntry> t = table();
    EXPECT_FALSE(IsWindowVisible(t[0].CaptionWindow));
    EXPECT_TRUE(IsWindowVisible(t[1].CaptionWindow));

    // Changes the titles directly in the table, on the floaters' thread, and then lays out each
    // caption. Both directions are covered: entry 1 loses its title and entry 0 gains one.
    on_shell([] {
        Floaters[1].Title[0] = 0;
        LayoutCaption(1);
        lstrcpynA(Floaters[0].Title, "Back", EntryTextSize);
        LayoutCaption(0);
    });
    // The handles come from the copy made earlier: captions are hidden and shown again, not
    // destroyed and created anew.
    EXPECT_TRUE(IsWindowVisible(t[0].CaptionWindow));
    EXPECT_EQ(rect_of(t[0].CaptionWindow).top, 137);
    EXPECT_FALSE(IsWindowVisible(t[1].CaptionWindow));
}

struct ColourCase {
    const char* name;
    const char* background;  // win.ini's "r g b"
    COLORREF desktop;
    bool white_text;
};

void PrintTo(const ColourCase& c, std::ostream* out)
{
    *out << c.name;
}

class FloaterCaptionColour : public FloaterTest, public ::testing::WithParamInterface<ColourCase> {
protected:
    void SetUp() override
    {
        // The system colours are read once, before the first window.
        dir().write("win.ini", std::string("[colors]\r\nBackground=") + GetParam().background + "\r\n");
        FloaterTest::SetUp();
    }
};

TEST_P(FloaterCaptionColour, DrawsOnTheDesktopColourInWhiteOrBlackByItsBrightness)
{
    const ColourCase& c = GetParam();
    start_floaters();
    ASSERT_TRUE(add(entry("MMMM", 100, 100)));
    pump();
    RECT caption = rect_of(table().at(0).CaptionWindow);
    int background = 0;
    int lighter = 0;
    int darker = 0;
    // Brightness is the plain sum of the three channels, from 0 to 765, the same measure that
    // separates the cases below.
    int sum = GetRValue(c.desktop) + GetGValue(c.desktop) + GetBValue(c.desktop);
    for (int y = caption.top; y < caption.bottom; ++y)
        for (int x = caption.left; x < caption.right; ++x) {
            COLORREF pixel = QuorTestGetPixel(x, y);
            int brightness = GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel);
            // Sorts each caption pixel against the desktop colour. Smoothed edges of white text
            // are blends that are still brighter than the desktop, so they count as lighter, and
            // those of black text as darker.
            if (pixel == c.desktop)
                ++background;
            else if (brightness > sum)
                ++lighter;
            else if (brightness < sum)
                ++darker;
        }
    EXPECT_GT(background, 0);
    EXPECT_GT(c.white_text ? lighter : darker, 0);
    // Nothing may lie on the other side, which rules out a shadow or outline in the opposite
    // colour.
    EXPECT_EQ(c.white_text ? darker : lighter, 0);
}

// The switch lies between 127 * 3 = 381, which still gets white text, and 127 + 127 + 128 = 382,
// which gets black. Classic adds up to 256 and gets white.
INSTANTIATE_TEST_SUITE_P(
    Desktops, FloaterCaptionColour,
    ::testing::Values(ColourCase { "Black", "0 0 0", RGB(0, 0, 0), true },
                      ColourCase { "Sum381", "127 127 127", RGB(127, 127, 127), true },
                      ColourCase { "Sum382", "127 127 128", RGB(127, 127, 128), false },
                      ColourCase { "Classic", "0 128 128", RGB(0, 128, 128), true },
                      ColourCase { "White", "255 255 255", RGB(255, 255, 255), false }),
    [](const ::testing::TestParamInfo<ColourCase>& param) { return std::string(param.param.name); });

struct IconCase {
    const char* name;
    const char* icon_file;
    int icon_number;
    const char* program;
    // Expected at the centre of the icon window, 18 pixels in from its corner.
    COLORREF middle;  // CLR_INVALID: the default floater icon
};

void PrintTo(const IconCase& c, std::ostream* out)
{
    *out << c.name;
}

class FloaterIcon : public FloaterTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(FloaterIcon, PaintsTheButtonFaceWithTheChosenIconOnIt)
{
    const IconCase& c = GetParam();
    write_icon(dir(), "red.xpm", "#FF0000");
    write_icon(dir(), "blue.xpm", "#0000FF");
    start_floaters();
    // An empty name stays empty instead of becoming the path of the directory itself.
    auto path = [&](const char* name) { return *name ? dir().file(name) : std::string(); };
    // The temporary path lives until the end of this statement, which is enough because entry
    // copies the text.
    AppEntry e = entry("Icon", 200, 150, path(c.program).c_str());
    lstrcpynA(e.IconFile, path(c.icon_file).c_str(), EntryTextSize);
    e.IconNumber = c.icon_number;
    ASSERT_TRUE(add(e));
    pump();

    AppEntry f = table().at(0);
    // The default icon is recognised by its handle, as its colours are not known here.
    if (c.middle == CLR_INVALID)
        EXPECT_EQ(f.Icon, DefaultFloaterIcon);
    else
        EXPECT_EQ(QuorTestGetPixel(200 + 18, 150 + 18), c.middle);
    // The raised face around the icon: black frame, white top and left,
    // dark grey bottom and right.
    EXPECT_EQ(QuorTestGetPixel(200, 150), RGB(0, 0, 0));
    EXPECT_EQ(QuorTestGetPixel(235, 185), RGB(0, 0, 0));
    EXPECT_EQ(QuorTestGetPixel(201, 151), RGB(255, 255, 255));
    // The window covers rows 150 to 185, so 184 is the last row inside the black frame. This
    // corner, where left and bottom meet, belongs to the white side.
    EXPECT_EQ(QuorTestGetPixel(201, 184), RGB(255, 255, 255));
    EXPECT_EQ(QuorTestGetPixel(234, 184), RGB(128, 128, 128));
    EXPECT_EQ(QuorTestGetPixel(234, 160), RGB(128, 128, 128));
}

// The fallback order is the icon file, then the program, then the default. Each XPM file holds a
// single image, so number 1 does not exist in red.xpm and the blue icon of the program is taken.
INSTANTIATE_TEST_SUITE_P(
    Choices, FloaterIcon,
    ::testing::Values(IconCase { "IconFile", "red.xpm", 0, "blue.xpm", RGB(255, 0, 0) },
                      IconCase { "NoSuchNumberTakesTheProgramsIcon", "red.xpm", 1, "blue.xpm", RGB(0, 0, 255) },
                      IconCase { "NoIconFile", "", 0, "blue.xpm", RGB(0, 0, 255) },
                      IconCase { "NothingWithIcons", "missing.ico", 0, "missing", CLR_INVALID }),
    [](const ::testing::TestParamInfo<IconCase>& param) { return std::string(param.param.name); });

TEST_F(FloaterTest, NobodyButTheFloatersMovesTheirWindows)
{
    start_floaters();
    ASSERT_TRUE(add(entry("Fixed", 100, 100)));
    ASSERT_TRUE(add(entry("Other", 300, 100)));
    AppEntry f = table().at(0);
    // The neighbour below in the stacking order, kept to notice a change of order that leaves the
    // rectangles alone.
    HWND next = GetWindow(f.IconWindow, GW_HWNDNEXT);
    RECT icon = rect_of(f.IconWindow);
    RECT caption = rect_of(f.CaptionWindow);

    // Another thread, as another program would.
    auto others_try = [&] {
        MoveWindow(f.IconWindow, 500, 500, 80, 80, TRUE);
        MoveWindow(f.CaptionWindow, 10, 10, 200, 50, TRUE);
        // Size and position are excluded by the flags, so this call tries the stacking order
        // alone.
        SetWindowPos(f.IconWindow, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        pump();
    };
    others_try();
    EXPECT_TRUE(same(icon, rect_of(f.IconWindow)));
    EXPECT_TRUE(same(caption, rect_of(f.CaptionWindow)));
    EXPECT_EQ(GetWindow(f.IconWindow, GW_HWNDNEXT), next);

    // The floaters' own move goes through, and uses up its permission, also
    // when it moves nothing.
    bool moved = false;
    // The second call goes to the place where the floater already is. If it left a permission
    // unused, the foreign moves tried afterwards would succeed.
    on_shell([&] { moved = MoveFloater(0, 400, 410) && MoveFloater(0, 400, 410); });
    EXPECT_TRUE(moved);
    icon = rect_of(f.IconWindow);
    caption = rect_of(f.CaptionWindow);
    EXPECT_EQ(icon.left, 400);
    EXPECT_EQ(icon.top, 410);
    EXPECT_EQ(caption.top, 447);
    others_try();
    EXPECT_TRUE(same(icon, rect_of(f.IconWindow)));
    EXPECT_TRUE(same(caption, rect_of(f.CaptionWindow)));
}

TEST_F(FloaterTest, MoveFloaterKeepsTheFloaterOnTheScreen)
{
    start_floaters();
    ASSERT_TRUE(add(entry("Moved", 100, 100)));
    // Each flag starts as the opposite of what is expected, so a call that never ran cannot pass
    // for a correct answer.
    bool in_range = false;
    bool past_end = true;
    bool negative = true;
    on_shell([&] {
        // Out of range on both axes, yet it counts as a success: left is held at 1024 - 36 = 988
        // and top at 0.
        in_range = MoveFloater(0, ScreenWidth, -10);
        // Index 0 is the only floater, so 1 is just past the end; this and the negative index must
        // be refused without moving anything.
        past_end = MoveFloater(1, 0, 0);
        negative = MoveFloater(-1, 0, 0);
    });
    EXPECT_TRUE(in_range);
    EXPECT_FALSE(past_end);
    EXPECT_FALSE(negative);
    AppEntry f = table().at(0);
    EXPECT_EQ(f.IconRect.left, kScreenWidth - 36);
    EXPECT_EQ(f.IconRect.top, 0);
    EXPECT_EQ(f.IconRect.right, kScreenWidth);
    EXPECT_EQ(f.IconRect.bottom, 36);
    EXPECT_EQ(rect_of(f.IconWindow).right, kScreenWidth);
}

} // namespace
