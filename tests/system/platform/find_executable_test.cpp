// FindExecutableA against an association database of the test's own: a MIME
// type, an application for it and a default choice, with the machine's own
// databases kept out of reach.
#include "support/temp_dir.h"
#include "win/shellapi.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Handed to posix_spawnp, so a started program gets this process's environment as it stands at
// that moment, PATH included.
extern char** environ;

namespace {

// The glob gives names ending in .qvletter the test's own type. The type's name must read the same
// here, in the desktop file's MimeType line and in mimeapps.list, since it is what links the
// three.
const char* const mime_package = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-quorvel-letter">
    <comment>Letter</comment>
    <glob pattern="*.qvletter"/>
  </mime-type>
</mime-info>
)";

// Exec holds a bare program name, so the lookup has to find it on PATH. The %f stands for the
// document and must not show up in the answer.
const char* const viewer_desktop_file = R"([Desktop Entry]
Type=Application
Name=Letter viewer
Exec=letter-viewer %f
MimeType=application/x-quorvel-letter;
)";

// The default is named by the desktop file's name under data/applications; renaming one without
// the other breaks the link.
const char* const mimeapps_list = R"([Default Applications]
application/x-quorvel-letter=letter-viewer.desktop
)";

// Runs a program with its output thrown away; -1 when it cannot be started.
int run_quietly(const std::vector<std::string>& arguments)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers borrow the caller's strings, which outlive the spawn.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child;
    int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error instead of setting errno. A missing program can show up here
    // or as a child that exits with 127, so SetUp checks for both.
    if (error != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    // Only a normal end has an exit code to give; death by a signal gives -1 as well.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FindExecutable : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // sysdata and sysconfig stay empty. They stand in for the system-wide directories, so that
        // no application installed on the machine can answer.
        for (const char* dir : {"data/mime/packages", "data/applications", "config", "sysdata",
                                "sysconfig", "bin", "docs"})
            fs::create_directories(m_root.file(dir));
        // The package has to be in place before update-mime-database runs, which compiles it into
        // mime.cache.
        m_root.write("data/mime/packages/quorvel-test.xml", mime_package);
        int status = run_quietly({"update-mime-database", m_root.file("data/mime")});
        // Skipping leaves SetUp at once and the test body is not run, but TearDown still is. That
        // is why m_bus and m_capturing start with values that mean there is nothing to undo.
        if (status == -1 || status == 127) {
            GTEST_SKIP() << "update-mime-database (shared-mime-info) is not installed";
        }
        ASSERT_EQ(status, 0);
        ASSERT_TRUE(m_root.exists("data/mime/mime.cache"));

        m_root.write("data/applications/letter-viewer.desktop", viewer_desktop_file);
        m_root.write("config/mimeapps.list", mimeapps_list);
        make_program("bin/letter-viewer");
        make_program("bin/note-editor");
        m_root.write("docs/letter.qvletter", "Dear reader,\n");

        // Set before the first GIO call of this process: GIO reads them once.
        setenv("XDG_DATA_HOME", m_root.file("data").c_str(), 1);
        setenv("XDG_DATA_DIRS", m_root.file("sysdata").c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_root.file("config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", m_root.file("sysconfig").c_str(), 1);
        const char* path = std::getenv("PATH");
        // The test's programs come first and win over installed ones of the same name.
        setenv("PATH", (m_root.file("bin") + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
        listen_as_bus();

        testing::internal::CaptureStderr();
        m_capturing = true;
    }

    void TearDown() override
    {
        // Captured text may only be fetched while a capture runs. Expecting it to be empty makes a
        // warning printed during a lookup fail the test.
        if (m_capturing) {
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        }
        if (m_bus >= 0) {
            // Looking up associations must never talk to a session service.
            int caller = accept4(m_bus, nullptr, nullptr, SOCK_NONBLOCK);
            // Saved before the expectations below can change errno. EAGAIN is the wanted outcome:
            // the queue of connections is empty.
            int error = errno;
            EXPECT_LT(caller, 0) << "something connected to the message bus";
            EXPECT_TRUE(caller >= 0 || error == EAGAIN || error == EWOULDBLOCK);
            if (caller >= 0)
                close(caller);
            close(m_bus);
        }
    }

    // A socket posing as both message buses; anything that connects to it
    // is caught in TearDown.
    void listen_as_bus()
    {
        // Non-blocking, so that accept4 in TearDown returns at once when nobody has connected. A
        // connection made earlier waits in the listen queue and is still seen there.
        m_bus = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(m_bus, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string name = m_root.file("bus");
        // Strictly less leaves room for the closing zero: with a sun_path of 108 bytes, the name
        // may have 107 characters.
        ASSERT_LT(name.size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, name.c_str());
        ASSERT_EQ(bind(m_bus, (sockaddr*)&address, sizeof address), 0);
        ASSERT_EQ(listen(m_bus, 4), 0);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + name).c_str(), 1);
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + name).c_str(), 1);
    }

    // Takes a name relative to m_root and returns the full path. The execute permission is what
    // the lookup goes by.
    std::string make_program(const std::string& name)
    {
        m_root.write(name, "#!/bin/sh\nexit 0\n");
        std::filesystem::permissions(m_root.file(name), std::filesystem::perms::owner_all);
        return m_root.file(name);
    }

    // A code above 32 means success; the SE_ERR_ values lie below that.
    struct Answer {
        ULONG_PTR code;
        std::string program;
    };

    static Answer find(const std::string& file, const char* directory = nullptr)
    {
        char result[MAX_PATH];
        // Filling the buffer first makes a missing terminator visible, on failures too. The
        // strnlen below keeps the read inside the buffer even then.
        std::memset(result, 'x', sizeof result);
        ULONG_PTR code = ULONG_PTR(FindExecutableA(file.c_str(), directory, result));
        EXPECT_NE(std::memchr(result, 0, sizeof result), nullptr);
        return {code, std::string(result, strnlen(result, sizeof result))};
    }

    TempDir m_root;
    TempWindowsDir m_windir;
    int m_bus = -1;
    bool m_capturing = false;
};

