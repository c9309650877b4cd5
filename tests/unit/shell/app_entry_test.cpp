/*
 * Checks how a program entry is filled in from a single path and how its show code is read. A test
 * puts a path into Program, calls EntryFromFile and compares the title, program, arguments and
 * start directory that come back. Programs keep their own path, whereas a document moves to
 * Arguments and its associated program takes its place. The fixture supplies the surroundings:
 * temporary directories, a small script as editor and a win.ini that ties .txt to it.
 */
#include "shell/app_entry.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

TEST(ShowCodes, StateAndAutoRun)
{
    // Each visible or hidden state has two codes, one plain and one that also runs at startup. An
    // unknown code such as 'x', and NUL too, reads as a normal window without auto run.
    struct Case {
        char code;
        int state;
        bool autoRun;
    } cases[] = {
        {'0', SW_SHOWNORMAL, false},    {'|', SW_SHOWNORMAL, true},
        {'-', SW_SHOWMINIMIZED, false}, {'>', SW_SHOWMINIMIZED, true},
        {'+', SW_SHOWMAXIMIZED, false}, {'<', SW_SHOWMAXIMIZED, true},
        {'h', SW_HIDE, false},          {'H', SW_HIDE, true},
        {'x', SW_SHOWNORMAL, false},    {'\0', SW_SHOWNORMAL, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowStateOfCode(c.code), c.state) << c.code;
        EXPECT_EQ(IsAutoRunCode(c.code), c.autoRun) << c.code;
    }
}

namespace {

// Documents answer only to the [extensions] section of the test's own
// win.ini: the machine's associations are kept out by empty XDG directories.
class EntryFromFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
            std::filesystem::create_directory(m_xdg.file(name));
            setenv(name, m_xdg.file(name).c_str(), 1);
        }
        std::filesystem::create_directories(m_files.file("bin"));
        std::filesystem::create_directories(m_files.file("docs"));
        m_editor = m_files.file("bin/editor");
        MakeProgram(m_editor);
        // The ^ stands for the document's path without its extension, so "^.txt" yields the full
        // path of the document again.
        m_windows.write("win.ini", "[extensions]\r\ntxt=" + m_editor + " ^.txt\r\n");
    }

    void MakeProgram(const std::string& path)
    {
        // The stream is a temporary that closes at the end of this statement, so the script is
        // written out before chmod makes it executable.
        std::ofstream(path) << "#!/bin/sh\n";
        chmod(path.c_str(), 0755);
    }

    // A real document in docs/ (the lookup needs the file to exist).
    std::string Document(const std::string& name)
    {
        m_files.write("docs/" + name, "text\n");
        return m_files.file("docs/" + name);
    }

    AppEntry Entry(const std::string& program)
    {
        AppEntry entry;
        // The filler shows that EntryFromFile sets the fields itself and does not count on a
        // zeroed entry. It has to come before the copy, which it would otherwise overwrite.
        std::memset(&entry, 0x5a, sizeof entry);
        // Program is input and output at once: the path goes in here and may be replaced by the
        // associated program. The copy stops at EntryTextSize - 1 characters and adds a NUL.
        lstrcpynA(entry.Program, program.c_str(), EntryTextSize);
        EXPECT_TRUE(EntryFromFile(&entry));
        return entry;
    }

    TempWindowsDir m_windows;
    TempDir m_xdg;
    TempDir m_files;
    std::string m_editor;
};

} // namespace

TEST_F(EntryFromFileTest, ProgramByItsExtension)
{
    // The test creates no file at this path; the extension alone makes it a program.
    AppEntry entry = Entry("/apps/notepad.exe");
    EXPECT_STREQ(entry.Title, "Notepad");
    EXPECT_STREQ(entry.Program, "/apps/notepad.exe");
    EXPECT_STREQ(entry.Arguments, "");
    EXPECT_STREQ(entry.StartupDir, "/apps");
    EXPECT_STREQ(entry.IconFile, "");
    EXPECT_EQ(entry.ShowCode, '0');
    EXPECT_EQ(entry.IconNumber, 0);
    EXPECT_EQ(entry.Child, 0u);
    EXPECT_EQ(entry.Immoveable, 0);

    // The title drops the extension and gets a capital first letter, with the rest unchanged:
    // "tool.Com" gives "Tool" and "SETUP.EXE" stays "SETUP". A file in the root keeps "/" as its
    // directory, and a bare name has none.
    struct Case {
        const char* program;
        const char* title;
        const char* directory;
    } cases[] = {
        {"/apps/SETUP.EXE", "SETUP", "/apps"},
        {"/x.bat", "X", "/"},
        {"/opt/old/tool.Com", "Tool", "/opt/old"},
        {"/opt/old/shortcut.pif", "Shortcut", "/opt/old"},
        {"setup.exe", "Setup", ""},
    };
    for (const Case& c : cases) {
        entry = Entry(c.program);
        EXPECT_STREQ(entry.Title, c.title) << c.program;
        EXPECT_STREQ(entry.Program, c.program) << c.program;
        EXPECT_STREQ(entry.Arguments, "") << c.program;
        EXPECT_STREQ(entry.StartupDir, c.directory) << c.program;
    }
}

