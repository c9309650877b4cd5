// The open-file dialog over a folder of test files: what it lists for each
// type, what typing, clicking and the keys do, where it starts, and what it
// hands back (or leaves alone).
#include "comdlg_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

using namespace open_ids;
using Names = std::vector<std::string>;

// open() finds the dialog by this text, so it has to differ from the titles of other windows.
constexpr char kTitle[] = "Pick a file";
// Pairs of label and pattern, each string ended by a zero. The list ends at an empty string, which
// the literal's own final zero supplies after the last written one.
constexpr char kFilter[] = "Text Files (*.txt)\0*.txt\0Documents\0*.doc;*.txt\0All Files (*.*)\0*.*\0";

// Gives an empty string when the folder cannot be read, which then differs from any real path it
// is compared with.
std::string current_folder()
{
    char buffer[4096] = {};
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

class OpenFileTest : public ComdlgTest {
protected:
    void SetUp() override
    {
        ComdlgTest::SetUp();
        // The names cover both letter cases, a second type, a name without a dot and a hidden
        // file, so one folder serves the listing rules checked below.
        for (const char* name : { "a.txt", "B.TXT", "c.doc", "notes", ".hidden.txt" })
            m_dir.write(name, "x");
        ASSERT_EQ(mkdir(m_dir.file("sub").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(m_dir.file("Other").c_str(), 0755), 0);
        m_dir.write("sub/inner.txt", "x");
        // The path is kept in a member because lpstrInitialDir stores only a pointer, which has to
        // stay valid for as long as a dialog may read it.
        m_initial_dir = m_dir.path();
        m_ofn.lStructSize = sizeof m_ofn;
        m_ofn.lpstrFilter = kFilter;
        // Counts from 1, unlike the selection in the type box, which counts from 0. Here it means
        // "*.txt".
        m_ofn.nFilterIndex = 1;
        m_ofn.lpstrFile = m_file;
        // The size includes the terminating zero. TooSmallBufferFailsAndLeavesIt depends on that.
        m_ofn.nMaxFile = sizeof m_file;
        m_ofn.lpstrFileTitle = m_title;
        m_ofn.nMaxFileTitle = sizeof m_title;
        m_ofn.lpstrInitialDir = m_initial_dir.c_str();
        m_ofn.lpstrTitle = kTitle;
    }

    // Opens the dialog with m_ofn; null when it did not come up.
    HWND open()
    {
        // The call gets m_ofn itself, so offsets, flags and the filter index come back in the
        // member.
        OPENFILENAMEA* ofn = &m_ofn;
        start([ofn] { return GetOpenFileNameA(ofn); });
        m_dialog = find_dialog(kTitle);
        EXPECT_NE(m_dialog, nullptr);
        return m_dialog;
    }

    HWND item(int id) const { return GetDlgItem(m_dialog, id); }
    Names files() const { return items_of(item(kFiles)); }
    Names folders() const { return items_of(item(kFolders)); }
    std::string name_field() const { return text_of(item(kName)); }

    // Whether the folder label shows `folder`, whole or with its start cut.
    ::testing::AssertionResult shows_folder(const std::string& folder) const
    {
        std::string label = text_of(item(kPath));
        if (label == folder)
            return ::testing::AssertionSuccess();
        // A cut label is "/..." followed by the end of the path. For "/tmp/abc/sub" the label
        // "/.../sub" leaves "/sub", compared from position 12 - 4 = 8. The size test comes first
        // so that the subtraction cannot wrap around when the label's tail is longer than the
        // folder.
        if (label.rfind("/...", 0) == 0 && folder.size() >= label.size() - 4
            && folder.compare(folder.size() - (label.size() - 4), std::string::npos, label.substr(4)) == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the label shows " << label << " for " << folder;
    }

    // Waits for the call to return before looking at m_file, then checks success and the full
    // path. Tests that read offsets, the title or flags do so after this.
    void expect_chosen(const std::string& path)
    {
        wait_until_finished();
        EXPECT_TRUE(result());
        EXPECT_EQ(error(), 0u);
        EXPECT_EQ(std::string(m_file), path);
    }

    TempDir m_dir;
    std::string m_initial_dir;
    OPENFILENAMEA m_ofn {};
    char m_file[256] = {};
    char m_title[256] = {};
    HWND m_dialog = nullptr;
};

TEST_F(OpenFileTest, ListsTheFilesOfTheChosenTypeAndTheFolders)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(shows_folder(m_dir.path()));
    // ".." comes first, whatever the sorting of the rest.
    EXPECT_EQ(folders(), (Names { "..", "Other", "sub" }));
    EXPECT_EQ(text_of(m_dialog), kTitle);

    struct Shown {
        const char* field;
        Names files;
    };
    // Case does not matter, and "*.*" takes a name without a dot; hidden
    // files stay out.
    const Shown expected[] = {
        { "*.txt", { "a.txt", "B.TXT" } },
        { "*.doc;*.txt", { "a.txt", "B.TXT", "c.doc" } },
        { "*.*", { "a.txt", "B.TXT", "c.doc", "notes" } },
    };
    press('T', MOD_ALT);
    // The first type is already chosen when the dialog opens, so the first pass presses nothing
    // and each later pass moves one type down.
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].field);
        if (i > 0)
            press(VK_DOWN);
        EXPECT_EQ(SendMessageA(item(kTypes), CB_GETCURSEL, 0, 0), LRESULT(i));
        EXPECT_EQ(files(), expected[i].files);
        // Choosing a type also puts its pattern into the name field.
        EXPECT_EQ(name_field(), expected[i].field);
    }
}

