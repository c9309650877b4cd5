/*
 * Tests registry calls whose contents come from registry.ini in a temporary Windows directory and,
 * for the logon shell, from two session variables. The fixture clears those variables, writes the
 * file and walks to the Winlogon key one level at a time, keeping the handles of that walk in a
 * vector. query_text turns a query into an optional string, so a value and a failed lookup can be
 * compared in the same way. The tests cover the path rules, buffer sizes, the sources of the shell
 * name and the refusal of bad handles.
 */
#include "support/temp_dir.h"
#include "win/registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// One sub key name for each open call. After a full walk m_opened has five handles: m_opened[3] is
// CurrentVersion and m_opened[4] is Winlogon.
const char* const winlogon_levels[] = {"SOFTWARE", "Microsoft", "Windows NT", "CurrentVersion",
                                       "Winlogon"};

// Must spell the same path as winlogon_levels, or the tests would write values under one key and
// query another. It ends in a newline so that value lines can be appended directly.
const char* const winlogon_section =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon]\n";

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both variables can supply the Shell value, so one inherited from the desktop running the
        // tests would change the results. Clearing them here also removes what an earlier test has
        // set.
        unsetenv("XDG_SESSION_DESKTOP");
        unsetenv("DESKTOP_SESSION");
    }

    void write_registry(const std::string& text) { m_windir.write("registry.ini", text); }

    // Opens the logon key a level at a time from HKEY_LOCAL_MACHINE; every
    // level opened is kept in `m_opened`, innermost last.
    bool open_winlogon()
    {
        HKEY key = HKEY_LOCAL_MACHINE;
        for (const char* level : winlogon_levels) {
            HKEY next = nullptr;
            // A failure leaves the levels opened so far in m_opened, where close_all can still
            // release them.
            if (RegOpenKeyExA(key, level, 0, KEY_READ, &next) != ERROR_SUCCESS)
                return false;
            EXPECT_NE(next, nullptr);
            m_opened.push_back(next);
            key = next;
        }
        return true;
    }

    // Needs a successful open_winlogon first, since back() on an empty vector is undefined; the
    // tests therefore assert the walk before they use it.
    HKEY winlogon() const { return m_opened.back(); }

    // Closes from the innermost key outwards and leaves the vector empty, so that a test can walk
    // down again with open_winlogon.
    void close_all()
    {
        while (!m_opened.empty()) {
            EXPECT_EQ(RegCloseKey(m_opened.back()), ERROR_SUCCESS);
            m_opened.pop_back();
        }
    }

    TempWindowsDir m_windir;
    std::vector<HKEY> m_opened;
};

