/*
 * Exercises data files from both ends: reading lines back in pieces that fit the caller's buffer,
 * and writing text that takes the target's place only when the file is closed. ReadPieces and
 * WriteFile run a whole cycle of open, transfer and close, while tests that must look between
 * those steps make the calls themselves. The listing of the temporary directory shows whether a
 * half-written file stayed behind. Some tests change state of the whole process, such as the umask
 * or the file-size limit, and put it back before their remaining checks.
 */
#include "shell/data_file.h"

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ReadPieces(const std::string& path, int size)
{
    std::vector<std::string> pieces;
    DataFile* file = OpenDataFile(path.c_str(), "r");
    // ASSERT_NE returns without a value, which a function returning a vector cannot do, so the
    // check is followed by a return of its own.
    EXPECT_NE(file, nullptr) << path;
    if (!file)
        return pieces;
    // Filled with 'z' so that the zero expected in buffer[0] after the loop has to come from
    // ReadDataLine. For an empty file, the one call that returns null must have stored it.
    std::vector<char> buffer(size_t(size), 'z');
    while (char* line = ReadDataLine(buffer.data(), size, file)) {
        EXPECT_EQ(line, buffer.data());
        pieces.emplace_back(line);
    }
    EXPECT_EQ(buffer[0], 0) << "the empty text at the end";
    EXPECT_TRUE(CloseDataFile(file));
    return pieces;
}

// Lists one level only and in no fixed order, so callers compare either the count or a list of a
// single name.
std::vector<std::string> DirectoryEntries(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    return names;
}

bool WriteFile(const std::string& path, const std::string& text)
{
    DataFile* file = OpenDataFile(path.c_str(), "w");
    if (!file)
        return false;
    bool written = WriteDataText(text.c_str(), file);
    // The close stands first so that it runs after a failed write too; the other way round, &&
    // would skip it and leave the file open.
    return CloseDataFile(file) && written;
}

} // namespace

TEST(ReadDataLine, Lines)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string content;
        // The size counts the terminating zero. With size 4, "abcdefgh\r\n" comes back three bytes
        // at a time as "abc", "def", "gh\r" and "\n", so a line ending may be split between two
        // pieces.
        int size;
        std::vector<std::string> pieces;
    } cases[] = {
        {"crlf", "a\r\nbb\r\n", 80, {"a\r\n", "bb\r\n"}},
        {"bare line feed", "x\ny\r\n", 80, {"x\n", "y\r\n"}},
        {"line of n-1 bytes with its feed", "abc\nd", 5, {"abc\n", "d"}},
        {"line of n-1 bytes before its feed", "abcd\nef", 5, {"abcd", "\n", "ef"}},
        {"long line in pieces", "abcdefgh\r\n", 4, {"abc", "def", "gh\r", "\n"}},
        {"last line without feed", "one\r\nlast", 80, {"one\r\n", "last"}},
        {"empty file", "", 80, {}},
        {"blank lines", "\r\n\n", 80, {"\r\n", "\n"}},
        {"smallest buffer", "ab\n", 2, {"a", "b", "\n"}},
        {"line across the file buffer", std::string(5000, 'x') + "\r\nend", 8000,
         {std::string(5000, 'x') + "\r\n", "end"}},
    };
    for (const Case& c : cases) {
        dir.write("lines", c.content);
        EXPECT_EQ(ReadPieces(dir.file("lines"), c.size), c.pieces) << c.name;
    }
}

TEST(ReadDataLine, BytesPassUnchanged)
{
    TempDir dir;
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    dir.write("bytes", all);
    DataFile* file = OpenDataFile(dir.file("bytes").c_str(), "r");
    ASSERT_NE(file, nullptr);
    char buffer[300];
    // Up to and including the line feed (byte 10), then everything after it,
    // zero bytes and bytes above 127 among them.
    ASSERT_NE(ReadDataLine(buffer, sizeof buffer, file), nullptr);
    // Bytes 0 to 10 are eleven, and the twelfth is the terminator. The length is given explicitly
    // because the very first byte is zero, where a comparison of C strings would stop.
    EXPECT_EQ(std::string(buffer, 12), all.substr(0, 11) + '\0');
    ASSERT_NE(ReadDataLine(buffer, sizeof buffer, file), nullptr);
    // Of the 256 bytes 245 remain, and the terminator makes 246. Byte 13, a carriage return with
    // no line feed after it, does not end the piece.
    EXPECT_EQ(std::string(buffer, 246), all.substr(11) + '\0');
    EXPECT_EQ(ReadDataLine(buffer, sizeof buffer, file), nullptr);
    EXPECT_TRUE(CloseDataFile(file));
}

