/*
 * Tests reading and writing of .ini files through the profile calls, both with a named file and
 * with win.ini. Most tests put a file in a temporary Windows directory, make calls, then compare
 * results or the whole file byte for byte. Reads go through helpers that also check termination
 * and list layout. Writes that must fail because of limits or permissions run in a forked child,
 * which sends its result back over a pipe.
 */
#include <windows.h>

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;

namespace {

// A bare name, so the calls look for it in the Windows directory, where each test has its own
// copy.
const char* const kFile = "test.ini";

std::string get_string(const char* section, const char* key, const char* fallback = "<default>",
                       const char* file = kFile)
{
    char buffer[256];
    // The fill contains no zero, so strlen can match the count only if the call put its terminator
    // exactly there.
    std::memset(buffer, 'X', sizeof buffer);
    DWORD count = GetPrivateProfileStringA(section, key, fallback, buffer, sizeof buffer, file);
    EXPECT_EQ(count, std::strlen(buffer));
    return std::string(buffer, count);
}

// A double-zero list as the names it holds.
std::vector<std::string> split_list(const char* list, DWORD count)
{
    std::vector<std::string> names;
    // Each step skips a name and its zero. For "One", "two" the count is 8: the offsets are 0 and
    // 4, and the loop ends at 8. names.back() is valid because the step runs after a name was
    // added; a count of 0 skips the loop.
    for (DWORD i = 0; i < count; i += DWORD(names.back().size()) + 1)
        names.emplace_back(list + i);
    EXPECT_EQ(list[count], 0) << "the list ends in an extra zero";
    return names;
}

// Directory order is unspecified, so compare the result directly only where a single file is
// expected, as the callers here do.
std::vector<std::string> files_in(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    return names;
}

// Travels through the pipe as raw bytes, so its members must stay plain values without pointers. A
// result of -1, neither TRUE nor FALSE, means the child could not report.
struct WriteOutcome {
    BOOL result;
    DWORD error;
};

// Runs one write in a child process that first calls prepare(), so that
// limits and dropped privileges do not outlive the test.
WriteOutcome write_in_child(const std::function<void()>& prepare, const char* section,
                            const char* key, const char* value, const char* file)
{
    int channel[2];
    if (pipe(channel) != 0)
        return { -1, 0 };
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        prepare();
        WriteOutcome outcome { WritePrivateProfileStringA(section, key, value, file), 0 };
        // Taken right after the profile call, before the pipe write can change the error.
        outcome.error = GetLastError();
        ssize_t ignored = write(channel[1], &outcome, sizeof outcome);
        (void)ignored;
        // _exit ends the child without running exit handlers or flushing output buffers copied
        // from the parent, and keeps it from going on with the remaining tests.
        _exit(0);
    }
    // The parent must close its own write end before reading. Otherwise, if the child died before
    // reporting, read would wait forever instead of seeing the end of the pipe.
    close(channel[1]);
    WriteOutcome outcome { -1, 0 };
    if (read(channel[0], &outcome, sizeof outcome) != ssize_t(sizeof outcome))
        outcome.result = -1;
    close(channel[0]);
    int status = 0;
    // Reaps the child so that no zombie remains; its exit status is not used.
    waitpid(child, &status, 0);
    return outcome;
}

// Mixes both line endings, repeats a section and a key in other case, and ends without a newline,
// so one file serves the whole table of lookups.
const char kLookupFile[] =
    "stray=before any section\n"
    "[Main]\r\n"
    "Name = Alpha  \r\n"
    "  Width=10\n"
    "name=second\n"
    "noequals line\n"
    "; Comment=ignored\n"
    "Quoted=\"a b\"\n"
    "Empty=\n"
    "Tabbed\t=\tx\t\n"
    "Sum=1=2\n"
    "[ other ]\n"
    "Key=other\n"
    "[MAIN]\n"
    "Extra=hidden by the first Main\n"
    "[Last]\n"
    "Tail=no newline";

} // namespace

