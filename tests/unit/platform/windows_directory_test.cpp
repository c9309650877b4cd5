/*
 * Checks how GetWindowsDirectoryA chooses its directory from three environment variables, creates
 * it, and reports sizes and failures. The environment belongs to the whole process, so a guard
 * object saves the variables when it is built and restores them when it goes out of scope, even if
 * an assertion ends the test early.
 */
#include <windows.h>

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Sets the variables that choose the Windows directory for one test and
// puts the old values back afterwards.
class Environment {
public:
    Environment()
    {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            // Kept apart from the text because a variable that was unset and one that was empty
            // both save "" but are restored differently.
            m_had[i] = value != nullptr;
            m_old[i] = value ? value : "";
        }
    }
    ~Environment()
    {
        for (int i = 0; i < 3; ++i) {
            if (m_had[i])
                setenv(kNames[i], m_old[i].c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    void set(const char* windir, const char* config, const char* home)
    {
        // The order has to match kNames, as only the index ties a value to its variable. Null
        // unsets the variable.
        const char* values[3] = { windir, config, home };
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(kNames[i], values[i], 1);
            else
                unsetenv(kNames[i]);
        }
    }

private:
    static constexpr const char* kNames[3] = { "QUORVEL_WINDIR", "XDG_CONFIG_HOME", "HOME" };
    std::string m_old[3];
    bool m_had[3] = {};
};

std::string windows_directory()
{
    char buffer[MAX_PATH];
    UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
    // On success the result is the length without the NUL, so it stays below the buffer size.
    EXPECT_LT(length, sizeof buffer);
    return std::string(buffer, length);
}

} // namespace

TEST(WindowsDirectory, ChosenByTheEnvironmentAndCreated)
{
    TempDir base;
    Environment environment;
    std::string windir = base.file("win/dir");
    std::string config = base.file("config");
    std::string home = base.file("home");
    std::string slashed = windir + "//";
    // The first variable is used as it is, less trailing slashes; the others get /quorvel or
    // /.config/quorvel added. An empty value counts as unset, and so does a relative
    // XDG_CONFIG_HOME.
    struct Case {
        const char* windir;
        const char* config;
        const char* home;
        std::string expected;
    } cases[] = {
        { windir.c_str(), config.c_str(), home.c_str(), windir },
        { slashed.c_str(), nullptr, nullptr, windir },
        { "", config.c_str(), home.c_str(), config + "/quorvel" },
        { nullptr, config.c_str(), home.c_str(), config + "/quorvel" },
        { nullptr, "", home.c_str(), home + "/.config/quorvel" },
        { nullptr, "relative/config", home.c_str(), home + "/.config/quorvel" },
        { nullptr, nullptr, home.c_str(), home + "/.config/quorvel" },
    };
    for (const Case& c : cases) {
        // Removing the candidates before each row means that a directory found afterwards was made
        // by the call, missing parents such as win included.
        std::filesystem::remove_all(base.path() + "/win");
        std::filesystem::remove_all(config);
        std::filesystem::remove_all(home);
        environment.set(c.windir, c.config, c.home);
        EXPECT_EQ(windows_directory(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
    }
}

TEST(WindowsDirectory, BufferSizeResults)
{
    TempWindowsDir windows;
    UINT length = UINT(windows.path().size());
    char buffer[MAX_PATH];

    std::memset(buffer, 'X', sizeof buffer);
    // A path of 20 characters returns 20 when given 21 bytes, but 21 when given 20: success leaves
    // out the NUL, and the size asked for includes it.
    EXPECT_EQ(GetWindowsDirectoryA(buffer, length + 1), length);
    EXPECT_EQ(std::string(buffer), windows.path());

    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(GetWindowsDirectoryA(buffer, length), length + 1);
    EXPECT_EQ(buffer[0], 'X') << "a buffer too small is left alone";
    EXPECT_EQ(GetWindowsDirectoryA(nullptr, 0), length + 1);
}

TEST(WindowsDirectory, FailsWhenItCannotBeMade)
{
    TempDir base;
    Environment environment;
    base.write("file", "not a directory");
    // The parent is a regular file, so no directory can be made below it.
    std::string windir = base.file("file/windir");
    environment.set(windir.c_str(), nullptr, nullptr);
    char buffer[MAX_PATH];
    EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

    // Here the chosen path itself exists, but as a file.
    environment.set(base.file("file").c_str(), nullptr, nullptr);
    EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 0u);
}