TEST_F(FindExecutable, ADocumentGivesTheDefaultApplicationOfItsType)
{
    // The type's own association outranks win.ini.
    m_windir.write("win.ini", "[extensions]\nqvletter=note-editor ^.qvletter\n");
    const std::string docs = m_root.file("docs");
    const std::string docs_slash = docs + "/";
    struct Case {
        std::string file;
        const char* directory;
    };
    // The first three files have full paths, so the directory must make no difference, even one
    // that does not exist. The last two depend on it, with and without a closing slash.
    const Case cases[] = {
        {docs + "/letter.qvletter", nullptr},
        {docs + "/letter.qvletter", ""},
        {docs + "/letter.qvletter", "/nonexistent"},
        {"letter.qvletter", docs.c_str()},
        {"letter.qvletter", docs_slash.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " in " + (c.directory ? c.directory : "(null)"));
        Answer answer = find(c.file, c.directory);
        EXPECT_GT(answer.code, 32u);
        EXPECT_EQ(answer.program, m_root.file("bin/letter-viewer"));
    }
}

TEST_F(FindExecutable, WinIniExtensionsAnswerWhenTheTypeHasNoApplication)
{
    // The mixed-case extension meets lower-case and upper-case keys below, so matching has to
    // ignore case.
    m_root.write("docs/notes.QvNote", "some notes\n");
    struct Case {
        const char* line;
        std::string expected;
    };
    // What follows the program, such as ^.qvnote, is dropped. A bare name found on PATH becomes a
    // full path, while missing-editor comes back as written. Quotes are removed and keep "/opt/my
    // tools/edit" in one piece.
    const Case cases[] = {
        {"qvnote=note-editor ^.qvnote", m_root.file("bin/note-editor")},
        {"QVNOTE=  note-editor", m_root.file("bin/note-editor")},
        {"qvnote=/opt/tools/edit ^.qvnote", "/opt/tools/edit"},
        {"qvnote=missing-editor ^.qvnote", "missing-editor"},
        {"qvnote=\"/opt/my tools/edit\" ^.qvnote", "/opt/my tools/edit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Rewritten for each case within one process, so the answer must come from the file as it
        // is now.
        m_windir.write("win.ini", std::string("[windows]\nload=\n[Extensions]\n") + c.line + "\n");
        Answer answer = find(m_root.file("docs/notes.QvNote"));
        EXPECT_GT(answer.code, 32u);
        EXPECT_EQ(answer.program, c.expected);
    }
}

TEST_F(FindExecutable, WithoutAnyAssociationTheAnswerIsNoAssociation)
{
    // A key with an empty value, like qvnone, counts as no association, and the entry for qvother
    // must not serve other extensions.
    m_windir.write("win.ini", "[extensions]\nqvother=note-editor\nqvnone=\n");
    m_root.write("docs/plain.qvnone", "text\n");
    m_root.write("docs/readme", "text\n");
    m_root.write("docs/trailing.", "text\n");
    for (const char* name : {"plain.qvnone", "readme", "trailing."}) {
        SCOPED_TRACE(name);
        Answer answer = find(m_root.file("docs/") + name);
        EXPECT_EQ(answer.code, ULONG_PTR(SE_ERR_NOASSOC));
        EXPECT_EQ(answer.program, "");
    }
}

TEST_F(FindExecutable, MissingFilesAndDirectoriesAreTold)
{
    const std::string docs = m_root.file("docs");
    const std::string nowhere = docs + "/nowhere";
    struct Case {
        std::string file;
        const char* directory;
        ULONG_PTR expected;
    };
    // A missing last name in an existing directory is SE_ERR_FNF. A missing directory is
    // SE_ERR_PNF, and so is a path that leads through a plain file, as in letter.qvletter/inner.
    const Case cases[] = {
        {docs + "/absent.qvletter", nullptr, SE_ERR_FNF},
        {"absent.qvletter", docs.c_str(), SE_ERR_FNF},
        {docs + "/nowhere/absent.qvletter", nullptr, SE_ERR_PNF},
        {"letter.qvletter", nowhere.c_str(), SE_ERR_PNF},
        {docs + "/letter.qvletter/inner", nullptr, SE_ERR_PNF},
        {"", nullptr, SE_ERR_FNF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " in " + (c.directory ? c.directory : "(null)"));
        Answer answer = find(c.file, c.directory);
        EXPECT_EQ(answer.code, c.expected);
        EXPECT_EQ(answer.program, "");
    }
}

TEST_F(FindExecutable, AProgramIsItsOwnAnswer)
{
    // Execute permission makes a program whatever the name says.
    const std::string disguised = make_program("docs/script.qvletter");
    struct Case {
        std::string file;
        const char* directory;
        std::string expected;
    };
    const std::string bin = m_root.file("bin");
    const Case cases[] = {
        {bin + "/letter-viewer", nullptr, bin + "/letter-viewer"},
        {"note-editor", bin.c_str(), bin + "/note-editor"},
        {disguised, nullptr, disguised},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Answer answer = find(c.file, c.directory);
        EXPECT_GT(answer.code, 32u);
        EXPECT_EQ(answer.program, c.expected);
    }
}

TEST_F(FindExecutable, APathLongerThanTheResultBufferIsNoAnswer)
{
    // A directory name that brings the program's path to MAX_PATH - 1
    // characters with a one-letter name, and to MAX_PATH with two letters.
    const std::string base = m_root.file("");
    // With a base of 20 characters this gives 260 - 1 - 20 - 2 = 237, so dir has 257, "/a" makes
    // 259 and "/ab" makes 260. The 2 stands for the slash and the one-letter name.
    const size_t name_length = MAX_PATH - 1 - base.size() - 2;
    // File names are limited to 255 bytes. A base that is too long wraps the unsigned subtraction
    // to a huge number, which this stops as well.
    ASSERT_LT(name_length, 256u);
    const std::string dir = base + std::string(name_length, 'd');
    std::filesystem::create_directory(dir);
    // make_program wants a name below m_root, so the base is cut off again.
    const std::string fits = make_program(dir.substr(base.size()) + "/a");
    const std::string too_long = make_program(dir.substr(base.size()) + "/ab");
    ASSERT_EQ(fits.size(), size_t(MAX_PATH - 1));

    Answer answer = find(fits);
    EXPECT_GT(answer.code, 32u);
    EXPECT_EQ(answer.program, fits);

    // With its closing zero this path needs 261 bytes. The answer must be a failure with an empty
    // result, not a shortened path.
    answer = find(too_long);
    EXPECT_EQ(answer.code, ULONG_PTR(SE_ERR_NOASSOC));
    EXPECT_EQ(answer.program, "");
}

} // namespace