TEST(Profile, LookupRules)
{
    TempWindowsDir windows;
    windows.write(kFile, kLookupFile);
    // An expected "<default>" means the key was not found, since get_string passes that as its
    // fallback. It keeps a missing key apart from one whose value is empty.
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        { "main", "NAME", "Alpha" },               // case-blind, trimmed, first key wins
        { "Main", "width", "10" },                 // leading blanks
        { "Main", "Quoted", "\"a b\"" },           // quotes stay
        { "Main", "Empty", "" },                   // present but empty is not the default
        { "Main", "Tabbed", "x" },                 // tabs are blanks
        { "Main", "Sum", "1=2" },                  // the first '=' splits
        { "Other", "key", "other" },               // blanks around the section name
        { " Other\t", " key ", "other" },          // and around the caller's names
        { "Last", "Tail", "no newline" },
        { "Main", "stray", "<default>" },          // lines before the first section
        { "Main", "noequals line", "<default>" },  // lines without '='
        { "Main", "; Comment", "<default>" },      // comments
        { "Main", "Extra", "<default>" },          // only the first [Main] counts
        { "Missing", "Name", "<default>" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(get_string(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST(Profile, DefaultsAndMissingFile)
{
    TempWindowsDir windows;
    // A null default counts as an empty string.
    EXPECT_EQ(get_string("S", "K", nullptr), "");
    EXPECT_EQ(get_string("S", "K", "Helv"), "Helv");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // As documented, trailing blanks of the default are dropped.
    EXPECT_EQ(get_string("S", "K", "a b  \t"), "a b");
    EXPECT_EQ(GetPrivateProfileIntA("S", "K", 13, kFile), 13u);
    EXPECT_FALSE(windows.exists(kFile)) << "reading never creates the file";
}

TEST(Profile, BufferIsCutAndAlwaysTerminated)
{
    TempWindowsDir windows;
    windows.write(kFile, "[S]\nK=abcdef\n");
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    // A size of 4 leaves room for three characters and the zero, so "abcdef" gives "abc" and a
    // result of 3, the length stored rather than the length needed.
    EXPECT_EQ(GetPrivateProfileStringA("S", "K", "", buffer, 4, kFile), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'X') << "nothing is written past the size";

    EXPECT_EQ(GetPrivateProfileStringA("S", "K", "", buffer, 1, kFile), 0u);
    EXPECT_EQ(buffer[0], 0);

    // The buffer is filled again because the call before put a zero in its first byte; a size of 0
    // must leave even that byte alone.
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileStringA("S", "K", "", buffer, 0, kFile), 0u);
    EXPECT_EQ(buffer[0], 'X');

    // The default is cut by the same rule as a value from the file.
    EXPECT_EQ(GetPrivateProfileStringA("S", "Absent", "1234567", buffer, 5, kFile), 4u);
    EXPECT_STREQ(buffer, "1234");
}

TEST(Profile, SectionAndKeyLists)
{
    TempWindowsDir windows;
    // Holds what the lists must leave out: a key before any section, a commented key, a section
    // without a name, and a key and a section repeated in other case.
    windows.write(kFile, "top=1\n[One]\na=1\nB=2\n;c=3\nA=dup\n[]\n=empty key\n[two]\nx=1\n[ONE]\nz=9\n");
    char buffer[64];

    // A null section asks for the section names, and a null key, as below, for the keys of one
    // section. Names keep the spelling of their first appearance.
    DWORD count = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, kFile);
    EXPECT_EQ(split_list(buffer, count), (std::vector<std::string> { "One", "two" }));

    count = GetPrivateProfileStringA("one", nullptr, "unused", buffer, sizeof buffer, kFile);
    EXPECT_EQ(split_list(buffer, count), (std::vector<std::string> { "a", "B" }));

    // A missing section gives an empty list, not the default text.
    count = GetPrivateProfileStringA("Missing", nullptr, "unused", buffer, sizeof buffer, kFile);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(buffer[0], 0);
}

TEST(Profile, CutListsEndInTwoZeros)
{
    TempWindowsDir windows;
    windows.write(kFile, "[Alpha]\n[Beta]\n");
    // "Alpha\0Beta\0\0" needs 12 bytes.
    struct Case {
        DWORD size;
        DWORD result;
        std::string content;
    } cases[] = {
        { 12, 11, std::string("Alpha\0Beta\0\0", 12) },
        { 11, 9, std::string("Alpha\0Bet\0\0", 11) },
        { 7, 5, std::string("Alpha\0\0", 7) },
        { 4, 2, std::string("Al\0\0", 4) },
        { 2, 0, std::string("\0\0", 2) },
        { 1, 0, std::string("\0", 1) },
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buffer, c.size, kFile), c.result)
            << "size " << c.size;
        EXPECT_EQ(std::string(buffer, c.size), c.content) << "size " << c.size;
        // The byte just past the given size must still hold the fill; the buffer is larger than
        // the largest size so that it exists.
        EXPECT_EQ(buffer[c.size], 'X') << "size " << c.size;
    }
}