// The value as text, or nothing when the query fails.
std::optional<std::string> query_text(HKEY key, const char* name)
{
    char data[256];
    // Goes in as the room in the buffer and comes back as the size of the value.
    DWORD size = sizeof data;
    DWORD type = REG_NONE;
    // A value of more than 255 characters would not fit and would come back as nothing, just like
    // an absent one, so the texts in these tests have to stay shorter.
    if (RegQueryValueExA(key, name, nullptr, &type, (LPBYTE)data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    EXPECT_EQ(type, DWORD(REG_SZ));
    // The size counts the terminating NUL: "quorvel" has 7 characters and must report 8.
    EXPECT_EQ(size, std::string(data).size() + 1);
    return std::string(data);
}

TEST_F(Registry, OpensTheLogonKeyLevelByLevelAndReadsTheShell)
{
    // The section with Shell=wrong comes first, so a lookup that ignored the section name would
    // return the wrong text.
    write_registry("[HKEY_CURRENT_USER\\Software\\Other]\nShell=wrong\n\n" +
                   std::string(winlogon_section) + "Userinit=userinit\nShell=/usr/bin/quorvel --desktop\n");
    ASSERT_TRUE(open_winlogon());
    EXPECT_EQ(query_text(winlogon(), "Shell"), "/usr/bin/quorvel --desktop");
    // Value names are matched without regard to case, as key names are.
    EXPECT_EQ(query_text(winlogon(), "shell"), "/usr/bin/quorvel --desktop");
    EXPECT_EQ(query_text(winlogon(), "Userinit"), "userinit");
    // This is CurrentVersion, one level above the section that has Shell. A query must not look
    // into sub keys.
    EXPECT_EQ(query_text(m_opened[3], "Shell"), std::nullopt);

    // Copied before close_all drops it from the vector, to show that both calls refuse a handle
    // once it is closed.
    HKEY innermost = winlogon();
    close_all();
    EXPECT_EQ(RegCloseKey(innermost), ERROR_INVALID_HANDLE);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(innermost, "Shell", nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
}

TEST_F(Registry, KeyPathsAreCaseBlindAndMayNameSeveralLevels)
{
    // The section is all lower case while the path opened below mixes both cases, so neither
    // spelling can match by plain comparison.
    write_registry("[hkey_local_machine\\software\\microsoft\\windows nt\\currentversion\\winlogon]\n"
                   "Shell=quorvel\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\WINLOGON",
                            0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(query_text(key, "Shell"), "quorvel");

    // Opening the same key again gives a handle of its own.
    for (const char* again : {(const char*)nullptr, ""}) {
        // A null and an empty sub key name both mean the key itself.
        HKEY copy = nullptr;
        ASSERT_EQ(RegOpenKeyExA(key, again, 0, KEY_READ, &copy), ERROR_SUCCESS);
        EXPECT_NE(copy, key);
        EXPECT_EQ(query_text(copy, "Shell"), "quorvel");
        EXPECT_EQ(RegCloseKey(copy), ERROR_SUCCESS);
    }
    // Both copies are closed by now, which must not have affected the handle they were opened
    // from.
    EXPECT_EQ(query_text(key, "Shell"), "quorvel");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, OnlyKeysOfTheFileAndOnTheirWayExist)
{
    // Only the deepest key has a section. Software and Software\Quorvel exist just because they
    // lie on the way to it.
    write_registry("[HKEY_CURRENT_USER\\Software\\Quorvel\\Test]\nName=x\n");
    struct Case {
        HKEY root;
        const char* sub_key;
        LONG expected;
    };
    // "Soft", "Quor" and "Windows" are beginnings of existing names, so they catch a lookup that
    // compares prefixes instead of whole levels. One trailing backslash is accepted, while a
    // leading or doubled one makes an empty level that matches nothing.
    const Case cases[] = {
        {HKEY_CURRENT_USER, "Software", ERROR_SUCCESS},
        {HKEY_CURRENT_USER, "Software\\Quorvel\\Test", ERROR_SUCCESS},
        {HKEY_CURRENT_USER, "Software\\Quorvel\\", ERROR_SUCCESS},
        {HKEY_CURRENT_USER, "", ERROR_SUCCESS},
        {HKEY_USERS, nullptr, ERROR_SUCCESS},
        {HKEY_CURRENT_USER, "Software\\Quorvel\\Test\\Deeper", ERROR_FILE_NOT_FOUND},
        {HKEY_CURRENT_USER, "Soft", ERROR_FILE_NOT_FOUND},
        {HKEY_CURRENT_USER, "Software\\Quor", ERROR_FILE_NOT_FOUND},
        {HKEY_CURRENT_USER, "\\Software", ERROR_FILE_NOT_FOUND},
        {HKEY_CURRENT_USER, "Software\\\\Quorvel", ERROR_FILE_NOT_FOUND},
        {HKEY_LOCAL_MACHINE, "Software\\Quorvel", ERROR_FILE_NOT_FOUND},
        // The way to the logon key exists even without a file section.
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT", ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows", ERROR_FILE_NOT_FOUND},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Notify",
         ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub_key ? c.sub_key : "(null)");
        // Starts out non-null so that the check below can tell a result set to null from one left
        // untouched.
        HKEY key = HKEY(ULONG_PTR(1));
        EXPECT_EQ(RegOpenKeyExA(c.root, c.sub_key, 0, KEY_READ, &key), c.expected);
        if (c.expected == ERROR_SUCCESS)
            EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
        else
            EXPECT_EQ(key, nullptr);
    }
}

TEST_F(Registry, AMissingLevelStopsTheWalk)
{
    write_registry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Other]\nShell=quorvel\n");
    HKEY software = nullptr, microsoft = nullptr, missing = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &software), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(software, "Microsoft", 0, KEY_READ, &microsoft), ERROR_SUCCESS);
    // The file has only Other below Microsoft, and the way to the logon key adds "Windows NT", so
    // "Windows" must not be found. The parent handles stay good after the failure and are closed
    // as usual.
    EXPECT_EQ(RegOpenKeyExA(microsoft, "Windows", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(RegCloseKey(microsoft), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(software), ERROR_SUCCESS);
}

TEST_F(Registry, ValueSizesFollowTheBuffer)
{
    // The @ line gives the key's unnamed value, which a null or an empty name reads. Empty= makes
    // a value that exists but has no characters, unlike Absent below.
    write_registry("[HKEY_CURRENT_USER\\Software\\Quorvel]\nName=abc\nEmpty=\n@=unnamed\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quorvel", 0, KEY_READ, &key), ERROR_SUCCESS);

    DWORD type = REG_NONE;
    DWORD size = 0;
    // Without a buffer the call succeeds and only reports the size: 3 letters and the NUL make 4.
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(type, DWORD(REG_SZ));

    // The filler shows whether the call writes the NUL itself: without it the text would read
    // "abczzzz".
    char data[8] = "zzzzzzz";
    // Room for the letters but not for the NUL. The call fails, yet still reports the 4 bytes it
    // needs.
    size = 3;
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, (LPBYTE)data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    size = 4;
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, (LPBYTE)data, &size), ERROR_SUCCESS);
    EXPECT_STREQ(data, "abc");
    EXPECT_EQ(size, 4u);

    EXPECT_EQ(query_text(key, "Empty"), "");
    EXPECT_EQ(query_text(key, nullptr), "unnamed");
    EXPECT_EQ(query_text(key, ""), "unnamed");

    size = sizeof data;
    EXPECT_EQ(RegQueryValueExA(key, "Absent", nullptr, &type, (LPBYTE)data, &size), ERROR_FILE_NOT_FOUND);
    // A buffer needs a size to go with it, and the reserved argument has to be null; breaking
    // either rule is a parameter error even though the value exists.
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, (LPBYTE)data, nullptr),
              ERROR_INVALID_PARAMETER);
    DWORD reserved = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Name", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, TheSessionNamesTheShellUnlessTheFileDoes)
{
    // A null file means that registry.ini is absent. A null variable is unset, while an empty
    // string leaves it set but empty.
    struct Case {
        const char* file;
        const char* session_desktop;
        const char* desktop_session;
        std::optional<std::string> expected;
    };
    // The table keeps raw pointers into these two strings, so they have to outlive it.
    const std::string with_shell = std::string(winlogon_section) + "Shell=explorer.exe\n";
    const std::string without_shell = std::string(winlogon_section) + "Userinit=userinit\n";
    // Shell in the file wins, then XDG_SESSION_DESKTOP, then DESKTOP_SESSION. An empty variable is
    // passed over: the third row has "" and "openbox" and gives "openbox". A section without Shell
    // counts like no file.
    const Case cases[] = {
        {nullptr, "quorvel", "openbox", "quorvel"},
        {nullptr, nullptr, "openbox", "openbox"},
        {nullptr, "", "openbox", "openbox"},
        {nullptr, nullptr, nullptr, std::nullopt},
        {without_shell.c_str(), "quorvel", nullptr, "quorvel"},
        {without_shell.c_str(), nullptr, nullptr, std::nullopt},
        {with_shell.c_str(), "quorvel", "quorvel", "explorer.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file ? c.file : "(no file)") + " / " +
                     (c.session_desktop ? c.session_desktop : "-") + " / " +
                     (c.desktop_session ? c.desktop_session : "-"));
        // Rows share one directory, so a row without a file removes any left there and does not
        // depend on its place in the table.
        if (c.file)
            write_registry(c.file);
        else
            std::remove(m_windir.file("registry.ini").c_str());
        auto set = [](const char* name, const char* value) {
            value ? setenv(name, value, 1) : unsetenv(name);
        };
        set("XDG_SESSION_DESKTOP", c.session_desktop);
        set("DESKTOP_SESSION", c.desktop_session);

        ASSERT_TRUE(open_winlogon());
        EXPECT_EQ(query_text(winlogon(), "Shell"), c.expected);
        close_all();
    }
}