TEST(DataFile, WritesManyLinesThatReadBack)
{
    TempWindowsDir dir;
    std::vector<std::string> lines;
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        // A line takes ten bytes plus the digits of its number, 26890 bytes in all. The last
        // character before the line ending is two bytes above 127.
        lines.push_back("line " + std::to_string(i) + " \xc3\xa9\r\n");
        text += lines.back();
    }
    // A bare name lies in the Windows directory.
    DataFile* file = OpenDataFile("lines.ini", "w");
    ASSERT_NE(file, nullptr);
    for (const std::string& line : lines)
        ASSERT_TRUE(WriteDataText(line.c_str(), file));
    EXPECT_TRUE(CloseDataFile(file));
    EXPECT_EQ(dir.read("lines.ini"), text);
    EXPECT_EQ(ReadPieces("lines.ini", 256), lines);
}

TEST(OpenDataFile, Refusals)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    dir.write("present", "x\r\n");
    // "present" exists and can be read, so "a" and "r+" are refused for the mode and not for the
    // file. It and "folder" are the two entries counted at the end.
    struct Case {
        std::string name;
        const char* mode;
    } cases[] = {
        {dir.file("missing"), "r"},        {dir.file("folder"), "r"},
        {dir.file("folder"), "w"},         {dir.file("no/such/dir/file"), "w"},
        {dir.file("present"), "a"},        {dir.file("present"), "r+"},
        {"", "r"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenDataFile(c.name.c_str(), c.mode), nullptr) << c.name << " " << c.mode;
    // Nothing was left behind by the failed "w" opens.
    EXPECT_EQ(DirectoryEntries(dir).size(), 2u);
}

TEST(OpenDataFile, AtMostThirtyTwoOpen)
{
    TempDir dir;
    dir.write("data", "line\r\n");
    std::vector<DataFile*> open;
    for (int i = 0; i < DataFileLimit; ++i) {
        // Even indexes write and odd ones read, so both kinds count towards the same limit. The
        // writers share one target without disturbing it, because none of them has been closed
        // yet.
        DataFile* file = OpenDataFile(dir.file("data").c_str(), i % 2 ? "r" : "w");
        ASSERT_NE(file, nullptr) << i;
        open.push_back(file);
    }
    EXPECT_EQ(OpenDataFile(dir.file("data").c_str(), "r"), nullptr);
    EXPECT_EQ(OpenDataFile(dir.file("other").c_str(), "w"), nullptr);
    EXPECT_FALSE(dir.exists("other"));

    // Closing a single file must make room for exactly the next open. The new reader still finds
    // the original line, since the sixteen or so writers have replaced nothing so far.
    EXPECT_TRUE(CloseDataFile(open[1]));
    DataFile* again = OpenDataFile(dir.file("data").c_str(), "r");
    ASSERT_NE(again, nullptr);
    char buffer[16];
    EXPECT_STREQ(ReadDataLine(buffer, sizeof buffer, again), "line\r\n");
    // The new pointer takes the place of the closed one, so that the loop closes each open file
    // once.
    open[1] = again;
    for (DataFile* file : open)
        CloseDataFile(file);
    // A closed file is no longer a file.
    EXPECT_FALSE(CloseDataFile(again));
    // "again" was a reader and open[0] a writer, so each call matches the mode its file had, and
    // the refusal comes from the close alone.
    EXPECT_EQ(ReadDataLine(buffer, sizeof buffer, again), nullptr);
    EXPECT_FALSE(WriteDataText("x", open[0]));
}