TEST(Profile, IntReading)
{
    TempWindowsDir windows;
    windows.write(kFile,
                  "[N]\nsuffix=12abc\nnegative=-5\nletters=abc\nblanks= 7 \nplus=+3\nempty=\n"
                  "sign=-\nwraps=4294967297\ninner=1 2\nhex=0x10\n");
    // Reading stops at the first character that is no digit, so "12abc" gives 12 and "0x10" gives
    // 0. Values wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1. A key that is present without
    // a number gives 0, not the default of -1, which is left for the absent key.
    struct Case {
        const char* key;
        UINT expected;
    } cases[] = {
        { "suffix", 12 }, { "negative", UINT(-5) }, { "letters", 0 }, { "blanks", 7 },
        { "plus", 3 },    { "empty", 0 },           { "sign", 0 },    { "wraps", 1 },
        { "inner", 1 },   { "hex", 0 },             { "absent", UINT(-1) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileIntA("n", c.key, -1, kFile), c.expected) << c.key;
}

TEST(Profile, WritesKeepEveryOtherByte)
{
    TempWindowsDir windows;
    windows.write(kFile,
                  "; Quorvel settings, edited by hand\r\n"
                  "\r\n"
                  "[QuorMenu]\r\n"
                  "  LeftClickActivate = 0   \r\n"
                  "; the spacing\r\n"
                  "XSPACE=80\r\n"
                  "\r\n"
                  "\r\n"
                  "[QuorFont]\r\n"
                  "FontFace=Helv\r\n");
    // The match ignores case, yet the file keeps its own spelling, indentation and blanks around
    // '='. The old value goes together with the blanks after it.
    EXPECT_TRUE(WritePrivateProfileStringA("quormenu", "leftclickactivate", "1", kFile));
    // A new key goes after the last line of its section that is not blank, so the empty lines
    // before the next header stay where they were.
    EXPECT_TRUE(WritePrivateProfileStringA("QUORMENU", "YSpace", "64", kFile));
    EXPECT_TRUE(WritePrivateProfileStringA("QuorFont", "FontSize", "-13", kFile));
    // A new section goes at the end after one blank line, and the added lines take the file's
    // "\r\n" ending.
    EXPECT_TRUE(WritePrivateProfileStringA("Restrictions", "DisableReload", "0", kFile));
    EXPECT_EQ(windows.read(kFile),
              "; Quorvel settings, edited by hand\r\n"
              "\r\n"
              "[QuorMenu]\r\n"
              "  LeftClickActivate = 1\r\n"
              "; the spacing\r\n"
              "XSPACE=80\r\n"
              "YSpace=64\r\n"
              "\r\n"
              "\r\n"
              "[QuorFont]\r\n"
              "FontFace=Helv\r\n"
              "FontSize=-13\r\n"
              "\r\n"
              "[Restrictions]\r\n"
              "DisableReload=0\r\n");
    EXPECT_EQ(get_string("QuorMenu", "LeftClickActivate"), "1");
}

TEST(Profile, WritesToUnterminatedAndNewFiles)
{
    TempWindowsDir windows;
    // An unterminated last line is ended before anything is added, so "[S]" cannot run into "K=v".
    // A blank line is put before a new section unless one is already there or the file is empty.
    // With no line ending to follow, "\n" is used.
    struct Case {
        const char* before;
        const char* section;
        const char* after;
    } cases[] = {
        { "", "S", "[S]\nK=v\n" },
        { "[S]", "S", "[S]\nK=v\n" },
        { "[S]\nA=1", "S", "[S]\nA=1\nK=v\n" },
        { "[T]\nA=1", "S", "[T]\nA=1\n\n[S]\nK=v\n" },
        { "[T]\nA=1\n\n", "S", "[T]\nA=1\n\n[S]\nK=v\n" },
        { "[S]\nK=old\n[T]\n", "S", "[S]\nK=v\n[T]\n" },
        { "[S]\nK=v\n", "S", "[S]\nK=v\n" },
    };
    for (const Case& c : cases) {
        windows.write(kFile, c.before);
        EXPECT_TRUE(WritePrivateProfileStringA(c.section, "K", "v", kFile)) << c.before;
        EXPECT_EQ(windows.read(kFile), c.after) << c.before;
    }
}

TEST(Profile, DeletingKeysAndSections)
{
    TempWindowsDir windows;
    // The first [A] holds k twice and a second [a] holds it again, so the two kinds of deletion
    // can be told apart.
    const char* original =
        "[A]\r\nk=1\r\n; note\r\nK = 2\r\nother=3\r\n\r\n[B]\r\nk=4\r\n[a]\r\nk=5\r\n[C]\r\nx=6";
    windows.write(kFile, original);
    // Deleting a key removes its duplicates within the first matching section; removing k=1 alone
    // would make "K = 2" the visible value. The second [a] is left as it is, since lookups do not
    // reach it.
    EXPECT_TRUE(WritePrivateProfileStringA("a", "K", nullptr, kFile));
    EXPECT_EQ(windows.read(kFile),
              "[A]\r\n; note\r\nother=3\r\n\r\n[B]\r\nk=4\r\n[a]\r\nk=5\r\n[C]\r\nx=6");
    EXPECT_EQ(get_string("A", "k"), "<default>") << "no duplicate shows through";

    windows.write(kFile, original);
    // Deleting a section removes each section of that name with its comments and blank lines. If
    // the second [a] stayed, its k=5 would become visible.
    EXPECT_TRUE(WritePrivateProfileStringA("A", nullptr, nullptr, kFile));
    EXPECT_EQ(windows.read(kFile), "[B]\r\nk=4\r\n[C]\r\nx=6");

    // Deleting what is not there changes nothing and creates nothing.
    EXPECT_TRUE(WritePrivateProfileStringA("Z", "k", nullptr, kFile));
    EXPECT_TRUE(WritePrivateProfileStringA("Z", nullptr, nullptr, kFile));
    EXPECT_EQ(windows.read(kFile), "[B]\r\nk=4\r\n[C]\r\nx=6");
    EXPECT_TRUE(WritePrivateProfileStringA("Z", nullptr, nullptr, "absent.ini"));
    EXPECT_FALSE(windows.exists("absent.ini"));
}

TEST(Profile, FlushWritesNothing)
{
    TempWindowsDir windows;
    // With section, key and value all null the call is the Win32 request to flush cached profile
    // data. It succeeds without creating a file.
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, kFile));
    EXPECT_FALSE(windows.exists(kFile));
}

