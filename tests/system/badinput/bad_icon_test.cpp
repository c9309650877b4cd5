// Icon files that are missing, empty, cut short, damaged or plain text: a
// floater shows its program's icon or the default floater icon instead,
// the item dialog's check and the icon browser count only the icons that
// can be had, and nothing crashes.
#include "support/icon_files.h"

#include "system/edit/edit_fixture.h"
#include "system/floaters/floater_fixture.h"

#include "edit/conf_dialogs.h"
#include "resources/quordlg.h"

#include <cstdio>

namespace {

const COLORREF kFirst = RGB(200, 0, 0);
const COLORREF kSecond = RGB(0, 160, 0);
const COLORREF kProgram = RGB(0, 0, 255);

enum class Damage {
    Missing,
    Empty,
    Text,              // plain text under an icon file's name
    CutInDirectory,    // inside the second directory entry
    CutInFirstImage,   // half of the first image's bytes
    CutInSecondImage,  // half of the second image's bytes
    BadSecondHeader,   // every byte there, the second image's header nonsense
    Whole,
};

// The file "icons.ico" of two images (kFirst, kSecond) with the damage done.
std::string damaged_ico(const TempDir& dir, Damage damage)
{
    std::string bytes = ico_bytes({ kFirst, kSecond });
    switch (damage) {
    case Damage::Missing:
        return dir.file("icons.ico");
    case Damage::Empty:
        bytes.clear();
        break;
    case Damage::Text:
        bytes = "these are not the icons\r\nyou are looking for\n";
        break;
    case Damage::CutInDirectory:
        bytes.resize(ico_directory_size(1) + 7);
        break;
    case Damage::CutInFirstImage:
        bytes.resize(ico_image_offset(2, 0) + ico_image_size() / 2);
        break;
    case Damage::CutInSecondImage:
        bytes.resize(ico_image_offset(2, 1) + ico_image_size() / 2);
        break;
    case Damage::BadSecondHeader:
        for (size_t i = 0; i < 16; ++i)
            bytes[ico_image_offset(2, 1) + i] = char(0xFF);
        break;
    case Damage::Whole:
        break;
    }
    dir.write("icons.ico", bytes);
    return dir.file("icons.ico");
}

struct FloaterIconCase {
    const char* name;
    Damage damage;
    int number;
    bool program_icon;  // the floater's program has an icon of its own
    COLORREF shown;     // CLR_INVALID: the default floater icon
};

void PrintTo(const FloaterIconCase& c, std::ostream* out)
{
    *out << c.name;
}

class BadFloaterIcon : public FloaterTest, public ::testing::WithParamInterface<FloaterIconCase> {};

TEST_P(BadFloaterIcon, FallsBackToTheProgramsIconOrTheDefault)
{
    const FloaterIconCase& c = GetParam();
    std::string icons = damaged_ico(dir(), c.damage);
    dir().write("program.xpm", xpm_bytes("#0000FF"));
    std::string program = c.program_icon ? dir().file("program.xpm") : dir().file("no-such-program");
    // Through the file, as a floater comes back at the next start.
    std::string file = "1\r\nBroken\r\n" + icons + "\r\n" + program + "\r\n\r\n\r\n" + std::to_string(c.number) +
                       "\r\n48\r\n300\r\n200\r\n0\r\n";
    write_floater_file(file);
    start_floaters();
    EXPECT_EQ(take_error(), "");
    std::vector<AppEntry> t = table();
    ASSERT_EQ(t.size(), 1u);
    pump();

    if (c.shown == CLR_INVALID) {
        EXPECT_EQ(t[0].Icon, DefaultFloaterIcon);
    } else {
        EXPECT_NE(t[0].Icon, DefaultFloaterIcon);
        EXPECT_EQ(QuorTestGetPixel(300 + 18, 200 + 18), c.shown);
    }
    EXPECT_EQ(read_floater_file(), file);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFloaterIcon,
    ::testing::Values(FloaterIconCase { "Missing", Damage::Missing, 0, true, kProgram },
                      FloaterIconCase { "Empty", Damage::Empty, 0, true, kProgram },
                      FloaterIconCase { "Text", Damage::Text, 0, true, kProgram },
                      FloaterIconCase { "CutInDirectory", Damage::CutInDirectory, 0, true, kProgram },
                      FloaterIconCase { "CutInFirstImage", Damage::CutInFirstImage, 0, true, kProgram },
                      FloaterIconCase { "CutInSecondImageKeepsTheFirst", Damage::CutInSecondImage, 0, true, kFirst },
                      FloaterIconCase { "CutInSecondImage", Damage::CutInSecondImage, 1, true, kProgram },
                      FloaterIconCase { "BadSecondHeader", Damage::BadSecondHeader, 1, true, kProgram },
                      FloaterIconCase { "WholeSecondImage", Damage::Whole, 1, true, kSecond },
                      // -1 asks the platform for the number of icons, which
                      // is no icon to show.
                      FloaterIconCase { "NumberMinusOne", Damage::Whole, -1, true, kProgram },
                      FloaterIconCase { "NumberPastTheEnd", Damage::Whole, 7, true, kProgram },
                      FloaterIconCase { "NothingAtAll", Damage::CutInFirstImage, 0, false, CLR_INVALID },
                      FloaterIconCase { "MinusOneWithoutProgram", Damage::Whole, -1, false, CLR_INVALID }),
    [](const ::testing::TestParamInfo<FloaterIconCase>& param) { return std::string(param.param.name); });

struct DialogIconCase {
    const char* name;
    Damage damage;
    const char* number;
    const char* message;  // %s: the icon file; empty: OK takes it
};

void PrintTo(const DialogIconCase& c, std::ostream* out)
{
    *out << c.name;
}

class BadDialogIcon : public EditTest, public ::testing::WithParamInterface<DialogIconCase> {};

TEST_P(BadDialogIcon, OkCountsOnlyTheIconsThatCanBeHad)
{
    const DialogIconCase& c = GetParam();
    std::string icons = damaged_ico(files(), c.damage);
    AppEntry entry = sample_app_entry();
    HWND dialog = open_conf("ConfAppBox", &entry);
    ASSERT_NE(dialog, nullptr);
    set_item_text(dialog, IDC_CONF_ICONFILE, icons.c_str());
    set_item_text(dialog, IDC_CONF_ICONNUMBER, c.number);
    click(GetDlgItem(dialog, IDOK));
    if (!*c.message) {
        EXPECT_EQ(answer_error(), "");
        ASSERT_TRUE(finished());
        EXPECT_EQ(result(), 1);
        EXPECT_EQ(entry.IconNumber, std::atoi(c.number));
        return;
    }
    char expected[600];
    std::snprintf(expected, sizeof expected, c.message, icons.c_str());
    EXPECT_EQ(answer_error(), expected);
    EXPECT_FALSE(finished());
    click(GetDlgItem(dialog, IDCANCEL));
    EXPECT_TRUE(finished());
}

constexpr const char* kNoIcons = "The file %s contains no icons";

INSTANTIATE_TEST_SUITE_P(
    Files, BadDialogIcon,
    ::testing::Values(DialogIconCase { "Missing", Damage::Missing, "0", kNoIcons },
                      DialogIconCase { "Empty", Damage::Empty, "0", kNoIcons },
                      DialogIconCase { "Text", Damage::Text, "0", kNoIcons },
                      DialogIconCase { "CutInDirectory", Damage::CutInDirectory, "0", kNoIcons },
                      DialogIconCase { "CutInFirstImage", Damage::CutInFirstImage, "0", kNoIcons },
                      DialogIconCase { "CutInSecondImageFirst", Damage::CutInSecondImage, "0", "" },
                      DialogIconCase { "CutInSecondImageSecond", Damage::CutInSecondImage, "1",
                                       "The icon number must be in the range 0 to 0" },
                      // Its bytes are all there: it counts, and the floater
                      // falls back when it cannot be drawn.
                      DialogIconCase { "BadSecondHeader", Damage::BadSecondHeader, "1", "" }),
    [](const ::testing::TestParamInfo<DialogIconCase>& param) { return std::string(param.param.name); });

class BadBrowserIcon : public EditTest {
protected:
    HWND open(const std::string& file, int number)
    {
        start([=] { return INT_PTR(IconBrowser(nullptr, file.c_str(), number)); });
        settle();
        return FindWindowA("QuorBrowseWClass", nullptr);
    }
    static COLORREF slot_colour(HWND browser, int slot)
    {
        POINT at { 20 + 36 * slot + 16, 36 };
        ClientToScreen(browser, &at);
        return QuorTestGetPixel(at.x, at.y);
    }
};

TEST_F(BadBrowserIcon, FilesWithoutTwoIconsReturnAtOnce)
{
    struct Case {
        Damage damage;
        int result;
    } cases[] = {
        { Damage::Missing, -1 },       { Damage::Empty, -1 },           { Damage::Text, -1 },
        { Damage::CutInDirectory, -1 }, { Damage::CutInFirstImage, -1 }, { Damage::CutInSecondImage, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.damage));
        std::string file = damaged_ico(files(), c.damage);
        EXPECT_EQ(open(file, 1), nullptr);
        ASSERT_TRUE(finished());
        EXPECT_EQ(result(), c.result);
    }
}

TEST_F(BadBrowserIcon, AnImageThatCannotBeDrawnLeavesItsSlotEmpty)
{
    std::string file = damaged_ico(files(), Damage::BadSecondHeader);
    HWND browser = open(file, 1);
    ASSERT_NE(browser, nullptr);
    // The selection in the middle slot, on the button face; the one before
    // it beside it; nothing after them.
    EXPECT_EQ(slot_colour(browser, 1), kFirst);
    EXPECT_EQ(slot_colour(browser, 2), RGB(192, 192, 192));
    EXPECT_EQ(slot_colour(browser, 3), RGB(255, 255, 255));
    ASSERT_TRUE(PostMessageA(browser, WM_CLOSE, 0, 0));
    settle();
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 1);
}

} // namespace