TEST_F(OpenFileTest, TypedNameGivesTheFullPathTitleOffsetsAndType)
{
    ASSERT_NE(open(), nullptr);
    press('T', MOD_ALT);
    // One step down selects the second type, which is the 2 expected in nFilterIndex below.
    press(VK_DOWN);
    press('N', MOD_ALT);
    type_and_enter("c.doc");
    std::string path = m_dir.file("c.doc");
    expect_chosen(path);
    EXPECT_STREQ(m_title, "c.doc");
    // Both offsets count characters from the start of the path: "c.doc" is 5 long, so the name
    // starts 5 before the end and "doc" 3 before it.
    EXPECT_EQ(m_ofn.nFileOffset, path.size() - 5);
    EXPECT_EQ(m_ofn.nFileExtension, path.size() - 3);
    EXPECT_EQ(m_ofn.nFilterIndex, 2u);
    // Without OFN_NOCHANGEDIR the chosen file's folder becomes the current one.
    EXPECT_EQ(current_folder(), m_dir.path());
}

TEST_F(OpenFileTest, NoChangeDirKeepsTheCurrentFolder)
{
    // Taken before the dialog opens, since this is the value that has to survive it.
    std::string before = current_folder();
    m_ofn.Flags = OFN_NOCHANGEDIR;
    ASSERT_NE(open(), nullptr);
    // No Alt+N is needed here, because the name field has the focus when the dialog opens.
    type_and_enter("notes");
    expect_chosen(m_dir.file("notes"));
    // A name without a dot has its extension offset at the end.
    EXPECT_EQ(m_ofn.nFileExtension, std::strlen(m_file));
    EXPECT_EQ(current_folder(), before);
}

TEST_F(OpenFileTest, TypedPatternsFilterAndTypedFoldersAreEntered)
{
    // Points the home folder at "Other", so "~" leads to a place inside the test folder whose
    // neighbours are known.
    ASSERT_EQ(setenv("HOME", m_dir.file("Other").c_str(), 1), 0);
    ASSERT_NE(open(), nullptr);
    type_and_enter("*.doc");
    EXPECT_FALSE(finished());
    // The typed pattern replaces the one from the chosen type and stays in force until another is
    // given.
    EXPECT_EQ(files(), (Names { "c.doc" }));
    EXPECT_EQ(name_field(), "*.doc");

    type_and_enter("sub");
    EXPECT_TRUE(shows_folder(m_dir.file("sub")));
    // "sub" holds only a .txt file, so an empty list shows that the typed "*.doc" is still applied
    // after entering the folder.
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(name_field(), "*.doc");

    // A pattern with a folder goes there and lists by it.
    type_and_enter("../Other/../sub/*.TXT");
    EXPECT_TRUE(shows_folder(m_dir.file("sub")));
    // The pattern is in capitals and the file is not, so this also checks that typed patterns
    // ignore case.
    EXPECT_EQ(files(), (Names { "inner.txt" }));

    // Typed relative to "sub", the folder being shown, and not to where the dialog started.
    type_and_enter("../Other/");
    EXPECT_TRUE(shows_folder(m_dir.file("Other")));
    EXPECT_EQ(folders(), (Names { ".." }));

    // The top has no way up; "~" is the home folder.
    type_and_enter("/");
    EXPECT_EQ(text_of(item(kPath)), "/");
    // front() needs at least one entry, so an empty list has to stop the test here.
    ASSERT_FALSE(folders().empty());
    EXPECT_NE(folders().front(), "..");
    // Home is "Other", so going up from it reaches the test folder and then "sub".
    type_and_enter("~/../sub");
    EXPECT_TRUE(shows_folder(m_dir.file("sub")));
    EXPECT_FALSE(finished());

    type_and_enter(m_dir.file("sub/inner.txt").c_str());
    expect_chosen(m_dir.file("sub/inner.txt"));
}