TEST(Profile, RefusesWhatCannotBeStored)
{
    TempWindowsDir windows;
    windows.write(kFile, "[S]\nK=1\n");
    // Each case would read back as something else: a line break starts a new line, '=' in a key
    // moves the split, a leading '[' or ';' turns the key into a header or comment, and ']' closes
    // the section name early.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        { "S", "K", "two\nlines" }, { "S", "K", "cr\r" },  { "S", "a=b", "1" },
        { "S", "[K", "1" },         { "S", ";K", "1" },    { "S]", "K", "1" },
        { "S\n", "K", "1" },
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, kFile)) << c.key;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << c.key;
    }
    EXPECT_EQ(windows.read(kFile), "[S]\nK=1\n");
}

TEST(Profile, FileNamesAndTheWindowsDirectory)
{
    TempWindowsDir windows;
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "in windir", "Quorvel.Ini"));
    EXPECT_TRUE(windows.exists("Quorvel.Ini"));
    EXPECT_FALSE(windows.exists("quorvel.ini")) << "names keep their case";

    // A name with a directory is used as given and does not go to the Windows directory.
    TempDir elsewhere;
    std::string path = elsewhere.file("given.ini");
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "by path", path.c_str()));
    EXPECT_EQ(elsewhere.read("given.ini"), "[S]\nK=by path\n");
    EXPECT_EQ(get_string("S", "K", "", path.c_str()), "by path");

    // The parent of a given path is not created when missing, unlike the Windows directory in the
    // next test.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "v", (elsewhere.path() + "/no/dir.ini").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST(Profile, CreatesAMissingWindowsDirectory)
{
    TempDir base;
    // Both levels are missing, so creating just the last one would not be enough.
    std::string windir = base.file("deep/windir");
    setenv("QUORVEL_WINDIR", windir.c_str(), 1);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "v", kFile));
    // Unset before the check, so that later tests do not inherit the setting.
    unsetenv("QUORVEL_WINDIR");
    EXPECT_EQ(base.read("deep/windir/test.ini"), "[S]\nK=v\n");
}