TEST(DataFile, ReplacesTheOldFileOnlyWhenClosed)
{
    TempDir dir;
    dir.write("floaters", "old\r\n");
    // A mode set explicitly, so that the last check can tell whether the replacement took over the
    // old file's permissions.
    chmod(dir.file("floaters").c_str(), 0640);

    DataFile* file = OpenDataFile(dir.file("floaters").c_str(), "w");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteDataText(std::string(10000, 'n').c_str(), file));
    // Written out in part, but the old file is whole until the close.
    EXPECT_EQ(dir.read("floaters"), "old\r\n");
    // The second entry is the temporary that holds the new text until the close.
    EXPECT_EQ(DirectoryEntries(dir).size(), 2u);

    EXPECT_TRUE(CloseDataFile(file));
    EXPECT_EQ(dir.read("floaters"), std::string(10000, 'n'));
    EXPECT_EQ(DirectoryEntries(dir), std::vector<std::string>{"floaters"});
    struct stat info;
    ASSERT_EQ(stat(dir.file("floaters").c_str(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(DataFile, NewFileFollowsTheUmask)
{
    TempDir dir;
    // A new file asks for 0666, and 0666 without the bits of 027 is 0640.
    mode_t old = umask(027);
    bool written = WriteFile(dir.file("new"), "x\r\n");
    // Put back before the assertion, which would otherwise leave the test with the changed umask
    // still in force.
    umask(old);
    ASSERT_TRUE(written);
    struct stat info;
    ASSERT_EQ(stat(dir.file("new").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(DataFile, ReplacesTheFileALinkNames)
{
    TempDir dir;
    dir.write("real", "old\r\n");
    std::filesystem::create_symlink(dir.file("real"), dir.file("link"));
    ASSERT_TRUE(WriteFile(dir.file("link"), "new\r\n"));
    // Renaming over the link's own name would turn it into a plain file and leave "real" with its
    // old text. The two checks rule out both.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link")));
    EXPECT_EQ(dir.read("real"), "new\r\n");
}

// The file-size limit makes writes fail past a few bytes, as a full disk
// would.
TEST(DataFile, FailedWritesLeaveTheOldFile)
{
    TempDir dir;
    struct Case {
        const char* name;
        size_t bytes;
        // 10000 bytes overflow the buffer, so WriteDataText itself meets the limit. 200 bytes
        // still fit in it, so that call succeeds and the error appears only at the close.
        bool writeFails;
    } cases[] = {
        {"when the buffer fills", 10000, true},
        {"when it is closed", 200, false},
    };
    for (const Case& c : cases) {
        dir.write("hotkeys", "old\r\n");
        DataFile* file = OpenDataFile(dir.file("hotkeys").c_str(), "w");
        ASSERT_NE(file, nullptr);

        struct rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        struct rlimit small = saved;
        // Only the soft limit is lowered, because a process without privileges could not raise a
        // lowered hard limit again.
        small.rlim_cur = 100;
        // By default SIGXFSZ ends the process. While it is ignored, the write past the limit
        // returns an error instead.
        sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        bool written = WriteDataText(std::string(c.bytes, 'n').c_str(), file);
        bool closed = CloseDataFile(file);
        // Limit and handler are restored before the checks, whose own output may go to a file.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);

        EXPECT_EQ(written, !c.writeFails) << c.name;
        // The close must report failure in both cases, even when WriteDataText has already done
        // so.
        EXPECT_FALSE(closed) << c.name;
        EXPECT_EQ(dir.read("hotkeys"), "old\r\n") << c.name;
        EXPECT_EQ(DirectoryEntries(dir), std::vector<std::string>{"hotkeys"}) << c.name;
    }
}

TEST(DataFile, FailedRenameRemovesTheTemporary)
{
    TempDir dir;
    DataFile* file = OpenDataFile(dir.file("sizing").c_str(), "w");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteDataText("new\r\n", file));
    // Something else took the name meanwhile and cannot be replaced by a file.
    std::filesystem::create_directory(dir.file("sizing"));
    // The entry inside keeps the directory from being empty. It does not show in DirectoryEntries,
    // which stays on the top level.
    dir.write("sizing/inside", "");
    EXPECT_FALSE(CloseDataFile(file));
    EXPECT_EQ(DirectoryEntries(dir), std::vector<std::string>{"sizing"});
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("sizing")));
}

TEST(DataFile, ReadOnlyDirectoryGivesNone)
{
    TempDir dir;
    dir.write("floaters", "old\r\n");
    // Without write permission on the directory no temporary can be created in it, so even the
    // existing "floaters" cannot be opened for writing.
    chmod(dir.path().c_str(), 0555);
    // In a child, so that the superuser too is held to the permission bits.
    int refused = run_in_child([&] {
        drop_permission_override();
        int count = 0;
        count += OpenDataFile(dir.file("floaters").c_str(), "w") == nullptr;
        count += OpenDataFile(dir.file("new").c_str(), "w") == nullptr;
        // The count is the child's result; expectations that failed in the child would not be
        // recorded in the parent.
        return count;
    });
    EXPECT_EQ(refused, 2);
    // Entries can be deleted only once the directory is writable again.
    chmod(dir.path().c_str(), 0755);
    EXPECT_FALSE(dir.exists("new"));
    EXPECT_EQ(dir.read("floaters"), "old\r\n");
}
