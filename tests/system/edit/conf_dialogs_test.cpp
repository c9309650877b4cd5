// The application and folder dialogs on an entry of the test's: the fields
// they show, what OK writes back, the icon checks with their messages, and
// Cancel and Delete.
#include "edit_fixture.h"

#include "resources/quordlg.h"

#include <cstring>

namespace {

using ConfDialogTest = EditTest;

// The edits go through the real controls and OK, so this covers both directions: the entry's
// fields into the dialog, and the dialog's texts back into the same entry.
TEST_F(ConfDialogTest, AppDialogShowsTheEntryAndOkWritesTheEditsBack)
{
    AppEntry entry = sample_app_entry();
    // The number typed later has to exist in this file, or OK would put up an error box and stay
    // open. Three icons allow 0 to 2, so both the 1 shown first and the 2 typed below pass.
    std::string icons = icon_file("three.ico", {kIconColours[0], kIconColours[1], kIconColours[2]});
    lstrcpynA(entry.IconFile, icons.c_str(), EntryTextSize);
    entry.IconNumber = 1;
    HWND dialog = open_conf("ConfAppBox", &entry);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(item_text(dialog, IDC_CONF_TITLE), "Editor");
    EXPECT_EQ(item_text(dialog, IDC_CONF_ICONFILE), icons);
    EXPECT_EQ(item_text(dialog, IDC_CONF_ICONNUMBER), "1");
    EXPECT_EQ(item_text(dialog, IDC_CONF_PROGRAM), "/usr/bin/editor");
    EXPECT_EQ(item_text(dialog, IDC_CONF_ARGUMENTS), "-n notes.txt");
    EXPECT_EQ(item_text(dialog, IDC_CONF_STARTUPDIR), "/home/user");
    // The property holds the address of the caller's entry, not of a copy, so the entry has to
    // outlive the dialog.
    EXPECT_EQ(GetPropA(dialog, "LpApp"), &entry);

    set_item_text(dialog, IDC_CONF_TITLE, "Writer");
    set_item_text(dialog, IDC_CONF_ICONNUMBER, "2");
    set_item_text(dialog, IDC_CONF_PROGRAM, "/opt/writer/bin/writer");
    set_item_text(dialog, IDC_CONF_ARGUMENTS, "--new");
    set_item_text(dialog, IDC_CONF_STARTUPDIR, "/opt/writer");
    // The fixture's click also waits until the thread is idle, which is why finished() can be
    // asked straight after it.
    click(GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 1);
    EXPECT_STREQ(entry.Title, "Writer");
    EXPECT_STREQ(entry.IconFile, icons.c_str());
    EXPECT_EQ(entry.IconNumber, 2);
    EXPECT_STREQ(entry.Program, "/opt/writer/bin/writer");
    EXPECT_STREQ(entry.Arguments, "--new");
    EXPECT_STREQ(entry.StartupDir, "/opt/writer");
}

// Immoveable: above 0 checked, 0 unchecked, below 0 greyed with Arrange;
// OK gives 1, 0 or -1 from the box.
struct ImmoveableCase {
    const char* name;
    LONG immoveable;
    // The click is tried on a greyed box too, where it must change nothing.
    bool click_box;
    bool shown_checked;
    // One flag serves both Immoveable and Arrange, since the two are greyed together.
    bool enabled;
    LONG written;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be printed as the bytes of the struct.
void PrintTo(const ImmoveableCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConfImmoveable : public EditTest, public ::testing::WithParamInterface<ImmoveableCase> {};

TEST_P(ConfImmoveable, BoxFollowsTheFieldAndOkWritesIt)
{
    const ImmoveableCase& c = GetParam();
    AppEntry entry = sample_app_entry();
    entry.Immoveable = c.immoveable;
    HWND dialog = open_conf("ConfAppBox", &entry);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(checked(dialog, IDC_CONF_IMMOVEABLE), c.shown_checked);
    EXPECT_EQ(bool(IsWindowEnabled(GetDlgItem(dialog, IDC_CONF_IMMOVEABLE))), c.enabled);
    EXPECT_EQ(bool(IsWindowEnabled(GetDlgItem(dialog, IDC_CONF_ARRANGE))), c.enabled);
    // The click comes after the checks of the first state and before OK, so shown_checked
    // describes the box as opened and written the box as clicked.
    if (c.click_box)
        click(GetDlgItem(dialog, IDC_CONF_IMMOVEABLE));
    click(GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 1);
    EXPECT_EQ(entry.Immoveable, c.written);
}

// FreedByClick starts at 1 and shows a checked box; the click clears it and OK writes 0. With -1
// the box is greyed, so the click of MenuItemClicked is lost and OK writes -1 again, not 0 or 1.
INSTANTIATE_TEST_SUITE_P(Cases, ConfImmoveable,
                         ::testing::Values(ImmoveableCase {"Immoveable", 1, false, true, true, 1},
                                           ImmoveableCase {"Free", 0, false, false, true, 0},
                                           ImmoveableCase {"FreedByClick", 1, true, true, true, 0},
                                           ImmoveableCase {"LockedByClick", 0, true, false, true, 1},
                                           ImmoveableCase {"MenuItem", -1, false, false, false, -1},
                                           ImmoveableCase {"MenuItemClicked", -1, true, false, false, -1}),
                         [](const auto& param) { return std::string(param.param.name); });

// The show codes as the radio buttons and "Auto run" show them, and back.
struct ShowCodeCase {
    const char* name;
    char code;
    int button;  // 0: none selected
    bool auto_run;
    // Differs from code only for a code the dialog does not know.
    char written;
};

void PrintTo(const ShowCodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConfShowCode : public EditTest, public ::testing::WithParamInterface<ShowCodeCase> {};

TEST_P(ConfShowCode, ButtonsShowTheCodeAndOkGivesItBack)
{
    const ShowCodeCase& c = GetParam();
    AppEntry entry = sample_app_entry();
    entry.ShowCode = c.code;
    HWND dialog = open_conf("ConfAppBox", &entry);
    ASSERT_NE(dialog, nullptr);
    // Checking the four buttons one by one also proves that no second one is selected. A case with
    // button 0 matches none of the ids, so there each of the four must be clear.
    for (int button : {IDC_CONF_NORMAL, IDC_CONF_MINIMISED, IDC_CONF_MAXIMISED, IDC_CONF_HIDDEN})
        EXPECT_EQ(checked(dialog, button), button == c.button) << "button " << button;
    EXPECT_EQ(checked(dialog, IDC_CONF_AUTORUN), c.auto_run);
    click(GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(finished());
    EXPECT_EQ(entry.ShowCode, c.written);
}

// Auto run has no character of its own: each of the four window states has one code without it and
// one with it, '0' and '|', '-' and '>', '+' and '<', 'h' and 'H'. The unknown 'x' selects no
// button, and OK turns it into '0'.
INSTANTIATE_TEST_SUITE_P(
    Codes, ConfShowCode,
    ::testing::Values(ShowCodeCase {"Normal", '0', IDC_CONF_NORMAL, false, '0'},
                      ShowCodeCase {"Minimised", '-', IDC_CONF_MINIMISED, false, '-'},
                      ShowCodeCase {"Maximised", '+', IDC_CONF_MAXIMISED, false, '+'},
                      ShowCodeCase {"Hidden", 'h', IDC_CONF_HIDDEN, false, 'h'},
                      ShowCodeCase {"NormalAutoRun", '|', IDC_CONF_NORMAL, true, '|'},
                      ShowCodeCase {"MinimisedAutoRun", '>', IDC_CONF_MINIMISED, true, '>'},
                      ShowCodeCase {"MaximisedAutoRun", '<', IDC_CONF_MAXIMISED, true, '<'},
                      ShowCodeCase {"HiddenAutoRun", 'H', IDC_CONF_HIDDEN, true, 'H'},
                      ShowCodeCase {"Unknown", 'x', 0, false, '0'}),
    [](const auto& param) { return std::string(param.param.name); });

// Clicks build the code from the selected button and the "Auto run" box together: Minimised gives
// '-', and with "Auto run" added it becomes '>'.
TEST_F(ConfDialogTest, ClickedOptionsGiveTheirCode)
{
    struct Case {
        std::vector<int> clicks;
        char written;
    };
    const Case cases[] = {
        {{IDC_CONF_MINIMISED, IDC_CONF_AUTORUN}, '>'},
        {{IDC_CONF_HIDDEN}, 'h'},
        {{IDC_CONF_MAXIMISED, IDC_CONF_AUTORUN}, '<'},
        {{IDC_CONF_AUTORUN}, '|'},
    };
    for (const Case& c : cases) {
        AppEntry entry = sample_app_entry();
        // An unknown code opens the dialog with no button selected and "Auto run" clear, so the
        // code written comes from the clicks alone. The last case clicks just "Auto run" and gets
        // '|', which shows that no selection counts as Normal.
        entry.ShowCode = 'x';
        HWND dialog = open_conf("ConfAppBox", &entry);
        ASSERT_NE(dialog, nullptr);
        for (int id : c.clicks)
            click(GetDlgItem(dialog, id));
        click(GetDlgItem(dialog, IDOK));
        ASSERT_TRUE(finished());
        EXPECT_EQ(entry.ShowCode, c.written) << "after " << c.clicks.size() << " clicks";
    }
}

// The title is the part after the last slash, cut at its first dot, with a capital first letter:
// "/opt/tools/my.tool.exe" gives "my.tool.exe", then "my", then "My".
TEST_F(ConfDialogTest, EmptyTitleIsMadeFromTheProgramsFileName)
{
    struct Case {
        const char* program;
        const char* title;
    };
    // The dot in "/opt/v1.2/run" belongs to a folder and must not cut anything. A name that starts
    // with its dot is kept whole, since cutting there would leave nothing. With no program either,
    // the title stays empty and OK still passes.
    const Case cases[] = {
        {"/usr/bin/notepad", "Notepad"},
        {"/opt/tools/my.tool", "My"},
        {"/opt/tools/my.tool.exe", "My"},
        {"/opt/v1.2/run", "Run"},
        {"notepad.exe", "Notepad"},
        {"/opt/tools/.hidden", ".hidden"},
        {"", ""},
    };
    for (const Case& c : cases) {
        AppEntry entry = sample_app_entry();
        // The sample's "Editor" has to go first, because OK keeps a title that is not empty.
        entry.Title[0] = 0;
        lstrcpynA(entry.Program, c.program, EntryTextSize);
        HWND dialog = open_conf("ConfAppBox", &entry);
        ASSERT_NE(dialog, nullptr);
        click(GetDlgItem(dialog, IDOK));
        ASSERT_TRUE(finished());
        EXPECT_STREQ(entry.Title, c.title) << c.program;
        // The title is made from a reading of the path; the path itself must come back uncut.
        EXPECT_STREQ(entry.Program, c.program);
    }
}

// The icon file and number checks of OK, in both dialogs.
enum class IconFile { Empty, ThreeIcons, Missing, NoIcons };

// One row describes either a pass, with an empty message, or a refusal. The test takes a different
// branch for each, and some fields matter in one branch alone.
struct IconCheckCase {
    const char* name;
    const char* box;
    IconFile file;
    const char* number;
    const char* message;  // with the file's path for %s; empty: OK passes
    // The control that has the focus once the error box is closed, so that the user can correct
    // the field at fault. Not read when OK passes, hence the 0 there.
    int focus;
    // Compared after a pass only; after a refusal the test expects 0 whatever the row says.
    LONG written;
};

void PrintTo(const IconCheckCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConfIconCheck : public EditTest, public ::testing::WithParamInterface<IconCheckCase> {};

TEST_P(ConfIconCheck, OkChecksTheIconFileAndNumber)
{
    const IconCheckCase& c = GetParam();
    std::string path;
    switch (c.file) {
    case IconFile::Empty:
        break;
    case IconFile::ThreeIcons:
        path = icon_file("three.ico", {kIconColours[0], kIconColours[1], kIconColours[2]});
        break;
    case IconFile::Missing:
        // Nothing writes this file, so the path is well formed but leads nowhere.
        path = files().file("missing.ico");
        break;
    case IconFile::NoIcons:
        // This file can be opened but holds no icon. It must give the same message as a missing
        // one.
        files().write("notes.txt", "no icons in here\n");
        path = files().file("notes.txt");
        break;
    }
    AppEntry entry = sample_app_entry();
    // No case ends with 7, so a number found afterwards was written by OK and is not left over
    // from before.
    entry.IconNumber = 7;
    HWND dialog = open_conf(c.box, &entry);
    ASSERT_NE(dialog, nullptr);
    set_item_text(dialog, IDC_CONF_TITLE, "Changed");
    set_item_text(dialog, IDC_CONF_ICONFILE, path.c_str());
    set_item_text(dialog, IDC_CONF_ICONNUMBER, c.number);
    click(GetDlgItem(dialog, IDOK));

    if (!*c.message) {
        // A pass must not show a message on the way, so the box is looked for before the result is
        // read.
        EXPECT_EQ(find_dialog("Quorvel"), nullptr);
        ASSERT_TRUE(finished());
        EXPECT_EQ(result(), 1);
        EXPECT_EQ(entry.IconNumber, c.written);
        EXPECT_STREQ(entry.IconFile, path.c_str());
        return;
    }
    char expected[600];
    // The message is the format string. Those without %s leave the path unused, which snprintf
    // allows for extra arguments.
    std::snprintf(expected, sizeof expected, c.message, path.c_str());
    // Reading the text also closes the box, so the checks below see the dialog as the user gets it
    // back.
    EXPECT_EQ(answer_error(), expected);
    EXPECT_FALSE(finished());
    EXPECT_EQ(focus(), GetDlgItem(dialog, c.focus));
    // What the failed attempt wrote stays for a caller that reads it after
    // Cancel.
    click(GetDlgItem(dialog, IDCANCEL));
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 0);
    EXPECT_STREQ(entry.Title, "Changed");
    EXPECT_STREQ(entry.IconFile, path.c_str());
    // A refused number leaves 0 in the entry, neither the old 7 nor what was typed: "3" on a file
    // of three icons ends as 0, and so does "two".
    EXPECT_EQ(entry.IconNumber, 0);
    EXPECT_STREQ(entry.Program, "/usr/bin/editor");
}

// The 2 is the last index of three.ico. The cases that expect this text depend on a file of
// exactly three icons.
constexpr const char* kRange = "The icon number must be in the range 0 to 2";
constexpr const char* kNotInteger = "The icon number is not a valid integer";
constexpr const char* kNoIcons = "The file %s contains no icons";

// "EmptyFileIgnoresTheNumber" types "letters" and still passes with 0, because without a file the
// number is not checked. With three icons "2" is the last that passes, while "3" and "-1" fall off
// either end and share one message. "two" fails earlier, as no number at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfIconCheck,
    ::testing::Values(
        IconCheckCase {"EmptyFileIgnoresTheNumber", "ConfAppBox", IconFile::Empty, "letters", "", 0, 0},
        IconCheckCase {"LastIcon", "ConfAppBox", IconFile::ThreeIcons, "2", "", 0, 2},
        IconCheckCase {"NumberPastTheEnd", "ConfAppBox", IconFile::ThreeIcons, "3", kRange, IDC_CONF_ICONNUMBER, 0},
        IconCheckCase {"NegativeNumber", "ConfAppBox", IconFile::ThreeIcons, "-1", kRange, IDC_CONF_ICONNUMBER, 0},
        IconCheckCase {"Letters", "ConfAppBox", IconFile::ThreeIcons, "two", kNotInteger, IDC_CONF_ICONNUMBER, 0},
        IconCheckCase {"MissingFile", "ConfAppBox", IconFile::Missing, "0", kNoIcons, IDC_CONF_ICONFILE, 0},
        IconCheckCase {"FileWithoutIcons", "ConfAppBox", IconFile::NoIcons, "0", kNoIcons, IDC_CONF_ICONFILE, 0},
        IconCheckCase {"FolderFirstIcon", "ConfDirBox", IconFile::ThreeIcons, "0", "", 0, 0},
        IconCheckCase {"FolderNumberPastTheEnd", "ConfDirBox", IconFile::ThreeIcons, "3", kRange,
                       IDC_CONF_ICONNUMBER, 0},
        IconCheckCase {"FolderMissingFile", "ConfDirBox", IconFile::Missing, "0", kNoIcons, IDC_CONF_ICONFILE, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// A refusal must not use the dialog up: 5 is outside 0 to 2 and brings the error box, then 1 in
// the same window passes and the result is 1, as if the first OK had not happened.
TEST_F(ConfDialogTest, FailedCheckLeavesTheDialogOpenForAnotherOk)
{
    std::string icons = icon_file("three.ico", {kIconColours[0], kIconColours[1], kIconColours[2]});
    AppEntry entry = sample_app_entry();
    HWND dialog = open_conf("ConfAppBox", &entry);
    ASSERT_NE(dialog, nullptr);
    set_item_text(dialog, IDC_CONF_ICONFILE, icons.c_str());
    set_item_text(dialog, IDC_CONF_ICONNUMBER, "5");
    click(GetDlgItem(dialog, IDOK));
    // The box has to be read and closed here, before the number is corrected in the dialog beneath
    // it.
    EXPECT_EQ(answer_error(), kRange);
    set_item_text(dialog, IDC_CONF_ICONNUMBER, "1");
    click(GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 1);
    EXPECT_EQ(entry.IconNumber, 1);
}

// Delete and Cancel in both dialogs: result 0, and only Delete touches the
// entry, its title alone.
struct EndingCase {
    const char* name;
    const char* box;
    int button;
    // The title expected in the entry afterwards, not the "Other" typed into the dialog.
    const char* title;
};

void PrintTo(const EndingCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConfEnding : public EditTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(ConfEnding, EndsWithZeroAndWritesOnlyTheDeletedMark)
{
    const EndingCase& c = GetParam();
    AppEntry entry = sample_app_entry();
    // Values that differ from the sample's and from what the clicks below would give, so that a
    // stray write shows. Had Normal been written, the '<' would be gone.
    entry.IconNumber = 4;
    entry.Immoveable = 1;
    entry.ShowCode = '<';
    // Taken before the dialog opens, since the dialog works on the entry itself through its
    // address.
    const AppEntry before = entry;
    HWND dialog = open_conf(c.box, &entry);
    ASSERT_NE(dialog, nullptr);
    set_item_text(dialog, IDC_CONF_TITLE, "Other");
    set_item_text(dialog, IDC_CONF_ICONFILE, "/tmp/other.ico");
    // GetDlgItem gives null in a box without a program field, and that box skips this edit.
    if (GetDlgItem(dialog, IDC_CONF_PROGRAM))
        set_item_text(dialog, IDC_CONF_PROGRAM, "/bin/other");
    click(GetDlgItem(dialog, IDC_CONF_NORMAL));
    click(GetDlgItem(dialog, c.button));
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 0);
    EXPECT_STREQ(entry.Title, c.title);
    EXPECT_STREQ(entry.IconFile, before.IconFile);
    EXPECT_STREQ(entry.Program, before.Program);
    EXPECT_EQ(entry.IconNumber, before.IconNumber);
    EXPECT_EQ(entry.ShowCode, before.ShowCode);
    EXPECT_EQ(entry.Immoveable, before.Immoveable);
}

// Both buttons give result 0, so a caller can tell them apart only by the title: "*Deleted*" after
// Delete, and the old title after Cancel.
INSTANTIATE_TEST_SUITE_P(Cases, ConfEnding,
                         ::testing::Values(EndingCase {"AppDelete", "ConfAppBox", IDC_CONF_DELETE, "*Deleted*"},
                                           EndingCase {"AppCancel", "ConfAppBox", IDCANCEL, "Editor"},
                                           EndingCase {"FolderDelete", "ConfDirBox", IDC_CONF_DELETE, "*Deleted*"},
                                           EndingCase {"FolderCancel", "ConfDirBox", IDCANCEL, "Editor"}),
                         [](const auto& param) { return std::string(param.param.name); });

// The folder dialog: Normal for '-' only, OK writes '-' or '+', keeps an
// empty title and leaves the application fields alone.
TEST_F(ConfDialogTest, FolderDialogShowsAndWritesTheFolderKind)
{
    struct Case {
        char code;
        bool normal;
        int click;  // 0: none
        char written;
    };
    // '0' is no folder code: it shows as Permanent and OK turns it into '+' without a click. The
    // last two rows click the other button and get the other code.
    const Case cases[] = {
        {'-', true, 0, '-'},
        {'+', false, 0, '+'},
        {'0', false, 0, '+'},
        {'-', true, IDC_CONF_PERMANENT, '+'},
        {'+', false, IDC_CONF_NORMAL, '-'},
    };
    for (const Case& c : cases) {
        AppEntry entry = sample_app_entry();
        // The program is still "/usr/bin/editor", from which the application dialog would make
        // "Editor". Here the title must stay empty.
        entry.Title[0] = 0;
        entry.Immoveable = -1;
        entry.ShowCode = c.code;
        const AppEntry before = entry;
        HWND dialog = open_conf("ConfDirBox", &entry);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(checked(dialog, IDC_CONF_NORMAL), c.normal) << c.code;
        // The two buttons exclude each other, so one is the opposite of the other for each code.
        EXPECT_EQ(checked(dialog, IDC_CONF_PERMANENT), !c.normal) << c.code;
        if (c.click)
            click(GetDlgItem(dialog, c.click));
        click(GetDlgItem(dialog, IDOK));
        ASSERT_TRUE(finished());
        EXPECT_EQ(result(), 1);
        EXPECT_EQ(entry.ShowCode, c.written) << c.code;
        EXPECT_STREQ(entry.Title, "");
        EXPECT_STREQ(entry.Program, before.Program);
        EXPECT_STREQ(entry.Arguments, before.Arguments);
        EXPECT_STREQ(entry.StartupDir, before.StartupDir);
        EXPECT_EQ(entry.Immoveable, -1);
    }
}

} // namespace