TEST(Profile, WinIni)
{
    TempWindowsDir windows;
    EXPECT_TRUE(WriteProfileStringA("windows", "load", "xclock"));
    EXPECT_EQ(windows.read("win.ini"), "[windows]\nload=xclock\n");
    char buffer[255];
    EXPECT_EQ(GetProfileStringA("Windows", "LOAD", "", buffer, sizeof buffer), 6u);
    EXPECT_STREQ(buffer, "xclock");
    windows.write("win.ini", "[colors]\nBackground=0 128 128\n[windows]\nrun=7\n");
    EXPECT_EQ(GetProfileIntA("windows", "run", 0), 7u);
    // Passing null for the file reads the same win.ini as the GetProfile calls.
    EXPECT_EQ(GetPrivateProfileIntA("windows", "run", 0, nullptr), 7u) << "no file names win.ini";
}

TEST(Profile, HandEditsCountAtTheNextCall)
{
    TempWindowsDir windows;
    windows.write(kFile, "[S]\nK=1\n");
    EXPECT_EQ(GetPrivateProfileIntA("S", "K", 0, kFile), 1u);
    // Changes the file behind the API's back. A text cached from the read before would still give
    // 1.
    windows.write(kFile, "[S]\nK=2\n");
    EXPECT_EQ(GetPrivateProfileIntA("S", "K", 0, kFile), 2u);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "J", "3", kFile));
    // Appends by hand between two writes. The next write has to start from the file as it is now,
    // or L=4 would be lost.
    windows.write(kFile, windows.read(kFile) + "L=4\n");
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "5", kFile));
    EXPECT_EQ(windows.read(kFile), "[S]\nK=5\nJ=3\nL=4\n");
}

