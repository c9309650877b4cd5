// The buttons of the item dialogs that open other windows: "Browse icon"
// (the open-file dialog, then the icon browser), "Browse program" and
// "Arrange".
#include "edit_fixture.h"

#include "launch/browse.h"
#include "resources/quordlg.h"

namespace {

// The tests click the buttons of an item dialog, answer the window that opens and check what comes
// back to the dialog's fields, its focus or its entry. They rely on click() waiting until the
// dialog's thread is back in a message loop, so a window it opens can be looked up at once, and
// one it ends is already gone. BrowseFileName is shared by the browses and carries the last chosen
// name from one to the next.
constexpr int kOpenFileName = 1152;  // the open-file dialog's name edit

class ConfBrowseTest : public EditTest {
protected:
    // The open-file dialog with that title, once it is up.
    static HWND file_dialog(const char* title)
    {
        HWND dialog = find_dialog(title);
        // A missing dialog is reported but still returned as null, so callers assert on the handle
        // before they use it.
        EXPECT_NE(dialog, nullptr) << title;
        return dialog;
    }

    void choose(HWND file_dialog, const std::string& path)
    {
        // The full path is entered, so the folder the dialog currently shows does not matter.
        SetDlgItemTextA(file_dialog, kOpenFileName, path.c_str());
        click(GetDlgItem(file_dialog, IDOK));
    }
};

enum class Chosen { FiveIcons, OneIcon, NoIcons };

struct BrowseIconCase {
    const char* name;
    const char* box;
    Chosen chosen;
    // The text of the number field before browsing; it need not be a number or in range.
    const char* number;
    int browser_selection;  // -1: no browser
    // The field's text at the end, after one step to the right in the browser if one opened.
    const char* number_after;
    bool warned;
};

void PrintTo(const BrowseIconCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConfBrowseIcon : public ConfBrowseTest, public ::testing::WithParamInterface<BrowseIconCase> {};

TEST_P(ConfBrowseIcon, ChosenFileGoesToTheIconFieldAndItsIconToTheNumber)
{
    const BrowseIconCase& c = GetParam();
    // A different file from the chosen one, so the check of the icon field at the end proves that
    // it was replaced.
    std::string start_file = icon_file("start.ico", {kIconColours[0], kIconColours[1]});
    std::string chosen;
    switch (c.chosen) {
    case Chosen::FiveIcons:
        // Five icons have the numbers 0 to 4, so 4 is the last the browser can select.
        chosen = icon_file("five.ico", {kIconColours.begin(), kIconColours.begin() + 5});
        break;
    case Chosen::OneIcon:
        chosen = icon_file("one.ico", {kIconColours[3]});
        break;
    case Chosen::NoIcons:
        // The file exists, so what the case tests is a file without icons and not a missing one.
        files().write("notes.txt", "plain text\n");
        chosen = files().file("notes.txt");
        break;
    }
    AppEntry entry = sample_app_entry();
    HWND dialog = open_conf(c.box, &entry);
    ASSERT_NE(dialog, nullptr);
    set_item_text(dialog, IDC_CONF_ICONFILE, start_file.c_str());
    set_item_text(dialog, IDC_CONF_ICONNUMBER, c.number);
    click(GetDlgItem(dialog, IDC_CONF_BROWSEICON));

    // The file dialog starts at the icon field's file.
    HWND open = file_dialog("Find Icon File");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(GetWindow(open, GW_OWNER), dialog);
    // Only the file's name is looked for, so the dialog may show it with or without its folder.
    EXPECT_NE(item_text(open, kOpenFileName).find("start.ico"), std::string::npos);
    choose(open, chosen);
    EXPECT_FALSE(IsWindow(open));

    HWND browser = FindWindowA("QuorBrowseWClass", nullptr);
    if (c.browser_selection >= 0) {
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(GetWindow(browser, GW_OWNER), dialog);
        // The scroll bar's position is the number of the selected icon.
        EXPECT_EQ(GetScrollPos(GetDlgItem(browser, IDC_BROWSE_SCROLLBAR), SB_CTL), c.browser_selection);
        // Moves the selection one icon on, so the number that comes back differs from the one the
        // browser began with, unless it began at the last icon.
        SendMessageA(browser, WM_HSCROLL, SB_LINERIGHT, 0);
        HWND ok = GetWindow(browser, GW_CHILD);
        while (ok && text_of(ok) != "OK")
            ok = GetWindow(ok, GW_HWNDNEXT);
        ASSERT_NE(ok, nullptr);
        click(ok);
    } else {
        EXPECT_EQ(browser, nullptr);
    }
    if (c.warned) {
        EXPECT_EQ(answer_error(), "Warning: " + chosen + " contains no icons");
    }
    // With a warning already answered above, no further box may be up; in the other cases this
    // shows that none came at all.
    EXPECT_EQ(find_dialog("Quorvel"), nullptr);

    // The chosen file goes into the field even when it holds no icons and was warned about.
    EXPECT_EQ(item_text(dialog, IDC_CONF_ICONFILE), chosen);
    EXPECT_EQ(item_text(dialog, IDC_CONF_ICONNUMBER), c.number_after);
    EXPECT_EQ(focus(), GetDlgItem(dialog, IDC_CONF_ICONFILE));
    EXPECT_FALSE(finished());
    click(GetDlgItem(dialog, IDCANCEL));
    ASSERT_TRUE(finished());
}

// With five icons, "2" opens the browser at 2 and the step right gives "3"; "9" is brought down to
// 4, where the step changes nothing; "x" counts as 0 and gives "1". A single icon skips the
// browser and sets "0", while a file without icons leaves "2" as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfBrowseIcon,
    ::testing::Values(BrowseIconCase {"FromTheNumberField", "ConfAppBox", Chosen::FiveIcons, "2", 2, "3", false},
                      BrowseIconCase {"NumberPastTheEnd", "ConfAppBox", Chosen::FiveIcons, "9", 4, "4", false},
                      BrowseIconCase {"LettersStartAtZero", "ConfAppBox", Chosen::FiveIcons, "x", 0, "1", false},
                      BrowseIconCase {"SingleIcon", "ConfAppBox", Chosen::OneIcon, "2", -1, "0", false},
                      BrowseIconCase {"NoIcons", "ConfAppBox", Chosen::NoIcons, "2", -1, "2", true},
                      BrowseIconCase {"Folder", "ConfDirBox", Chosen::FiveIcons, "1", 1, "2", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ConfBrowseTest, CancelledIconBrowseChangesNothing)
{
    std::string start_file = icon_file("start.ico", {kIconColours[0], kIconColours[1]});
    AppEntry entry = sample_app_entry();
    // Here the file and number come from the entry and not from typed text. lstrcpynA cuts the
    // path to the field's size and always ends it with a null.
    lstrcpynA(entry.IconFile, start_file.c_str(), EntryTextSize);
    entry.IconNumber = 1;
    HWND dialog = open_conf("ConfAppBox", &entry);
    ASSERT_NE(dialog, nullptr);
    click(GetDlgItem(dialog, IDC_CONF_BROWSEICON));
    HWND open = file_dialog("Find Icon File");
    ASSERT_NE(open, nullptr);
    click(GetDlgItem(open, IDCANCEL));
    EXPECT_FALSE(IsWindow(open));
    // Cancelling the file dialog must also keep the icon browser from opening.
    EXPECT_EQ(FindWindowA("QuorBrowseWClass", nullptr), nullptr);
    EXPECT_EQ(item_text(dialog, IDC_CONF_ICONFILE), start_file);
    EXPECT_EQ(item_text(dialog, IDC_CONF_ICONNUMBER), "1");
    EXPECT_FALSE(finished());
}

// "Browse program" starts from the name last chosen in any browse, not from
// the program field, and puts the focus in the program field either way.
TEST_F(ConfBrowseTest, BrowseProgramFillsTheProgramField)
{
    files().write("tool", "#!/bin/sh\n");
    std::string tool = files().file("tool");
    files().write("last.ico", "");
    // Presets the last chosen name to something other than the entry's program, so the check below
    // can tell which of the two the dialog starts from.
    lstrcpynA(BrowseFileName, files().file("last.ico").c_str(), BrowseBufferSize);
    AppEntry entry = sample_app_entry();
    HWND dialog = open_conf("ConfAppBox", &entry);
    ASSERT_NE(dialog, nullptr);

    click(GetDlgItem(dialog, IDC_CONF_BROWSEPROGRAM));
    HWND open = file_dialog("Find Executable File");
    ASSERT_NE(open, nullptr);
    EXPECT_NE(item_text(open, kOpenFileName).find("last.ico"), std::string::npos);
    click(GetDlgItem(open, IDCANCEL));
    EXPECT_EQ(item_text(dialog, IDC_CONF_PROGRAM), "/usr/bin/editor");
    EXPECT_EQ(focus(), GetDlgItem(dialog, IDC_CONF_PROGRAM));

    // Takes the focus away from the program field, so the last focus check shows that browsing put
    // it back.
    click(GetDlgItem(dialog, IDC_CONF_TITLE));
    click(GetDlgItem(dialog, IDC_CONF_BROWSEPROGRAM));
    open = file_dialog("Find Executable File");
    ASSERT_NE(open, nullptr);
    choose(open, tool);
    EXPECT_EQ(item_text(dialog, IDC_CONF_PROGRAM), tool);
    EXPECT_EQ(focus(), GetDlgItem(dialog, IDC_CONF_PROGRAM));
    click(GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(finished());
    // The entry is read only after OK has ended the dialog, which stores the field's text in it.
    EXPECT_STREQ(entry.Program, tool.c_str());
}

TEST_F(ConfBrowseTest, ArrangeOpensTheArrangeDialogOverThisOne)
{
    AppEntry entry = sample_app_entry();
    // Starts unlocked, so that the click on the check box turns it on.
    entry.Immoveable = 0;
    HWND dialog = open_conf("ConfAppBox", &entry);
    ASSERT_NE(dialog, nullptr);
    // Changed before Arrange opens and not yet stored, so the final check shows that the change
    // survives the nested dialog.
    click(GetDlgItem(dialog, IDC_CONF_IMMOVEABLE));
    click(GetDlgItem(dialog, IDC_CONF_ARRANGE));
    HWND arrange = find_dialog("Arrange Floaters");
    ASSERT_NE(arrange, nullptr);
    EXPECT_EQ(GetWindow(arrange, GW_OWNER), dialog);
    // The arrange dialog is modal to this one, which stays disabled until it closes.
    EXPECT_FALSE(IsWindowEnabled(dialog));
    click(GetDlgItem(arrange, IDCANCEL));
    EXPECT_FALSE(IsWindow(arrange));
    EXPECT_FALSE(finished());
    EXPECT_TRUE(IsWindowEnabled(dialog));
    click(GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 1);
    EXPECT_EQ(entry.Immoveable, 1);
}

} // namespace
