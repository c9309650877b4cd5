// The font dialog: where it starts from a LOGFONT, what the keys and the
// effect boxes choose, what it hands back (or leaves alone), and its sample.
#include "comdlg_fixture.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kCaption[] = "Font";

namespace ids {
constexpr int kFace = 1152;
constexpr int kFaces = 1136;
constexpr int kStyle = 1153;
constexpr int kStyles = 1137;
constexpr int kSize = 1154;
constexpr int kStrikeOut = 1040;
constexpr int kUnderline = 1041;
constexpr int kSample = 1092;
} // namespace ids

// The struct starts zeroed, so underline, strikeout and character set are 0 unless a test sets
// them. CancelLeavesTheLogfont compares raw bytes and needs that known starting state.
LOGFONTA logfont(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE italic = 0)
{
    LOGFONTA font {};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    // This is neither FIXED_PITCH | FF_MODERN (49) nor DEFAULT_PITCH | FF_DONTCARE (0), the values
    // two tests below expect back, so a field the dialog left alone would fail there.
    font.lfPitchAndFamily = 50;
    // A face longer than 31 characters is cut here, and the terminating zero is still written.
    std::snprintf(font.lfFaceName, LF_FACESIZE, "%s", face);
    return font;
}

// The family that is drawn for a face.
std::string drawn_face(const char* face)
{
    // The height is the one SetUp uses, but only the family name is read back, so it does not
    // affect the answer.
    LOGFONTA wanted = logfont(face, 13);
    HFONT font = CreateFontIndirectA(&wanted);
    HDC dc = GetDC(nullptr);
    // GDI picks the real font when the logical one is selected into a device context, so the name
    // has to be asked for after this and before the old font goes back.
    HGDIOBJ old = SelectObject(dc, font);
    char name[LF_FACESIZE] = {};
    GetTextFaceA(dc, LF_FACESIZE, name);
    // The old font returns first, because a font must not be deleted while a device context still
    // holds it.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return name;
}

class FontDialogTest : public ComdlgTest {
protected:
    void SetUp() override
    {
        ComdlgTest::SetUp();
        HDC screen = GetDC(nullptr);
        // The heights expected below are worked out from this value, so most tests do not depend
        // on the screen being 96 pixels per inch.
        m_dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        // The caption font as the shell keeps it by default.
        m_font = logfont("Helv", 13);
        m_chooser.lStructSize = sizeof m_chooser;
        // The dialog reads this struct and writes its answer into the same one. Since it is a
        // pointer to the member, a test may assign a new m_font after SetUp and the next open()
        // sees it.
        m_chooser.lpLogFont = &m_font;
        // CF_INITTOLOGFONTSTRUCT makes m_font the starting choice, and CF_EFFECTS asks for the
        // underline and strikeout boxes. WithoutEffectsTheBoxesAreHidden drops the second.
        m_chooser.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
        m_chooser.rgbColors = RGB(0, 0, 0);
        m_chooser.nFontType = SCREEN_FONTTYPE;
    }

    // Starts ChooseFontA and returns its window once it is found by caption. A missing window is
    // recorded as a failure but still returned as null, so callers wrap the call in ASSERT_NE to
    // stop. It may be called again once the earlier dialog has finished.
    HWND open()
    {
        // The lambda takes a pointer, not a copy of the struct, so iPointSize and nFontType end up
        // in m_chooser where the tests read them.
        CHOOSEFONTA* chooser = &m_chooser;
        start([chooser] { return ChooseFontA(chooser); });
        m_dialog = find_dialog(kCaption);
        EXPECT_NE(m_dialog, nullptr);
        return m_dialog;
    }

    HWND item(int id) const { return GetDlgItem(m_dialog, id); }
    std::string field(int id) const { return text_of(item(id)); }

    // Waits for the dialog call to end, then checks that it succeeded without an error code. Call
    // it before reading m_font or m_chooser, as the answer is complete only when the call has
    // returned.
    void expect_taken()
    {
        wait_until_finished();
        EXPECT_TRUE(result());
        EXPECT_EQ(error(), 0u);
    }

