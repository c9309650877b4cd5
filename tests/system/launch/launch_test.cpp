// Starting programs on launch threads: the directory each one starts in,
// the box that reports a failure, the refusal of an over-long command line,
// and launches that do not wait for one another.
#include "launch_fixture.h"

#include "launch/launch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

using Values = std::vector<std::string>;

std::string in_quotes(const std::string& text)
{
    return "\"" + text + "\"";
}

// PATH names only the test's bin folder, so the bare name can be found there and yet starts in the
// Windows directory: the default directory comes from the command line's text, not from where the
// program was found.
TEST_F(LaunchTest, StartsInTheProgramsDirectoryTheWindowsDirectoryOrTheGivenOne)
{
    std::string echo = install_echo("bin/echo_state");
    std::string blanks = install_echo("with blank/echo state");
    std::filesystem::create_directory(m_dir.file("elsewhere"));
    // A bare name is found on PATH, like any other program.
    ASSERT_TRUE(SetEnvironmentVariableA("PATH", m_dir.file("bin").c_str()));
    std::string report = m_dir.file("report.txt");

    struct Case {
        const char* name;
        std::string command;
        std::string directory;
        std::string cwd;
        Values arguments;
    } cases[] = {
        { "program with a directory", echo + " " + report + " -a", "", m_dir.file("bin"), { echo, report, "-a" } },
        { "bare name", "echo_state " + report, "", m_windows_dir.path(), { "echo_state", report } },
        { "quoted path with blanks", in_quotes(blanks) + " " + report + " two", "", m_dir.file("with blank"),
          { blanks, report, "two" } },
        { "given directory", echo + " " + report, m_dir.file("elsewhere"), m_dir.file("elsewhere"), { echo, report } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the report of the previous case would satisfy the wait at once.
        std::filesystem::remove(report);
        // An empty directory in the table stands for null, which asks for the default directory.
        LaunchProgram(c.command.c_str(), c.directory.empty() ? nullptr : c.directory.c_str(), '0');
        EXPECT_EQ(wait_for_report(report, "cwd"), Values { real(c.cwd) });
        EXPECT_EQ(wait_for_report(report, "arg"), c.arguments);
        // The program has reported by now, so a box here would mean that a successful start was
        // also announced as a failure.
        EXPECT_EQ(FindWindowA("#32770", "Quorvel"), nullptr);
    }
}

TEST_F(LaunchTest, TextsAreCopiedBeforeLaunchProgramReturns)
{
    std::string echo = install_echo("bin/echo_state");
    std::filesystem::create_directory(m_dir.file("given"));
    std::string report = m_dir.file("report.txt");
    char line[256];
    char directory[256];
    std::snprintf(line, sizeof line, "%s %s", echo.c_str(), report.c_str());
    std::snprintf(directory, sizeof directory, "%s", m_dir.file("given").c_str());
    LaunchProgram(line, directory, '0');
    // Both buffers are overwritten at once, while the launch may still be under way. If its thread
    // read the caller's memory, the command or the directory would be wrong and the report would
    // not match.
    std::memset(line, 'x', sizeof line - 1);
    std::memset(directory, 'y', sizeof directory - 1);
    EXPECT_EQ(wait_for_report(report, "cwd"), Values { real(m_dir.file("given")) });
    EXPECT_EQ(wait_for_report(report, "arg"), (Values { echo, report }));
}

TEST_F(LaunchTest, FailureBoxHasNoOwnerTheExclamationIconAndOnlyOk)
{
    // A visible window with the focus is the likeliest one for a box to take as its owner. A
    // message box disables its owner while it is open, so the window must also stay enabled.
    HWND window = CreateWindowExA(0, "Static", "Desktop stand-in", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetFocus(window);
    std::string missing = m_dir.file("missing");
    LaunchProgram(missing.c_str(), nullptr, '0');
    HWND box = wait_for_box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
    EXPECT_TRUE(IsWindowEnabled(window));

    int buttons = 0;
    HICON icon = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] {};
        GetClassNameA(child, name, sizeof name);
        // The class is checked before the style, because the low style bits mean something else
        // for a button than for a Static.
        if (std::string(name) == "Button")
            ++buttons;
        else if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    }
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(icon, LoadIconA(nullptr, IDI_EXCLAMATION));
    EXPECT_EQ(box_text(box), "File " + missing + " not found");
    // The box belongs to the launch's own thread and would outlive the test body, so it is closed
    // here.
    close_box(box);
    DestroyWindow(window);
}