TEST_F(EntryFromFileTest, ExecutableFileIsItsOwnProgram)
{
    // There is no extension to go by, so the execute permission decides.
    std::string tool = m_files.file("docs/tool");
    MakeProgram(tool);
    AppEntry entry = Entry(tool);
    EXPECT_STREQ(entry.Title, "Tool");
    EXPECT_EQ(entry.Program, tool);
    EXPECT_STREQ(entry.Arguments, "");
    EXPECT_EQ(entry.StartupDir, m_files.file("docs"));
}

TEST_F(EntryFromFileTest, DocumentOpensWithItsProgram)
{
    std::string letter = Document("letter.txt");
    AppEntry entry = Entry(letter);
    EXPECT_STREQ(entry.Title, "Letter");
    EXPECT_EQ(entry.Arguments, letter);
    EXPECT_EQ(entry.Program, m_editor);
    // The start directory follows the program in bin, not the document in docs.
    EXPECT_EQ(entry.StartupDir, m_files.file("bin"));

    // A path with blanks stays one argument on the command line.
    std::string spaced = Document("my letter.txt");
    entry = Entry(spaced);
    EXPECT_STREQ(entry.Title, "My letter");
    EXPECT_EQ(entry.Arguments, '"' + spaced + '"');
    EXPECT_EQ(entry.Program, m_editor);
}

TEST_F(EntryFromFileTest, DocumentWithoutProgramIsItsOwnProgram)
{
    // Only the last extension is dropped, so "archive.tar.gz" becomes "Archive.tar". A leading dot
    // belongs to the name, which keeps ".profile" whole.
    struct Case {
        const char* name;
        const char* title;
    } cases[] = {
        {"readme", "Readme"},
        {"archive.tar.gz", "Archive.tar"},
        {".profile", ".profile"},
        {".config.bak", ".config"},
    };
    for (const Case& c : cases) {
        std::string path = Document(c.name);
        AppEntry entry = Entry(path);
        EXPECT_STREQ(entry.Title, c.title) << c.name;
        EXPECT_EQ(entry.Program, path) << c.name;
        EXPECT_STREQ(entry.Arguments, "") << c.name;
        EXPECT_EQ(entry.StartupDir, m_files.file("docs")) << c.name;
    }
}

TEST_F(EntryFromFileTest, ProgramPathTooLongForTheEntryIsNotCut)
{
    // An associated program whose path fits the lookup's buffer but not the
    // entry's 255 characters.
    std::string directory = m_files.path();
    // Each round adds 61 characters, and splitting the path keeps every name well under the usual
    // limit of 255 bytes. From a base of 30 it grows to 91, 152 and 213, and the file name then
    // takes 258 - 213 - 1 = 44.
    while (directory.size() + 61 < 240)
        directory += "/" + std::string(60, 'd');
    std::filesystem::create_directories(directory);
    std::string program = directory + "/" + std::string(258 - directory.size() - 1, 'p');
    // Guards the premise of the test, which a very long temporary path could upset.
    ASSERT_EQ(program.size(), 258u);
    MakeProgram(program);
    m_windows.write("win.ini", "[extensions]\r\ntxt=" + program + " ^.txt\r\n");

    std::string letter = Document("letter.txt");
    AppEntry entry = Entry(letter);
    // The entry falls back to the document itself, as for one without an association, because a
    // shortened path would name a different file.
    EXPECT_EQ(entry.Program, letter);
    EXPECT_STREQ(entry.Arguments, "");
    EXPECT_EQ(entry.StartupDir, m_files.file("docs"));
}