TEST_F(OpenFileTest, DoubleClickEntersAFolderAndChoosesAFile)
{
    ASSERT_NE(open(), nullptr);
    // The list holds "..", "Other" and "sub", counted from 0.
    double_click_item(item(kFolders), 2);  // "sub"
    EXPECT_TRUE(shows_folder(m_dir.file("sub")));
    EXPECT_EQ(files(), (Names { "inner.txt" }));
    EXPECT_EQ(folders(), (Names { ".." }));

    // Entry 0 is "..", which leads back up to the test folder.
    double_click_item(item(kFolders), 0);
    EXPECT_TRUE(shows_folder(m_dir.path()));
    EXPECT_FALSE(finished());

    // Back in the test folder the files are "a.txt" and "B.TXT", so entry 1 is the second.
    double_click_item(item(kFiles), 1);  // "B.TXT"
    expect_chosen(m_dir.file("B.TXT"));
    EXPECT_STREQ(m_title, "B.TXT");
}

TEST_F(OpenFileTest, KeyboardReachesEveryList)
{
    ASSERT_NE(open(), nullptr);
    // Tab from the name field to the files: moving there fills the name in.
    press(VK_TAB);
    press(VK_DOWN);
    EXPECT_EQ(name_field(), "a.txt");

    // Enter on a folder goes into it rather than choosing the file.
    press('D', MOD_ALT);
    // The first Down lands on ".." and the second on "Other".
    press(VK_DOWN);
    press(VK_DOWN);
    // Asserted because the Enter that follows acts on this entry, and the rest of the test assumes
    // it was "Other".
    ASSERT_EQ(selected_item(item(kFolders)), "Other");
    press(VK_RETURN);
    EXPECT_FALSE(finished());
    EXPECT_TRUE(shows_folder(m_dir.file("Other")));

    press('N', MOD_ALT);
    // The dialog now shows "Other", so the file lies one level up.
    type_and_enter("../B.TXT");
    expect_chosen(m_dir.file("B.TXT"));
}

// A path too long for its label loses its start, never its end.
TEST_F(OpenFileTest, LongFolderLabelKeepsItsEnd)
{
    std::string deep = m_dir.file("sub/a-rather-long-folder-name");
    // mkdir creates one level at a time, so the outer folder has to exist before the inner one.
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    deep += "/the-last-folder";
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    m_initial_dir = deep;
    // Assigning to m_initial_dir may move its characters, so the pointer SetUp stored has to be
    // taken again.
    m_ofn.lpstrInitialDir = m_initial_dir.c_str();
    ASSERT_NE(open(), nullptr);
    std::string label = text_of(item(kPath));
    const std::string end = "/the-last-folder";
    EXPECT_EQ(label.rfind("/...", 0), 0u) << label;
    // Keeps the subtraction in the next check from wrapping around when the label is shorter than
    // the expected end.
    ASSERT_GE(label.size(), end.size());
    EXPECT_EQ(label.substr(label.size() - end.size()), end) << label;
    EXPECT_TRUE(shows_folder(deep));
}

// Files with execute permission are programs here, whatever they are called.
TEST_F(OpenFileTest, ExePatternAlsoListsExecutableFiles)
{
    m_dir.write("run.sh", "#!/bin/sh\n");
    // The permission is set explicitly because run.sh is to be listed for that alone: its name
    // does not match "*.exe".
    ASSERT_EQ(chmod(m_dir.file("run.sh").c_str(), 0755), 0);
    m_dir.write("tool.EXE", "x");
    m_dir.write("data.bin", "x");
    ASSERT_EQ(mkdir(m_dir.file("bin").c_str(), 0755), 0);
    static constexpr char programs[] = "Exe Files (*.exe)\0*.exe\0All Files (*.*)\0*.*\0";
    m_ofn.lpstrFilter = programs;
    ASSERT_NE(open(), nullptr);
    // "tool.EXE" matches by name, "run.sh" by its permission, and "data.bin" by neither.
    EXPECT_EQ(files(), (Names { "run.sh", "tool.EXE" }));
    // "bin" has mode 0755 as well, but a folder's execute bit does not make it a program: it
    // appears here and not among the files. Its place before "Other" shows sorting without regard
    // to case.
    EXPECT_EQ(folders(), (Names { "..", "bin", "Other", "sub" }));
}