TEST_F(LaunchTest, EachFailureHasItsText)
{
    m_dir.write("plain.txt", "not a program");
    // The link points to itself, so resolving it never reaches a file.
    ASSERT_EQ(symlink("loop", m_dir.file("loop").c_str()), 0);
    std::string echo = install_echo("bin/echo_state");

    // The texts name the command line and not the cause: a missing start-up directory is reported
    // as "Path <program> not found", although the program exists. Codes without their own wording
    // appear in hexadecimal, so 7B is 123 and 57 is 87. The blank line is repeated as given, hence
    // four blanks before the comma: one from the text and three from the command.
    struct Case {
        const char* name;
        std::string command;
        std::string directory;
        std::string text;
    } cases[] = {
        { "missing program", m_dir.file("missing") + " -x", "", "File " + m_dir.file("missing") + " -x not found" },
        { "missing folder", m_dir.file("gone/missing"), "", "Path " + m_dir.file("gone/missing") + " not found" },
        { "missing start-up directory", echo, m_dir.file("gone"), "Path " + echo + " not found" },
        { "not a program", m_dir.file("plain.txt"), "", m_dir.file("plain.txt") + " is a bad .EXE file" },
        // The platform's other codes: an endless link, an empty command line.
        { "link loop", m_dir.file("loop"), "", "Cannot run " + m_dir.file("loop") + ", the error was 7B" },
        { "blank command line", "   ", "", "Cannot run    , the error was 57" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchProgram(c.command.c_str(), c.directory.empty() ? nullptr : c.directory.c_str(), '0');
        HWND box = wait_for_box();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box_text(box), c.text);
        // The next case looks for a box by the same class and title, so this one has to be gone
        // first.
        close_box(box);
    }
}

TEST_F(LaunchTest, CommandLineOfMoreThan255CharactersIsRefusedWhole)
{
    std::string echo = install_echo("bin/echo_state");
    std::string report = m_dir.file("report.txt");
    std::string line = echo + " " + report + " ";
    // Guards the subtraction below, which is unsigned and would wrap to a huge count if a long
    // test folder had already used up the 255 characters.
    ASSERT_LT(line.size(), 255u);
    line.append(255 - line.size(), 'a');

    // 255 characters start.
    LaunchProgram(line.c_str(), nullptr, '0');
    Values arguments = wait_for_report(report, "arg");
    ASSERT_EQ(arguments.size(), 3u);
    // The filler is what the program, the report path and two blanks leave of 255. With 40
    // characters for each path that is 173, and getting all of them back shows that nothing was
    // cut.
    EXPECT_EQ(arguments[2], std::string(255 - echo.size() - report.size() - 2, 'a'));
    // From here on a report can only come from a launch that should have been refused.
    std::filesystem::remove(report);

    // Now 256 characters, one past the limit.
    line += "b";
    LaunchProgram(line.c_str(), nullptr, '0');
    HWND box = wait_for_box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box_text(box), "Cannot run " + line + ": a command line may hold at most 255 characters");
    close_box(box);

    // 301 characters. The command line is short this time, so the directory alone causes the
    // refusal, and the box has to name both.
    std::string directory = "/" + std::string(300, 'd');
    std::string short_line = echo + " " + report;
    LaunchProgram(short_line.c_str(), directory.c_str(), '0');
    box = wait_for_box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box_text(box), "Cannot run " + short_line + ": the start-up directory " + directory
                                 + " is longer than 255 characters");
    close_box(box);

    // Neither refused line was started, not even cut short: a started one
    // would have written its report long before its box was closed.
    Sleep(200);
    EXPECT_FALSE(std::filesystem::exists(report));
}

TEST_F(LaunchTest, LaunchesDoNotWaitForOneAnother)
{
    std::string echo = install_echo("bin/echo_state");
    // A failure box stays open on its own thread meanwhile.
    LaunchProgram(m_dir.file("missing").c_str(), nullptr, '0');
    // The box must be up before the other launches begin, or the test would not show that they get
    // past a launch that is still waiting for its user.
    HWND box = wait_for_box();
    ASSERT_NE(box, nullptr);

    // Each launch writes a report of its own, since both may run at the same time.
    std::string first = echo + " " + m_dir.file("first.txt");
    std::string second = echo + " " + m_dir.file("second.txt");
    LaunchProgram(first.c_str(), nullptr, '+');
    LaunchProgram(second.c_str(), nullptr, 'h');
    EXPECT_EQ(wait_for_report(m_dir.file("first.txt"), "cwd"), Values { real(m_dir.file("bin")) });
    EXPECT_EQ(wait_for_report(m_dir.file("second.txt"), "cwd"), Values { real(m_dir.file("bin")) });
    // Still open after both reports arrived, so neither launch waited for the first one to end.
    EXPECT_TRUE(IsWindowVisible(box));
    close_box(box);
}

TEST_F(LaunchTest, NullCommandLineDoesNothing)
{
    LaunchProgram(nullptr, m_dir.path().c_str(), '0');
    // There is no event to wait for when nothing should happen, so a fixed pause gives a wrongly
    // started launch time to fail, and the messages are run before the box is looked for.
    Sleep(100);
    QuorTestRunUntilIdle();
    EXPECT_EQ(FindWindowA("#32770", "Quorvel"), nullptr);
}

} // namespace
