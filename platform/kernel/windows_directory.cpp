/*
 * Picks a directory from the environment, creates it when it is missing and hands its path to
 * callers of GetWindowsDirectoryA. The choice falls from QUORVEL_WINDIR to XDG_CONFIG_HOME to the
 * home directory, and an empty string passed up this chain means that there was nothing to choose.
 * windows_directory() sets the last error before it returns empty, so the exported function only
 * has to return 0.
 */
#include "kernel/windows_directory.h"

#include "kernel/errno_to_error.h"
#include "win/kernel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kernel {

namespace {

// A variable that is unset and one that is set to nothing both come back empty, so callers test
// for empty() alone.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string home_directory()
{
    std::string home = environment("HOME");
    if (!home.empty())
        return home;
    // A session without HOME still has an entry in the user database.
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit. The strings of `entry` lie in this buffer, so
    // pw_dir has to be copied out before it goes.
    std::vector<char> buffer(hint > 0 ? size_t(hint) : 16384);
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return "";
}

std::string configured_directory()
{
    std::string directory = environment("QUORVEL_WINDIR");
    if (!directory.empty())
        return directory;
    // The base directory rules ignore a relative XDG_CONFIG_HOME.
    std::string config = environment("XDG_CONFIG_HOME");
    if (!config.empty() && config[0] == '/')
        return config + "/quorvel";
    std::string home = home_directory();
    if (home.empty())
        return "";
    return home + "/.config/quorvel";
}

std::string without_trailing_separators(std::string path)
{
    // "/srv/win//" becomes "/srv/win", while the root "/" stays as it is.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool is_directory(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p, with the private mode that configuration directories get.
int make_directories(const std::string& path)
{
    if (is_directory(path))
        return 0;
    // The search starts at 1 to pass over a leading '/'. "/a/b" makes "/a" first and then, with
    // slash at npos, the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST is also what mkdir reports for a plain file of that name, so the end result is tested
    // once more.
    return is_directory(path) ? 0 : ENOTDIR;
}

} // namespace

std::string windows_directory()
{
    std::string directory = without_trailing_separators(configured_directory());
    if (directory.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return "";
    }
    if (int error = make_directories(directory)) {
        set_last_error_from_errno(error);
        return "";
    }
    return directory;
}

} // namespace kernel

QAPI UINT GetWindowsDirectoryA(LPSTR buffer, UINT size)
{
    std::string directory = kernel::windows_directory();
    if (directory.empty())
        return 0;
    // For a path of 10 characters a size of 10 returns 11, the size needed, and writes nothing; a
    // size of 11 copies and returns 10.
    if (!buffer || size <= directory.size())
        return UINT(directory.size() + 1);
    std::memcpy(buffer, directory.c_str(), directory.size() + 1);
    return UINT(directory.size());
}