TEST(Profile, AnyBytesAreSafe)
{
    TempWindowsDir windows;
    std::string huge(1 << 20, 'h');
    // The s suffix builds the string with its full length; without it the text would end at the
    // first embedded zero.
    std::string text = "\xff\xfe\0garbage\0\n[S]\nNul=ab\0cd\n"s + "Huge=" + huge + "\n[T]\nK=end";
    windows.write(kFile, text);
    EXPECT_EQ(get_string("S", "Nul"), "ab") << "a NUL byte ends the text a caller sees";
    EXPECT_EQ(get_string("T", "K"), "end");
    char small[8];
    EXPECT_EQ(GetPrivateProfileStringA("S", "Huge", "", small, sizeof small, kFile), 7u);

    EXPECT_TRUE(WritePrivateProfileStringA("T", "K", "new", kFile));
    std::string after = windows.read(kFile);
    // The last three bytes, "end", are the old value. Everything before them, zeros and the
    // megabyte line included, must come back unchanged.
    EXPECT_EQ(after, text.substr(0, text.size() - 3) + "new") << "the garbage is kept";
}

TEST(Profile, KeepsPermissionsAndLinks)
{
    TempWindowsDir windows;
    windows.write("target.ini", "[S]\nK=1\n");
    // Set after the file is created, so the umask has no say in the mode the test compares with.
    chmod(windows.file("target.ini").c_str(), 0640);
    ASSERT_EQ(symlink("target.ini", windows.file("link.ini").c_str()), 0);

    // Writing through the link must change its target. A new file simply renamed over "link.ini"
    // would replace the link, and one renamed over the target could lose the 0640 mode.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "2", "link.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(windows.file("link.ini")));
    EXPECT_EQ(windows.read("target.ini"), "[S]\nK=2\n");
    struct stat info;
    ASSERT_EQ(stat(windows.file("target.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(Profile, WriteIntoReadOnlyDirectoryFailsCleanly)
{
    TempWindowsDir windows;
    windows.write(kFile, "[S]\nK=old\n");
    // Without write permission on the directory no file can be created or renamed in it, though
    // the old file itself stays writable. Mode bits do not hold back root, hence the prepare step
    // in the child.
    chmod(windows.path().c_str(), 0500);
    WriteOutcome outcome =
        write_in_child(drop_permission_override, "S", "K", "new", kFile);
    // Restored before the checks, so that the directory can be emptied again whether they pass or
    // fail.
    chmod(windows.path().c_str(), 0700);
    EXPECT_EQ(outcome.result, FALSE);
    EXPECT_EQ(outcome.error, DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(windows.read(kFile), "[S]\nK=old\n");
    // Finding a single file shows that no partly written one was left behind.
    EXPECT_EQ(files_in(windows.path()), std::vector<std::string> { kFile });
}

TEST(Profile, WriteCutShortLeavesTheOldFile)
{
    TempWindowsDir windows;
    windows.write(kFile, "[S]\nK=old\n");
    // The disk fills while the new text is written, before it could be
    // renamed into place.
    auto small_disk = [] {
        // Passing the file size limit raises SIGXFSZ, which kills the process by default. Ignored,
        // it lets the write fail with an error the call can report as ERROR_DISK_FULL.
        std::signal(SIGXFSZ, SIG_IGN);
        // 64 bytes is far less than the 1000-byte value needs. The limit applies to files and not
        // to pipes, so the child can still send its outcome.
        rlimit limit { 64, 64 };
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    std::string value(1000, 'v');
    WriteOutcome outcome = write_in_child(small_disk, "S", "K", value.c_str(), kFile);
    EXPECT_EQ(outcome.result, FALSE);
    EXPECT_EQ(outcome.error, DWORD(ERROR_DISK_FULL));
    EXPECT_EQ(windows.read(kFile), "[S]\nK=old\n");
    EXPECT_EQ(files_in(windows.path()), std::vector<std::string> { kFile });
}