TEST_F(Registry, EveryQueryReadsTheFileAndTheEnvironmentAfresh)
{
    // No file exists yet. The logon key opens all the same, and Shell comes from the session.
    setenv("XDG_SESSION_DESKTOP", "quorvel", 1);
    ASSERT_TRUE(open_winlogon());
    EXPECT_EQ(query_text(winlogon(), "Shell"), "quorvel");

    // The handle stays open through all three queries, so nothing read at opening time may be kept
    // with it.
    setenv("XDG_SESSION_DESKTOP", "openbox", 1);
    EXPECT_EQ(query_text(winlogon(), "Shell"), "openbox");

    write_registry(std::string(winlogon_section) + "Shell=explorer.exe\n");
    EXPECT_EQ(query_text(winlogon(), "Shell"), "explorer.exe");
    close_all();
}

TEST_F(Registry, BadHandlesAreRefused)
{
    // 0x80000004 has the high bit set like the predefined roots but is not accepted as one, so a
    // test of that bit alone would not be enough.
    const HKEY bad[] = {nullptr, HKEY(ULONG_PTR(0x1234)), HKEY(ULONG_PTR(0x80000004u)),
                        HKEY(~ULONG_PTR(0))};
    for (HKEY key : bad) {
        SCOPED_TRACE(ULONG_PTR(key));
        HKEY result = HKEY(ULONG_PTR(1));
        EXPECT_EQ(RegOpenKeyExA(key, "SOFTWARE", 0, KEY_READ, &result), ERROR_INVALID_HANDLE);
        EXPECT_EQ(result, nullptr);
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExA(key, "Shell", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    }
    // With a good root, the missing result pointer is what gets reported.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    // The predefined roots are never really closed.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    // Opening below the root once more shows that closing it had no effect.
    HKEY software = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &software), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(software), ERROR_SUCCESS);
}

} // namespace
