/*
 * Resolves a program word to a path or an error code. A word with a slash is checked as one path,
 * with the reason when it will not do; any other is tried against the entries of PATH in order,
 * and the first runnable file wins. Both ways make relative paths absolute first.
 */
#include "kernel/program_search.h"

#include "kernel/environment.h"
#include "kernel/errno_to_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace {

bool is_directory(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string parent_of(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A relative base is itself taken from the current directory: in /home/u, base "work" and path
// "tool" give /home/u/work/tool. Dots are not resolved.
std::string absolute(const std::string& path, const std::optional<std::string>& base)
{
    if (!path.empty() && path[0] == '/')
        return path;
    std::string from = base ? *base : current_directory();
    if (from.empty() || from[0] != '/')
        from = current_directory() + "/" + from;
    return from + "/" + path;
}

// Directories usually carry execute bits too, hence the test for a regular file. AT_EACCESS asks
// for the effective user, as execve does; access() would ask for the real one.
bool is_runnable_file(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
        && faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

// The fallback serves only an unset PATH. One that is set but empty yields a single empty entry.
std::string search_path()
{
    if (std::optional<std::string> path = environment_value("PATH"))
        return *path;
    return "/usr/local/bin:/usr/bin:/bin";
}

} // namespace

std::string current_directory()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

ProgramLookup check_program_path(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        int error = errno;
        // ENOENT does not tell whether the file or a directory above it is missing, so the parent
        // is looked up as well.
        if (error == ENOENT)
            return { {}, DWORD(is_directory(parent_of(path)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND) };
        return { {}, kernel::error_from_errno(error) };
    }
    if (!S_ISREG(info.st_mode))
        return { {}, ERROR_BAD_FORMAT };
    // stat() got through the directories already, so EACCES here means the file lacks execute
    // permission.
    if (faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0)
        return { {}, errno == EACCES ? DWORD(ERROR_BAD_FORMAT) : kernel::error_from_errno(errno) };
    return { path, 0 };
}

ProgramLookup find_program(const std::string& word, const std::optional<std::string>& directory)
{
    if (word.empty())
        return { {}, ERROR_FILE_NOT_FOUND };
    // A relative path names a program from where we are, as the user who
    // typed it sees it, not from the directory it will start in.
    if (word.find('/') != std::string::npos)
        return check_program_path(absolute(word, std::nullopt));

    std::string path = search_path();
    size_t start = 0;
    for (;;) {
        size_t end = path.find(':', start);
        // "/bin::/usr/bin" gives "/bin", "" and "/usr/bin"; a trailing colon gives an empty last
        // entry.
        std::string entry = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty entry is the directory the program starts in.
        std::string candidate = absolute((entry.empty() ? std::string(".") : entry) + "/" + word, directory);
        if (is_runnable_file(candidate))
            return { candidate, 0 };
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return { {}, ERROR_FILE_NOT_FOUND };
}
