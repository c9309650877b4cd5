/*
 * Starts real programs through CreateProcessA and checks what they received and how their end is
 * seen. Most tests run the echo_state helper, which writes its directory, arguments, environment,
 * descriptors and signal state to a file as lines of a key and a value. The usual path is start,
 * then finish, which waits and closes both handles, then report on that file; reading before the
 * wait could find it incomplete. Some tests change the directory, environment or signal state of
 * the test process itself, which later starts in the same process would inherit.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// The handles in info mean something only when ok is true; the caller then has to close both,
// through finish or by hand.
struct Started {
    BOOL ok;
    DWORD error;
    PROCESS_INFORMATION info;
};

Started start(const std::string& command, const char* directory = nullptr,
              const char* environment = nullptr, LPCSTR application = nullptr)
{
    // CreateProcessA takes a writable command line, so it gets a copy of its own with a closing
    // zero.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info {};
    // Clears what an earlier call left, so that the error returned belongs to this start.
    SetLastError(0);
    BOOL ok = CreateProcessA(application, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                             const_cast<char*>(environment), directory, &startup, &info);
    return { ok, GetLastError(), info };
}

// Waits for the program's end and gives its exit code.
DWORD finish(const PROCESS_INFORMATION& info)
{
    // The limit of 30 seconds turns a hanging child into a failure instead of a hanging test run.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 30000), DWORD(WAIT_OBJECT_0));
    DWORD code = 12345;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_TRUE(CloseHandle(info.hThread));
    return code;
}

std::string echo_state()
{
    return helper_program("echo_state");
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The values of the report's lines that start with the key.
std::vector<std::string> report(const std::string& file, const std::string& key)
{
    // A file that cannot be opened gives an empty list, just like a report without the key. A test
    // that expects no lines must first prove that the report exists.
    std::ifstream in(file);
    std::vector<std::string> values;
    std::string line;
    while (std::getline(in, line)) {
        // Matches at the start of the line only. For the key "arg", the line "arg two words" gives
        // "two words", and an empty argument gives an empty value.
        if (line.rfind(key + " ", 0) == 0)
            values.push_back(line.substr(key.size() + 1));
    }
    return values;
}

std::string real(const std::string& path)
{
    // Resolves symbolic links, since the child reports its directory in resolved form. The path
    // must exist, or canonical throws.
    return std::filesystem::canonical(path).string();
}

bool process_exists(pid_t pid)
{
    // Signal 0 only asks whether the process is there, and an error other than ESRCH still means
    // yes. A zombie counts as existing, so a false answer also proves that it was reaped.
    return kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

TEST(Process, StartsInTheDirectoryWithTheArguments)
{
    TempDir dir;
    Started s = start(quoted(echo_state()) + " out.txt \"two words\" plain", dir.path().c_str());
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(finish(s.info), 0u);
    std::string out = dir.file("out.txt");
    EXPECT_EQ(report(out, "cwd"), std::vector<std::string> { real(dir.path()) });
    EXPECT_EQ(report(out, "arg"),
              (std::vector<std::string> { echo_state(), "out.txt", "two words", "plain" }));
}

TEST(Process, CommandLineSplitting)
{
    struct Case {
        const char* arguments;
        std::vector<std::string> expected;
    } cases[] = {
        { "a  b\tc", { "a", "b", "c" } },
        { "\"x y\"z", { "x yz" } },
        { "\"\" end", { "", "end" } },
        { "a\\\"b", { "a\"b" } },
        { "a\\\\b", { "a\\\\b" } },
        { "\"a\\\\\" b", { "a\\", "b" } },
        { "a\\\\\\\"b", { "a\\\"b" } },
        { "\"open", { "open" } },
        { "trailing   ", { "trailing" } },
    };
    TempDir dir;
    std::string out = dir.file("out.txt");
    // The report's path travels in the environment, which leaves the arguments to the case. This
    // zero ends the entry and the one from c_str() ends the block.
    std::string environment = "ECHO_STATE_FILE=" + out;
    environment.push_back('\0');
    for (const Case& c : cases) {
        // The leading blanks must be skipped and must not become an empty program name.
        Started s = start("   " + quoted(echo_state()) + " " + c.arguments, nullptr, environment.c_str());
        ASSERT_TRUE(s.ok) << c.arguments;
        finish(s.info);
        std::vector<std::string> expected = c.expected;
        expected.insert(expected.begin(), echo_state());
        EXPECT_EQ(report(out, "arg"), expected) << c.arguments;
    }
}

TEST(Process, RelativeProgramPathIsFoundFromOurDirectory)
{
    // "bin/copy" started in "bin", as a launcher derives the directory from
    // the program's path: the program is ours/bin/copy, not bin/bin/copy.
    TempDir dir;
    std::filesystem::create_directory(dir.file("bin"));
    std::filesystem::copy_file(echo_state(), dir.file("bin/copy"));
    // The relative program path is resolved from here, while out.txt is resolved from the child's
    // directory.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    Started s = start("bin/copy out.txt", "bin");
    ASSERT_TRUE(s.ok) << s.error;
    finish(s.info);
    EXPECT_EQ(report(dir.file("bin/out.txt"), "arg"), (std::vector<std::string> { "bin/copy", "out.txt" }));

    // The same must hold when the child's directory is given as a full path.
    Started elsewhere = start("bin/copy out.txt", dir.file("bin").c_str());
    ASSERT_TRUE(elsewhere.ok) << elsewhere.error;
    finish(elsewhere.info);
}

TEST(Process, ProgramIsFoundOnPath)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("first"));
    // Neither a file without execute permission nor a directory is a program.
    dir.write("first/echo_state", "not a program");
    std::filesystem::create_directory(dir.file("first/echo_state_dir"));
    std::string helpers = std::filesystem::path(echo_state()).parent_path().string();
    // The search has to pass over the file in "first" that cannot be executed, and the empty entry
    // between the colons, before it reaches the helper.
    ASSERT_TRUE(SetEnvironmentVariableA("PATH", (dir.file("first") + "::" + helpers).c_str()));

    Started s = start("echo_state out.txt", dir.path().c_str());
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(finish(s.info), 0u);
    EXPECT_EQ(report(dir.file("out.txt"), "arg"), (std::vector<std::string> { "echo_state", "out.txt" }));

    Started missing = start("no_such_program_anywhere x", dir.path().c_str());
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, DWORD(ERROR_FILE_NOT_FOUND));
    // The name exists in the child's directory and on PATH, but as a directory, so the result is
    // still not found.
    Started directory = start("echo_state_dir", dir.file("first").c_str());
    EXPECT_FALSE(directory.ok);
    EXPECT_EQ(directory.error, DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(Process, FailuresGiveThePlatformsCodes)
{
    TempDir dir;
    dir.write("plain.txt", "hello");
    dir.write("text_marked_executable", "just words, no program\n");
    chmod(dir.file("text_marked_executable").c_str(), 0755);
    dir.write("script_without_interpreter", "#!/no/such/interpreter\n");
    chmod(dir.file("script_without_interpreter").c_str(), 0755);
    std::filesystem::create_directory(dir.file("folder"));

    // A missing last name is ERROR_FILE_NOT_FOUND, while a missing folder on the way, or as the
    // start directory, is ERROR_PATH_NOT_FOUND. Something that exists but cannot run is
    // ERROR_BAD_FORMAT. That includes the script whose interpreter is missing, although the
    // system's own error for it reads like a missing file.
    struct Case {
        std::string command;
        std::string directory;
        DWORD error;
    } cases[] = {
        { dir.file("missing"), "", ERROR_FILE_NOT_FOUND },
        { dir.file("no_folder/missing"), "", ERROR_PATH_NOT_FOUND },
        { dir.file("plain.txt/below"), "", ERROR_PATH_NOT_FOUND },
        { quoted(echo_state()), dir.file("no_folder"), ERROR_PATH_NOT_FOUND },
        { "./missing arg", dir.path(), ERROR_FILE_NOT_FOUND },
        { dir.file("plain.txt"), "", ERROR_BAD_FORMAT },
        { dir.file("folder"), "", ERROR_BAD_FORMAT },
        { dir.file("text_marked_executable"), "", ERROR_BAD_FORMAT },
        { dir.file("script_without_interpreter"), "", ERROR_BAD_FORMAT },
        { "", "", ERROR_INVALID_PARAMETER },
        { "   \t ", "", ERROR_INVALID_PARAMETER },
    };
    for (const Case& c : cases) {
        Started s = start(c.command, c.directory.empty() ? nullptr : c.directory.c_str());
        EXPECT_FALSE(s.ok) << c.command;
        EXPECT_EQ(s.error, c.error) << c.command << " in " << c.directory;
    }
}

TEST(Process, ChildInheritsNoDescriptorsAndNoSignalState)
{
    TempDir dir;
    dir.write("held.txt", "x");
    // Opened without close-on-exec, as is the pipe, so these would reach the child unless the
    // start itself keeps them back.
    int held = open(dir.file("held.txt").c_str(), O_RDONLY);
    int ends[2];
    ASSERT_GE(held, 0);
    ASSERT_EQ(pipe(ends), 0);
    sigset_t blocked, previous;
    // Blocked and ignored signals both survive an exec, so the start has to reset them for the
    // child.
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    struct sigaction ignore {}, old_action {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGUSR2, &ignore, &old_action);

    Started s = start(quoted(echo_state()) + " out.txt", dir.path().c_str());

    // Restored before the first assertion that could leave the test.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    sigaction(SIGUSR2, &old_action, nullptr);
    ASSERT_TRUE(s.ok) << s.error;
    finish(s.info);
    std::string out = dir.file("out.txt");
    // Proves that a report was written; without it the empty "fd" list below would prove nothing.
    ASSERT_FALSE(report(out, "cwd").empty());
    EXPECT_EQ(report(out, "fd"), std::vector<std::string> {});
    // One bit for each signal. Where SIGUSR1 is number 10, an inherited block would read
    // 0000000000000200.
    EXPECT_EQ(report(out, "blocked"), std::vector<std::string> { "0000000000000000" });
    EXPECT_EQ(report(out, "ignored"), std::vector<std::string> { "0000000000000000" });
    close(held);
    close(ends[0]);
    close(ends[1]);
}

TEST(Process, EnvironmentIsOursOrTheGivenBlock)
{
    TempDir dir;
    ASSERT_TRUE(SetEnvironmentVariableA("ECHO_FROM_PARENT", "inherited value"));
    Started inherited = start(quoted(echo_state()) + " out.txt", dir.path().c_str());
    ASSERT_TRUE(inherited.ok);
    finish(inherited.info);
    EXPECT_EQ(report(dir.file("out.txt"), "env"), std::vector<std::string> { "ECHO_FROM_PARENT=inherited value" });

    // The literal's own closing zero follows the last written one and ends the block. OTHER is not
    // among the expected lines because the helper does not report it.
    const char block[] = "ECHO_A=1\0ECHO_B=two words\0OTHER=x\0";
    Started given = start(quoted(echo_state()) + " given.txt", dir.path().c_str(), block);
    ASSERT_TRUE(given.ok);
    finish(given.info);
    // ECHO_FROM_PARENT is absent: a given block replaces our environment and is not added to it.
    EXPECT_EQ(report(dir.file("given.txt"), "env"),
              (std::vector<std::string> { "ECHO_A=1", "ECHO_B=two words" }));
}

TEST(Process, ExitCodeAndWaiting)
{
    TempDir dir;
    std::string environment = "ECHO_STATE_EXIT=5";
    environment.push_back('\0');
    Started s = start(quoted(echo_state()) + " " + dir.file("out.txt"), nullptr, environment.c_str());
    ASSERT_TRUE(s.ok);
    // The thread handle waits and reports like the process handle.
    EXPECT_EQ(WaitForSingleObject(s.info.hThread, 30000), DWORD(WAIT_OBJECT_0));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(s.info.hThread, &code));
    EXPECT_EQ(code, 5u);
    // The two handles are not interchangeable here: a thread handle is refused. finish comes last
    // because it closes both.
    EXPECT_FALSE(GetExitCodeProcess(s.info.hThread, &code));
    EXPECT_EQ(finish(s.info), 5u);
}

TEST(Process, RunningProgramAndSignalEnd)
{
    Started s = start("sleep 30");
    ASSERT_TRUE(s.ok) << s.error;
    pid_t pid = pid_t(s.info.dwProcessId);
    EXPECT_TRUE(process_exists(pid));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(s.info.hProcess, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(s.info.hProcess, 20), DWORD(WAIT_TIMEOUT));
    kill(pid, SIGTERM);
    // Death by a signal is reported as 128 plus its number, so SIGTERM, 15, gives 143.
    EXPECT_EQ(finish(s.info), DWORD(128 + SIGTERM));
    // Reaped: no zombie is left.
    EXPECT_FALSE(process_exists(pid));
}

TEST(Process, ProgramsNobodyWaitsForAreReaped)
{
    TempDir dir;
    std::vector<pid_t> pids;
    for (int i = 0; i < 5; ++i) {
        Started s = start(quoted(echo_state()) + " " + dir.file("out" + std::to_string(i)));
        ASSERT_TRUE(s.ok);
        pids.push_back(pid_t(s.info.dwProcessId));
        // With both handles closed nothing is left to wait on, so the platform must reap the child
        // unasked.
        CloseHandle(s.info.hProcess);
        CloseHandle(s.info.hThread);
    }
    for (pid_t pid : pids) {
        // Polls for up to 3000 times 10 ms, about 30 seconds, and stops as soon as the process is
        // gone.
        for (int tries = 0; tries < 3000 && process_exists(pid); ++tries)
            Sleep(10);
        EXPECT_FALSE(process_exists(pid)) << pid;
    }
}

TEST(Process, ApplicationNameIsTheProgramFile)
{
    TempDir dir;
    // With an application name given, the first word of the command line does not choose the
    // program; it only becomes the child's argument zero.
    Started s = start("anything " + dir.file("out.txt"), nullptr, nullptr, echo_state().c_str());
    ASSERT_TRUE(s.ok) << s.error;
    finish(s.info);
    EXPECT_EQ(report(dir.file("out.txt"), "arg"), (std::vector<std::string> { "anything", dir.file("out.txt") }));
}
