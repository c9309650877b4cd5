/*
 * Turns a profile name into a path and loads a file whole. The two functions share no state, and
 * the path that the first gives is fit for the second. Both leave the reason for a failure in the
 * last error.
 */
#include "kernel/profile_file.h"

#include "kernel/errno_to_error.h"
#include "kernel/windows_directory.h"
#include "win/kernel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

std::string profile_file_path(const char* name)
{
    if (!name)
        name = "win.ini";
    if (!*name) {
        SetLastError(ERROR_INVALID_NAME);
        return "";
    }
    if (std::strchr(name, '/'))
        return name;
    std::string directory = windows_directory();
    if (directory.empty())
        return "";
    return directory + "/" + name;
}

bool read_profile_file(const std::string& path, std::string& text)
{
    text.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        set_last_error_from_errno(errno);
        return false;
    }
    struct stat info;
    // open() accepts a directory for reading, so one is turned down here. The code is held in
    // `error` because close() may overwrite errno.
    int error = ::fstat(fd, &info) != 0 ? errno : (S_ISDIR(info.st_mode) ? EISDIR : 0);
    if (error) {
        ::close(fd);
        set_last_error_from_errno(error);
        return false;
    }
    // One read normally takes the whole file; the loop covers a file that
    // grows meanwhile, or one whose size the system does not report.
    size_t capacity = info.st_size > 0 ? size_t(info.st_size) + 1 : 4096;
    // The spare byte lets the end of file show without a doubling: 100 bytes get capacity 101, the
    // first read takes 100, the second asks for 1 and gets 0.
    size_t used = 0;
    for (;;) {
        if (used == capacity)
            capacity *= 2;
        text.resize(capacity);
        ssize_t got = ::read(fd, text.data() + used, capacity - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            ::close(fd);
            text.clear();
            set_last_error_from_errno(error);
            return false;
        }
        if (got == 0)
            break;
        used += size_t(got);
    }
    ::close(fd);
    // resize() padded the text with zero bytes up to the capacity; they are cut off.
    text.resize(used);
    return true;
}

} // namespace kernel