// What the caller hands in as name and initial folder, and the folder and field text the dialog
// should open with.
struct StartCase {
    const char* name;
    const char* file;         // relative to the test folder when it has no '/' at the start
    bool file_in_folder;      // file is given as a full path in the test folder
    const char* initial_dir;  // relative to the test folder; null for none
    const char* start;        // the folder the dialog shows, relative to the test folder
    // What the name field shows at the start: the name given, or the first type's pattern when
    // there is none.
    const char* field;
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

class OpenFileStart : public OpenFileTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(OpenFileStart, StartsWhereTheNameOrTheInitialFolderSays)
{
    const StartCase& c = GetParam();
    std::string file = c.file_in_folder ? m_dir.file(c.file) : c.file;
    // The buffer is read as a suggestion before it is written as an answer, so it has to be filled
    // before open().
    std::snprintf(m_file, sizeof m_file, "%s", file.c_str());
    m_initial_dir = c.initial_dir ? m_dir.file(c.initial_dir) : "";
    // Null means that no folder is given at all, which is a different input from an empty string.
    m_ofn.lpstrInitialDir = c.initial_dir ? m_initial_dir.c_str() : nullptr;
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(shows_folder(m_dir.file(c.start)));
    EXPECT_EQ(name_field(), c.field);
}

// A folder within the name wins over the initial one ("sub" over "Other"). If it does not exist,
// the initial folder is used but the name "x.txt" is kept. A name ending in "/" is only a folder,
// so the field falls back to the pattern.
INSTANTIATE_TEST_SUITE_P(
    Starts, OpenFileStart,
    ::testing::Values(StartCase { "NameWithFolder", "sub/inner.txt", true, "Other", "sub", "inner.txt" },
                      StartCase { "NameAloneInInitialFolder", "inner.txt", false, "sub", "sub", "inner.txt" },
                      StartCase { "NoNameInInitialFolder", "", false, "Other", "Other", "*.txt" },
                      StartCase { "MissingFolderFallsBack", "missing/x.txt", true, "Other", "Other", "x.txt" },
                      StartCase { "FolderAsName", "sub/", true, "Other", "sub", "*.txt" }),
    [](const ::testing::TestParamInfo<StartCase>& c) { return std::string(c.param.name); });

TEST_F(OpenFileTest, NoInitialFolderStartsInTheCurrentOne)
{
    // With neither a folder nor a name given, the process's current folder is what remains to
    // start from.
    ASSERT_EQ(chdir(m_dir.file("sub").c_str()), 0);
    m_ofn.lpstrInitialDir = nullptr;
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(shows_folder(m_dir.file("sub")));
    EXPECT_EQ(files(), (Names { "inner.txt" }));
}

TEST_F(OpenFileTest, CancelReturnsFalseAndLeavesTheBuffer)
{
    std::snprintf(m_file, sizeof m_file, "%s", m_dir.file("c.doc").c_str());
    std::string before = m_file;
    // Both ways of cancelling run on the same m_ofn. The second round thus also shows that the
    // first left it fit for use again.
    for (bool by_button : { false, true }) {
        SCOPED_TRACE(by_button ? "Cancel button" : "Escape");
        ASSERT_NE(open(), nullptr);
        // Something chosen first, which Cancel then throws away.
        press(VK_TAB);
        press(VK_DOWN);
        if (by_button)
            click(item(IDCANCEL));
        else
            press(VK_ESCAPE);
        wait_until_finished();
        EXPECT_FALSE(result());
        EXPECT_EQ(error(), 0u);
        // Moving to a file filled in the name field, but nothing of that may reach the caller's
        // buffer.
        EXPECT_EQ(std::string(m_file), before);
        EXPECT_EQ(m_ofn.nFilterIndex, 1u);
        EXPECT_FALSE(IsWindow(m_dialog));
    }
}

TEST_F(OpenFileTest, TooSmallBufferFailsAndLeavesIt)
{
    std::strcpy(m_file, "ab");
    // For a path of n characters this gives room for n, while n + 1 are needed.
    m_ofn.nMaxFile = DWORD(m_dir.file("a.txt").size());  // one short for the zero
    ASSERT_NE(open(), nullptr);
    type_and_enter("a.txt");
    wait_until_finished();
    EXPECT_FALSE(result());
    EXPECT_EQ(error(), DWORD(FNERR_BUFFERTOOSMALL));
    // The old content has to be whole, not overwritten by a shortened path.
    EXPECT_STREQ(m_file, "ab");
    EXPECT_STREQ(m_title, "");
}

// A typed name, the flags in force, and whether the dialog should turn the name down.
struct MustExistCase {
    const char* name;
    DWORD flags;
    const char* typed;
    // Decides which half of the test runs: an accepted name ends it early, and a refused one goes
    // on to the message box.
    bool refused;
};

void PrintTo(const MustExistCase& c, std::ostream* out)
{
    *out << c.name;
}

class OpenFileMustExist : public OpenFileTest, public ::testing::WithParamInterface<MustExistCase> {};

TEST_P(OpenFileMustExist, RefusesWhatDoesNotExistOnlyWhenAsked)
{
    const MustExistCase& c = GetParam();
    m_ofn.Flags = c.flags;
    ASSERT_NE(open(), nullptr);
    type_and_enter(c.typed);
    if (!c.refused) {
        expect_chosen(m_dir.file(c.typed));
        return;
    }
    // A message box over the dialog says why; the dialog stays.
    EXPECT_FALSE(finished());
    // An owned window lies above its owner, so the search walks upward from the dialog to the
    // first window it owns. Reaching the top gives null, which the assertion below catches.
    HWND box = GetWindow(m_dialog, GW_HWNDPREV);
    while (box && GetWindow(box, GW_OWNER) != m_dialog)
        box = GetWindow(box, GW_HWNDPREV);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(IsWindowVisible(box));
    // Closes the message box. The dialog has to remain afterwards, so that another name can be
    // tried.
    press(VK_RETURN);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_FALSE(finished());
    // The focus is back in the name field with the text selected.
    type_and_enter("a.txt");
    expect_chosen(m_dir.file("a.txt"));
}

// Without flags even a missing folder is accepted. OFN_PATHMUSTEXIST looks at the folder only, so
// "sub/new.txt" passes although the file is missing.
INSTANTIATE_TEST_SUITE_P(
    Flags, OpenFileMustExist,
    ::testing::Values(MustExistCase { "MissingFileAccepted", 0, "new.txt", false },
                      MustExistCase { "MissingFileRefused", OFN_FILEMUSTEXIST, "new.txt", true },
                      MustExistCase { "MissingPathAccepted", 0, "nowhere/x.txt", false },
                      MustExistCase { "MissingPathRefused", OFN_PATHMUSTEXIST, "nowhere/x.txt", true },
                      MustExistCase { "MissingFileInExistingPath", OFN_PATHMUSTEXIST, "sub/new.txt", false }),
    [](const ::testing::TestParamInfo<MustExistCase>& c) { return std::string(c.param.name); });

TEST_F(OpenFileTest, ReadOnlyBoxFollowsTheFlags)
{
    m_ofn.Flags = OFN_READONLY;
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(IsWindowVisible(item(kReadOnly)));
    EXPECT_EQ(SendMessageA(item(kReadOnly), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Unticks the box, which started ticked because of OFN_READONLY.
    press('R', MOD_ALT);
    // The focus went to the box, so it has to return to the name field before anything is typed.
    press('N', MOD_ALT);
    type_and_enter("a.txt");
    expect_chosen(m_dir.file("a.txt"));
    // The flag is an output as well: it reports the state of the box at the time the file was
    // chosen.
    EXPECT_EQ(m_ofn.Flags & OFN_READONLY, 0u);

    // Replaces the flags as a whole, so this second dialog runs without OFN_READONLY.
    m_ofn.Flags = OFN_HIDEREADONLY;
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(IsWindowVisible(item(kReadOnly)));
}

TEST_F(OpenFileTest, BadArgumentsFailWithTheirReason)
{
    OPENFILENAMEA wrong_size = m_ofn;
    wrong_size.lStructSize = sizeof wrong_size - 4;
    EXPECT_FALSE(GetOpenFileNameA(&wrong_size));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    // A null struct has no size to check and is reported in the same way as a wrong one.
    EXPECT_FALSE(GetOpenFileNameA(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));

    OPENFILENAMEA no_buffer = m_ofn;
    // The struct itself is valid here, so the error is a different one: there is nowhere to put
    // the answer.
    no_buffer.lpstrFile = nullptr;
    EXPECT_FALSE(GetOpenFileNameA(&no_buffer));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
}

TEST_F(OpenFileTest, Screenshot)
{
    ASSERT_NE(open(), nullptr);
    // Moves from the name field into the file list, so that the picture shows a selected file.
    press(VK_TAB);
    press(VK_DOWN);
    if (const char* directory = std::getenv("QUORVEL_SCREENSHOT_DIR")) {
        std::string path = std::string(directory) + "/open-file.png";
        EXPECT_TRUE(QuorTestSaveScreen(path.c_str()));
    }
    EXPECT_EQ(name_field(), "a.txt");
}

} // namespace