    // Dark pixels of the sample, and how far they reach.
    struct Ink {
        int count = 0;
        int width = 0;
        int height = 0;
    };
    // Scans the sample control's rectangle on the screen itself, so it measures what was really
    // painted there, and works in screen coordinates throughout.
    Ink sample_ink() const
    {
        RECT area {};
        GetWindowRect(item(ids::kSample), &area);
        Ink ink;
        // The bounds start inside out, so the first dark pixel replaces all four.
        int left = area.right, right = area.left, top = area.bottom, bottom = area.top;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                COLORREF pixel = QuorTestGetPixel(x, y);
                // The three channels together may reach 288. A grey of 96, 96, 96 still counts as
                // dark, while 128, 128, 128 (384) is skipped.
                if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) > 3 * 96)
                    continue;
                ++ink.count;
                left = std::min(left, x);
                // Right and bottom lie one past the last dark pixel. A single pixel at x = 5 gives
                // left 5, right 6 and a width of 1.
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
        // With no dark pixel the bounds are still inside out and would give negative sizes, so
        // width and height stay 0.
        if (ink.count) {
            ink.width = right - left;
            ink.height = bottom - top;
        }
        return ink;
    }

    int m_dpi = 96;
    LOGFONTA m_font {};
    CHOOSEFONTA m_chooser {};
    HWND m_dialog = nullptr;
};

TEST_F(FontDialogTest, ShowsTheClassicFaceAsTheFamilyThatDrawsIt)
{
    ASSERT_NE(open(), nullptr);
    // Which family draws "Helv" depends on the installed fonts, so the expected name is asked from
    // GDI instead of being written down.
    std::string face = drawn_face("Helv");
    ASSERT_FALSE(face.empty());
    EXPECT_EQ(selected_item(item(ids::kFaces)), face);
    EXPECT_EQ(field(ids::kFace), face);
    EXPECT_EQ(field(ids::kStyle), "Regular");
    // The faces are listed once each, sorted without regard to case.
    std::vector<std::string> faces = items_of(item(ids::kFaces));
    // With fewer than two faces the loop below would compare nothing and still pass.
    ASSERT_GT(faces.size(), 1u);
    // Strictly less covers both rules at once: a face listed twice compares as 0, and one out of
    // order as positive.
    for (size_t i = 1; i < faces.size(); ++i)
        EXPECT_LT(lstrcmpiA(faces[i - 1].c_str(), faces[i].c_str()), 0) << faces[i];
    EXPECT_EQ(items_of(item(ids::kStyles)), (std::vector<std::string> { "Regular", "Italic", "Bold", "Bold Italic" }));
}

