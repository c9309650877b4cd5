/*
 * Replaces a file by filling a hidden temporary file in the same directory and renaming it over
 * the target. The steps run in a fixed order: resolve links, create, copy mode and owner, write,
 * flush, rename, then sync the directory. The temporary file's object owns both descriptor and
 * path, so an early return at any step cleans up through its destructor. Failures leave their
 * reason in errno, which is also turned into the last error.
 */
#include "kernel/atomic_file.h"

#include "kernel/errno_to_error.h"
#include "win/kernel.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

namespace {

// Closes the descriptor and removes the temporary file unless it was
// renamed into place.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        // close and unlink may overwrite errno, which the caller still reads as the reason for the
        // failure.
        int saved = errno;
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
        errno = saved;
    }

    // Opens a new file next to the target, since rename works only within one file system. O_EXCL
    // refuses a name that exists; that case is retried with a new name, up to 100 times, while
    // other errors end the attempt at once.
    bool create(const std::string& target, mode_t mode)
    {
        static std::atomic<unsigned> counter { 0 };
        std::string::size_type slash = target.rfind('/');
        std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
        std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        for (int attempt = 0; attempt < 100; ++attempt) {
            char suffix[64];
            std::snprintf(suffix, sizeof suffix, ".%ld.%u.%lx", long(getpid()),
                          counter.fetch_add(1), long(std::clock()) ^ long(std::time(nullptr)));
            // For a target "/a/b.ini" the name is "/a/.b.ini" followed by the process id, the
            // counter, a time value in hex and ".tmp".
            std::string path = directory + "." + name + suffix + ".tmp";
            m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_fd >= 0) {
                // The path is recorded only after a successful open, so the destructor never
                // unlinks a file that this object did not create.
                m_path = path;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    bool write_all(std::string_view content)
    {
        while (!content.empty()) {
            ssize_t written = ::write(m_fd, content.data(), content.size());
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            // write may take only part of the data; the loop goes on with the rest.
            content.remove_prefix(size_t(written));
        }
        return true;
    }

    bool flush_and_close()
    {
        if (::fsync(m_fd) != 0)
            return false;
        int fd = m_fd;
        // Cleared before the close, so that the destructor does not close the same number again,
        // even when close reports an error.
        m_fd = -1;
        return ::close(fd) == 0;
    }

    bool rename_to(const std::string& target)
    {
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            return false;
        // After the rename the temporary name is gone; an empty path tells the destructor that
        // nothing is left to unlink.
        m_path.clear();
        return true;
    }

    int fd() const { return m_fd; }

private:
    std::string m_path;
    int m_fd = -1;
};

// The file that is really replaced: the target of a symbolic link, so that
// a linked settings file stays linked.
std::string resolved_target(const std::string& path)
{
    struct stat info;
    // A path that does not exist or is no link is used as it stands.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string target = real;
    std::free(real);
    return target;
}

void sync_directory_of(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    // A path without a slash lies in the current directory. Errors here are ignored, because the
    // new content is already in place.
    std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool fail()
{
    set_last_error_from_errno(errno);
    return false;
}

} // namespace

bool write_file_atomically(const std::string& path, std::string_view content)
{
    std::string target = resolved_target(path);
    struct stat old;
    bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) {
        errno = EISDIR;
        return fail();
    }

    TemporaryFile temporary;
    if (!temporary.create(target, 0666)) {
        if (errno != ENOENT)
            return fail();
        // The file's directory is missing, not the file.
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (replacing) {
        // The mode given to open is reduced by the umask, so the old permission bits are set
        // explicitly.
        if (::fchmod(temporary.fd(), old.st_mode & 07777) != 0)
            return fail();
        // Only possible for a privileged writer; an ordinary user's file is
        // already theirs.
        if (::fchown(temporary.fd(), old.st_uid, old.st_gid) != 0 && errno != EPERM)
            return fail();
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    if (!temporary.write_all(content) || !temporary.flush_and_close() ||
        !temporary.rename_to(target))
        return fail();
    // The rename is a change to the directory, which needs its own flush to survive a crash.
    sync_directory_of(target);
    set_last_error_from_errno(0);
    return true;
}

} // namespace kernel
