// The texts a launch is made of: the command line built from a program and
// its arguments (read back by CreateProcessA as they were meant), the
// directory taken from a command line, and the failure texts.
#include "launch_fixture.h"

#include "launch/launch.h"
#include "launch/launch_failure.h"
#include "launch/startup_dir.h"

#include <cstring>
#include <filesystem>

namespace {

using Values = std::vector<std::string>;

// The buffer is filled with '#' first, so a missing terminator or a gap in the written line shows
// up in the comparison instead of passing by luck on zeroed memory.
std::string make(const char* program, const char* arguments, bool is_path)
{
    char line[CommandLineBufferSize];
    std::memset(line, '#', sizeof line);
    MakeCommandLine(line, program, arguments, is_path);
    return line;
}

// A program with a blank or tab is quoted in either mode, while arguments are quoted only when
// is_path is set and they hold a blank. Inside quotes, a backslash is doubled only before a quote
// or at the end: the path /tmp/a\"b gets three backslashes before its quote, two for the backslash
// and one for the quote itself, but back\slash without blanks stays as it is.
TEST(MakeCommandLine, QuotesPathsWithBlanksAndKeepsArgumentsAsGiven)
{
    struct Case {
        const char* program;
        const char* arguments;
        bool is_path;
        const char* line;
    } cases[] = {
        { "/usr/bin/prog", "", false, "/usr/bin/prog" },
        { "/usr/bin/prog", nullptr, true, "/usr/bin/prog" },
        { "/usr/bin/prog", "-a b", false, "/usr/bin/prog -a b" },
        { "/opt/my app/prog", "-a", false, "\"/opt/my app/prog\" -a" },
        { "/opt/my\tapp/prog", "", false, "\"/opt/my\tapp/prog\"" },
        { "/usr/bin/prog", "/home/u/plain.txt", true, "/usr/bin/prog /home/u/plain.txt" },
        { "/usr/bin/prog", "/home/u/back\\slash", true, "/usr/bin/prog /home/u/back\\slash" },
        { "/usr/bin/prog", "/home/u/My File.txt", true, "/usr/bin/prog \"/home/u/My File.txt\"" },
        { "/usr/bin/prog", "/tmp/say \"hi\".txt", true, "/usr/bin/prog \"/tmp/say \\\"hi\\\".txt\"" },
        { "/usr/bin/prog", "/tmp/ends with\\", true, "/usr/bin/prog \"/tmp/ends with\\\\\"" },
        { "/usr/bin/prog", "/tmp/a\\\"b", true, "/usr/bin/prog \"/tmp/a\\\\\\\"b\"" },
        // Arguments that are not one path are the user's to quote.
        { "/usr/bin/prog", "\"my file\" -x", false, "/usr/bin/prog \"my file\" -x" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(make(c.program, c.arguments, c.is_path), c.line) << c.program << " | " << (c.arguments ? c.arguments : "null");
}

TEST(MakeCommandLine, LongestFieldsFitAndNothingLongerOverflows)
{
    // Both programs are 255 characters long. In the worst case the quoted program takes 257, the
    // blank 1, and 255 escaped quotes in their own quotes 512, which makes 770 characters, so the
    // buffer needs at least 771 bytes for the first check to hold.
    std::string program = "/" + std::string(254, 'p');
    std::string blank_program = "/" + std::string(253, 'p') + " ";
    std::string quotes(255, '"');
    std::string expected = "\"" + blank_program + "\" \"";
    for (int i = 0; i < 255; ++i)
        expected += "\\\"";
    expected += "\"";
    EXPECT_EQ(make(blank_program.c_str(), quotes.c_str(), true), expected);

    // Beyond the fields' sizes the line stops at the buffer's end.
    std::string huge(4000, 'x');
    std::string line = make(program.c_str(), huge.c_str(), false);
    // The last byte is kept for the terminator, so the cut line is one character shorter than the
    // buffer.
    EXPECT_EQ(line.size(), size_t(CommandLineBufferSize - 1));
    EXPECT_EQ(line.substr(0, program.size() + 2), program + " x");
}

// A suite of its own, since googletest does not let TEST and TEST_F share a suite name, and these
// cases need the folder and helper of LaunchTest.
class MakeCommandLineRoundTrip : public LaunchTest {};

// What CreateProcessA hands the program is the program and the one path.
TEST_F(MakeCommandLineRoundTrip, PathComesBackAsOneArgument)
{
    std::string program = install_echo("with blank/echo state");
    // The child inherits this environment, as CreateProcessA gets no block of its own. The helper
    // thus learns its report file without an extra argument, and the path stays the only one.
    ASSERT_TRUE(SetEnvironmentVariableA("ECHO_STATE_FILE", m_dir.file("report.txt").c_str()));
    for (const char* path : { "/home/u/My File.txt", "/tmp/say \"hi\".txt", "/tmp/ends with\\", "/tmp/a\\\"b c",
                              "/tmp/two\\\\\" q", "/tmp/tab\there", "/tmp/plain\\name" }) {
        SCOPED_TRACE(path);
        // wait_for_report accepts a finished report at once, so the one from the previous path has
        // to go first.
        std::filesystem::remove(m_dir.file("report.txt"));
        char line[CommandLineBufferSize];
        MakeCommandLine(line, program.c_str(), path, true);
        STARTUPINFOA startup {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process {};
        // Without an application name, the program itself is parsed from the line. Its folder and
        // name both hold blanks, so the start already fails if the program is quoted wrongly.
        ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            << GetLastError();
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), DWORD(WAIT_OBJECT_0));
        // The caller owns both handles and must close them, even after the process has ended.
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        // The report lists the program as its first argument, so an exact match of two values also
        // rules out a path split at a blank.
        EXPECT_EQ(wait_for_report(m_dir.file("report.txt"), "arg"), (Values { program, path }));
    }
}

// Holds a private Windows directory for the whole test, which gives the fallback a known path to
// compare with.
class ProgramDirectoryTest : public ::testing::Test {
protected:
    TempWindowsDir m_windows_dir;
};

// Quotes are dropped but keep the blanks between them in the word, even in its middle: /opt/my"
// "app/prog is one word and gives /opt/my app. The slash itself is cut off except at the root,
// where /prog gives "/". A slash in a later argument does not count, so "prog /tmp/file" falls
// back to the Windows directory.
TEST_F(ProgramDirectoryTest, FirstWordUpToItsLastSlashElseTheWindowsDirectory)
{
    const std::string windows = m_windows_dir.path();
    struct Case {
        const char* line;
        std::string directory;
    } cases[] = {
        { "/usr/bin/prog -a /etc/x", "/usr/bin" },
        { "/prog arg", "/" },
        { "//prog", "/" },
        { "\"/opt/my app/prog\" -x", "/opt/my app" },
        { "/opt/my\" \"app/prog", "/opt/my app" },
        { " \t/usr/bin/prog\t/etc/y", "/usr/bin" },
        { "bin/prog", "bin" },
        { "/usr/bin/", "/usr/bin" },
        // No slash in the program word: looked for on PATH.
        { "prog /tmp/file", windows },
        { "\"prog\"", windows },
        { "", windows },
    };
    for (const Case& c : cases) {
        char directory[256];
        std::memset(directory, '#', sizeof directory);
        ProgramDirectory(c.line, directory, sizeof directory);
        EXPECT_EQ(std::string(directory), c.directory) << c.line;
    }
}

TEST_F(ProgramDirectoryTest, WindowsDirectoryThatDoesNotFitIsNotCut)
{
    char directory[8];
    ProgramDirectory("prog", directory, sizeof directory);
    // Proves that the path really is too long for 8 bytes; otherwise the empty result would say
    // nothing about the size check.
    ASSERT_GT(m_windows_dir.path().size(), sizeof directory);
    EXPECT_STREQ(directory, "");
}

// The general text shows only the low 16 bits in hexadecimal: 0x1007B becomes 7B and 0xABCDEF12
// becomes EF12. Code 0 shares the out of memory text.
TEST(LaunchFailureText, ByErrorCode)
{
    struct Case {
        DWORD error;
        const char* text;
    } cases[] = {
        { 0, "Out of memory launching /bin/x -a" },
        { ERROR_NOT_ENOUGH_MEMORY, "Out of memory launching /bin/x -a" },
        { ERROR_FILE_NOT_FOUND, "File /bin/x -a not found" },
        { ERROR_PATH_NOT_FOUND, "Path /bin/x -a not found" },
        { ERROR_BAD_FORMAT, "/bin/x -a is a bad .EXE file" },
        { ERROR_ACCESS_DENIED, "Cannot run /bin/x -a, the error was 5" },
        { 0x1007B, "Cannot run /bin/x -a, the error was 7B" },
        { 0xABCDEF12, "Cannot run /bin/x -a, the error was EF12" },
    };
    for (const Case& c : cases) {
        char message[LaunchFailureTextSize];
        FormatLaunchFailure(message, c.error, "/bin/x -a");
        EXPECT_STREQ(message, c.text) << c.error;
    }
}

TEST(LaunchFailureText, HoldsTheLongestCommandLineWhole)
{
    // The longest text that fits LaunchTextSize with its terminator. The four codes pick four
    // different wordings, and each must leave room for the whole line.
    std::string line(LaunchTextSize - 1, 'c');
    for (DWORD error : { DWORD(0), DWORD(ERROR_FILE_NOT_FOUND), DWORD(ERROR_BAD_FORMAT), DWORD(0xFFFF) }) {
        char message[LaunchFailureTextSize];
        FormatLaunchFailure(message, error, line.c_str());
        EXPECT_NE(std::string(message).find(line), std::string::npos) << error;
    }
}

} // namespace