// One LOGFONT and the texts the size and style fields should show for it.
struct StartCase {
    const char* name;
    LONG height;  // at 96 pixels per inch
    LONG weight;
    BYTE italic;
    const char* size;
    const char* style;
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

class FontDialogStart : public FontDialogTest, public ::testing::WithParamInterface<StartCase> {};

// Opens the dialog twice: first to learn an installed face from its list, then with that face and
// the case's height, weight and slant.
TEST_P(FontDialogStart, ShowsTheSizeAndStyleOfTheLogfont)
{
    const StartCase& c = GetParam();
    // The heights in the table stand for the listed sizes only at this resolution: 16 pixels are
    // 12 points at 96 but 9.6 at 120.
    ASSERT_EQ(m_dpi, 96);
    // Any installed face will do; the last one listed is the least likely
    // to be the default.
    std::string face;
    {
        LOGFONTA probe = logfont("Helv", 13);
        m_font = probe;
        ASSERT_NE(open(), nullptr);
        std::vector<std::string> faces = items_of(item(ids::kFaces));
        ASSERT_FALSE(faces.empty());
        face = faces.back();
        // The first dialog has to be gone before the second opens, since open() finds its window
        // by the caption both share.
        press(VK_ESCAPE);
        wait_until_finished();
    }
    // The height is negative in these cases, which means character height and not cell height, so
    // it converts to points directly.
    m_font = logfont(face.c_str(), c.height, c.weight, c.italic);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(selected_item(item(ids::kFaces)), face);
    EXPECT_EQ(field(ids::kSize), c.size);
    EXPECT_EQ(field(ids::kStyle), c.style);
    EXPECT_EQ(selected_item(item(ids::kStyles)), c.style);
}

// Points are pixels * 72 / 96. So 16 gives 12, 14 gives 10.5 and 32 gives 24, while 13 gives 9.75,
// which is shown as 10. FW_SEMIBOLD has no style of its own in the list and shows as bold.
INSTANTIATE_TEST_SUITE_P(
    Starts, FontDialogStart,
    ::testing::Values(StartCase { "TwelvePoints", -16, FW_NORMAL, 0, "12", "Regular" },
                      StartCase { "HalfPoint", -14, FW_BOLD, 0, "10.5", "Bold" },
                      StartCase { "RoundsToWholePoints", -13, FW_NORMAL, 1, "10", "Italic" },
                      StartCase { "SemiboldIsBold", -32, FW_SEMIBOLD, 1, "24", "Bold Italic" }),
    [](const ::testing::TestParamInfo<StartCase>& c) { return std::string(c.param.name); });

// A positive height is a cell; the size shown is that of its characters.
TEST_F(FontDialogTest, CellHeightIsShownAsTheCharacterSize)
{
    ASSERT_NE(open(), nullptr);
    std::string shown = field(ids::kSize);
    double points = std::atof(shown.c_str());
    // atof gives 0 for text that is not a number, so this also catches an empty or unreadable
    // field.
    ASSERT_GT(points, 0) << shown;
    // Measures the very font the dialog was given, using SetUp's positive height of 13.
    HFONT font = CreateFontIndirectA(&m_font);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    // Internal leading is the part of the cell above the characters, so taking it away leaves the
    // height that a point size describes.
    double characters = metrics.tmHeight - metrics.tmInternalLeading;
    // At 96 pixels per inch the whole cell would be 9.75 points, and the size shown has to be
    // smaller than that.
    EXPECT_LT(points, 13.0 * 72 / m_dpi);
    // The size is turned back into pixels and may be off by half a pixel, 0.375 points at 96 per
    // inch, which leaves room for rounding in the field.
    EXPECT_NEAR(points * m_dpi / 72, characters, 0.5) << shown;
}

TEST_F(FontDialogTest, KeyboardChoosesSizeAndBold)
{
    ASSERT_NE(open(), nullptr);
    // Read while the dialog is up, because the field is gone by the time the answer is checked.
    std::string face = field(ids::kFace);
    press('Y', MOD_ALT);
    type("Bold");
    EXPECT_EQ(selected_item(item(ids::kStyles)), "Bold");
    press('S', MOD_ALT);
    type("14");
    press(VK_RETURN);
    expect_taken();
    // The 36 is half of 72 and rounds to the nearest pixel: at 96 per inch, (1344 + 36) / 72 is
    // 19, where 14 points are 18.67. The minus sign marks a character height.
    EXPECT_EQ(m_font.lfHeight, -((14 * m_dpi + 36) / 72));
    EXPECT_EQ(m_font.lfWeight, FW_BOLD);
    EXPECT_EQ(m_font.lfItalic, 0);
    EXPECT_EQ(m_font.lfUnderline, 0);
    EXPECT_EQ(m_font.lfStrikeOut, 0);
    EXPECT_STREQ(m_font.lfFaceName, face.c_str());
    // The low two bits hold the pitch and the higher ones the family, which depends on the face
    // and is not checked here.
    EXPECT_EQ(m_font.lfPitchAndFamily & 0x03, VARIABLE_PITCH);
    // iPointSize counts tenths of a point.
    EXPECT_EQ(m_chooser.iPointSize, 140);
    EXPECT_EQ(m_chooser.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE);
}

// The arrows in a field move through its list and put the item in the field.
TEST_F(FontDialogTest, ArrowsInAFieldMoveThroughItsList)
{
    // At 96 pixels per inch this is 12 points, which decides where the arrows below start from.
    m_font = logfont("Helv", -16);
    ASSERT_NE(open(), nullptr);
    press('Y', MOD_ALT);
    // Regular is the starting style and Italic comes next in the list.
    press(VK_DOWN);
    EXPECT_EQ(field(ids::kStyle), "Italic");
    press('S', MOD_ALT);
    // From 12 the two steps go by 14 to 16. The Up that follows returns to 14, which is why 140 is
    // expected at the end.
    press(VK_DOWN);
    press(VK_DOWN);
    EXPECT_EQ(field(ids::kSize), "16");
    press(VK_UP);
    press(VK_RETURN);
    expect_taken();
    EXPECT_EQ(m_chooser.iPointSize, 140);
    EXPECT_EQ(m_font.lfItalic, 1);
    EXPECT_EQ(m_font.lfWeight, FW_NORMAL);
    EXPECT_EQ(m_chooser.nFontType, SCREEN_FONTTYPE | REGULAR_FONTTYPE | ITALIC_FONTTYPE);
}

TEST_F(FontDialogTest, EffectBoxesStartFromAndSetUnderlineAndStrikeOut)
{
    // One box starts ticked and the other clear, so both the reading of the font and a change in
    // each direction are covered.
    m_font.lfUnderline = 1;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(SendMessageA(item(ids::kUnderline), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(item(ids::kStrikeOut), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The key clears underline, while strikeout is set with the mouse, so both ways of working a
    // box are used.
    press('U', MOD_ALT);
    click(item(ids::kStrikeOut));
    click(item(IDOK));
    expect_taken();
    EXPECT_EQ(m_font.lfUnderline, 0);
    EXPECT_EQ(m_font.lfStrikeOut, 1);
}

TEST_F(FontDialogTest, WithoutEffectsTheBoxesAreHidden)
{
    m_chooser.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(IsWindowVisible(item(ids::kUnderline)));
    EXPECT_FALSE(IsWindowVisible(item(ids::kStrikeOut)));
    // Shows that the two boxes are hidden on their own and not because the whole dialog is
    // invisible.
    EXPECT_TRUE(IsWindowVisible(item(ids::kSample)));
}

TEST_F(FontDialogTest, CancelLeavesTheLogfont)
{
    // A full copy, so the comparison at the end covers all bytes, including those of the face name
    // past its zero.
    LOGFONTA before = m_font;
    ASSERT_NE(open(), nullptr);
    press('S', MOD_ALT);
    // The field now differs from the starting size, so there is a change for Escape to discard.
    type("36");
    press(VK_ESCAPE);
    wait_until_finished();
    EXPECT_FALSE(result());
    EXPECT_EQ(error(), 0u);
    EXPECT_EQ(std::memcmp(&before, &m_font, sizeof before), 0);
}

TEST_F(FontDialogTest, TypedSizesAreReadAndBadOnesRefused)
{
    ASSERT_NE(open(), nullptr);
    press('S', MOD_ALT);
    type("abc");
    press(VK_RETURN);
    // A message box says why and the dialog stays.
    EXPECT_FALSE(finished());
    // The message box takes the foreground from the dialog. Being owned by it is what ties the box
    // to this refusal and not to some other window.
    HWND box = GetForegroundWindow();
    ASSERT_NE(box, m_dialog);
    EXPECT_EQ(GetWindow(box, GW_OWNER), m_dialog);
    // Enter answers the message box here, not the dialog, which is still waiting for a usable
    // size.
    press(VK_RETURN);
    EXPECT_FALSE(IsWindow(box));
    // The size field has the focus again, its text selected.
    type("10.5");
    press(VK_RETURN);
    expect_taken();
    EXPECT_EQ(m_chooser.iPointSize, 105);
    // The same rounding in tenths: 720 is 72 * 10 and 360 is half of it. At 96 pixels per inch
    // (10080 + 360) / 720 is 14.
    EXPECT_EQ(m_font.lfHeight, -((105 * m_dpi + 360) / 720));
}

struct TypedFaceCase {
    const char* name;
    // Added to the flags from SetUp, so both cases still start from m_font.
    DWORD extra_flags;
    bool refused;
};

void PrintTo(const TypedFaceCase& c, std::ostream* out)
{
    *out << c.name;
}

class FontDialogTypedFace : public FontDialogTest, public ::testing::WithParamInterface<TypedFaceCase> {};

TEST_P(FontDialogTypedFace, UnknownFaceIsTakenUnlessItMustExist)
{
    const TypedFaceCase& c = GetParam();
    m_chooser.Flags |= c.extra_flags;
    ASSERT_NE(open(), nullptr);
    press('F', MOD_ALT);
    type("No Such Face");
    press(VK_RETURN);
    if (!c.refused) {
        expect_taken();
        EXPECT_STREQ(m_font.lfFaceName, "No Such Face");
        // No installed font answers to the name, so there is no pitch or family to report and the
        // two default values are expected.
        EXPECT_EQ(m_font.lfPitchAndFamily, DEFAULT_PITCH | FF_DONTCARE);
        return;
    }
    EXPECT_FALSE(finished());
    // The first Enter was refused with a message, and this one closes that message. Only then does
    // Escape reach the dialog and cancel it.
    press(VK_RETURN);  // the message
    EXPECT_FALSE(finished());
    press(VK_ESCAPE);
    wait_until_finished();
    EXPECT_FALSE(result());
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FontDialogTypedFace,
    ::testing::Values(TypedFaceCase { "Taken", 0, false }, TypedFaceCase { "Refused", CF_FORCEFONTEXIST, true }),
    [](const ::testing::TestParamInfo<TypedFaceCase>& c) { return std::string(c.param.name); });

TEST_F(FontDialogTest, FixedPitchFaceGivesFixedPitch)
{
    m_font = logfont("Courier New", -13);
    ASSERT_NE(open(), nullptr);
    // Courier New may be drawn by another family, so the expected name again comes from GDI.
    EXPECT_EQ(field(ids::kFace), drawn_face("Courier New"));
    press(VK_RETURN);
    expect_taken();
    EXPECT_EQ(m_font.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    // At 96 pixels per inch 13 pixels show as 10 points, and 10 points convert back to (960 + 36)
    // / 72 = 13, so accepting the dialog unchanged keeps the height.
    EXPECT_EQ(m_font.lfHeight, -13);
}

TEST_F(FontDialogTest, SampleShowsTheChosenSize)
{
    ASSERT_NE(open(), nullptr);
    press('S', MOD_ALT);
    type("8");
    Ink small = sample_ink();
    press('S', MOD_ALT);
    type("20");
    Ink large = sample_ink();
    ASSERT_GT(small.count, 0);
    // Going from 8 to 20 points scales lengths by 2.5 and area by about 6. The factors 2 and 3
    // leave room for pixel rounding and stroke widths.
    EXPECT_GT(large.height, small.height * 2);
    EXPECT_GT(large.width, small.width * 2);
    EXPECT_GT(large.count, small.count * 3);
}

TEST_F(FontDialogTest, BadArgumentsFailWithTheirReason)
{
    // Each block copies the valid chooser and spoils one thing. The calls are made directly and
    // not through start(), because they are expected to return at once without showing a dialog.
    CHOOSEFONTA wrong = m_chooser;
    wrong.lStructSize = sizeof wrong + 4;
    EXPECT_FALSE(ChooseFontA(&wrong));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));

    CHOOSEFONTA no_font = m_chooser;
    no_font.lpLogFont = nullptr;
    EXPECT_FALSE(ChooseFontA(&no_font));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));

    CHOOSEFONTA printer = m_chooser;
    // Only printer fonts are asked for and no printer device context is given, so there is nothing
    // to list.
    printer.Flags = CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT;
    EXPECT_FALSE(ChooseFontA(&printer));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CFERR_NOFONTS));
}

TEST_F(FontDialogTest, Screenshot)
{
    m_font = logfont("Helv", -16, FW_BOLD, 0);
    m_font.lfUnderline = 1;
    ASSERT_NE(open(), nullptr);
    // The picture is saved only when the variable is set. The ink check after it runs either way,
    // so the test still verifies something without it.
    if (const char* directory = std::getenv("QUORVEL_SCREENSHOT_DIR")) {
        std::string path = std::string(directory) + "/font.png";
        EXPECT_TRUE(QuorTestSaveScreen(path.c_str()));
    }
    EXPECT_GT(sample_ink().count, 0);
}

} // namespace
