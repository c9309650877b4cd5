/*
 * Keeps open files in a fixed table of buffered slots, so callers hold a pointer into the table
 * and free nothing. Opening resolves the name, then opens the file itself for reading or a
 * temporary beside the target for writing. Reads refill the slot's buffer through Fill and writes
 * drain it through Flush; each public call on an open file first looks its pointer up with
 * FindOpen. Written data reaches the target only in CloseDataFile, in the fixed order flush,
 * fsync, close, rename, directory sync.
 */
#include "shell/data_file.h"

#include <windows.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct DataFile {
    bool InUse;
    bool Writing;
    bool Failed;  // a write went wrong: the target must not be replaced
    bool AtEnd;
    int Fd;
    int Start;  // reading: the next unread byte of Buffer
    int Count;  // bytes held in Buffer
    char Buffer[DataFileBufferSize];
    // The file to be replaced, with a symbolic link at its end already followed where that is
    // possible.
    char Target[PATH_MAX];
    // Holds the name mkostemp made up, which the rename or the unlink at closing needs.
    char Temporary[PATH_MAX];
};

namespace {

DataFile Files[DataFileLimit];

// Only addresses are compared, so null or a stray pointer finds no match and is not dereferenced.
// A closed slot's pointer matches again once the slot is reused, so callers must drop it.
DataFile* FindOpen(DataFile* file)
{
    for (DataFile& f : Files)
        if (&f == file && f.InUse)
            return &f;
    return nullptr;
}

// The path must have room for PATH_MAX bytes, the ending zero included.
bool ResolveName(const char* name, char* path)
{
    size_t length = std::strlen(name);
    if (std::strchr(name, '/')) {
        if (length >= PATH_MAX)
            return false;
        std::memcpy(path, name, length + 1);
        return true;
    }
    char directory[PATH_MAX];
    UINT got = GetWindowsDirectoryA(directory, sizeof directory);
    if (got == 0 || got >= sizeof directory)
        return false;
    // Here got is at least 1 and leaves out the zero, so got - 1 is the last character. A
    // directory of "/" gets no second slash.
    const char* separator = directory[got - 1] == '/' ? "" : "/";
    int written = std::snprintf(path, PATH_MAX, "%s%s%s", directory, separator, name);
    return written > 0 && written < PATH_MAX;
}

// The mode a new file gets: 0666 less the umask, read without setting the
// umask under the feet of other threads.
mode_t NewFileMode()
{
    // Stays in force when the status file cannot be read or has no such line: 0666 less 022 gives
    // 0644.
    unsigned mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    return mode_t(0666 & ~mask);
}

bool OpenForReading(DataFile* f, const char* path)
{
    int fd;
    do
        fd = open(path, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat info;
    // A read-only open succeeds on a directory too, so it has to be ruled out afterwards.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        return false;
    }
    f->Fd = fd;
    return true;
}

bool OpenForWriting(DataFile* f, const char* path)
{
    // Replacing a symbolic link would cut it: the file it names is replaced.
    struct stat info;
    if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
        // When realpath fails, as for a link to a missing file, it leaves Target unspecified, so
        // the given path is copied over it.
        if (!realpath(path, f->Target))
            std::memcpy(f->Target, path, std::strlen(path) + 1);
    } else {
        std::memcpy(f->Target, path, std::strlen(path) + 1);
    }

    mode_t mode;
    if (stat(f->Target, &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return false;
        mode = info.st_mode & 07777;
    } else {
        mode = NewFileMode();
    }

    // Lying in the target's directory keeps the temporary on the same file system, which rename
    // requires.
    int written = std::snprintf(f->Temporary, PATH_MAX, "%s.XXXXXX", f->Target);
    if (written <= 0 || written >= PATH_MAX)
        return false;
    // The file is created with mode 0600, hence the fchmod below. As fchmod ignores the umask,
    // NewFileMode has to take it off itself.
    int fd = mkostemp(f->Temporary, O_CLOEXEC);
    if (fd < 0)
        return false;
    // Permissions are not worth failing for: the data matters.
    (void)fchmod(fd, mode);
    f->Fd = fd;
    return true;
}

bool WriteAll(int fd, const char* bytes, int count)
{
    // One write may take fewer bytes than asked for, so the rest is offered again.
    while (count > 0) {
        ssize_t done = write(fd, bytes, size_t(count));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += done;
        count -= int(done);
    }
    return true;
}

// A failure sticks: later calls return false without writing, and CloseDataFile then leaves the
// target alone.
bool Flush(DataFile* f)
{
    if (f->Failed)
        return false;
    if (f->Count && !WriteAll(f->Fd, f->Buffer, f->Count))
        f->Failed = true;
    f->Count = 0;
    return !f->Failed;
}

// Overwrites the whole buffer, so it may be called only when Start has reached Count. At the end
// both stay equal, and further reads come back here and stop at AtEnd.
bool Fill(DataFile* f)
{
    if (f->AtEnd)
        return false;
    ssize_t got;
    do
        got = read(f->Fd, f->Buffer, sizeof f->Buffer);
    while (got < 0 && errno == EINTR);
    // A read error ends the file like its end does.
    if (got <= 0) {
        f->AtEnd = true;
        return false;
    }
    f->Start = 0;
    f->Count = int(got);
    return true;
}

// Makes the rename itself durable; a failure here loses nothing.
void SyncDirectoryOf(const char* path)
{
    char directory[PATH_MAX];
    // "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".".
    const char* slash = std::strrchr(path, '/');
    size_t length = slash ? size_t(slash - path) : 0;
    if (!slash)
        std::strcpy(directory, ".");
    else if (length == 0)
        std::strcpy(directory, "/");
    else {
        std::memcpy(directory, path, length);
        directory[length] = 0;
    }
    int fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)fsync(fd);
        close(fd);
    }
}

} // namespace

DataFile* OpenDataFile(const char* name, const char* mode)
{
    if (!name || !*name || !mode)
        return nullptr;
    bool writing = std::strcmp(mode, "w") == 0;
    if (!writing && std::strcmp(mode, "r") != 0)
        return nullptr;

    DataFile* f = nullptr;
    for (DataFile& slot : Files)
        if (!slot.InUse) {
            f = &slot;
            break;
        }
    if (!f)
        return nullptr;

    char path[PATH_MAX];
    if (!ResolveName(name, path))
        return nullptr;
    if (!(writing ? OpenForWriting(f, path) : OpenForReading(f, path)))
        return nullptr;
    // The slot is claimed only now, so a failed open above leaves it free.
    f->InUse = true;
    f->Writing = writing;
    f->Failed = false;
    f->AtEnd = false;
    f->Start = 0;
    f->Count = 0;
    return f;
}

char* ReadDataLine(char* buffer, int size, DataFile* file)
{
    if (!buffer || size <= 0)
        return nullptr;
    buffer[0] = 0;
    DataFile* f = FindOpen(file);
    if (!f || f->Writing)
        return nullptr;

    int length = 0;
    while (length < size - 1) {
        if (f->Start == f->Count && !Fill(f))
            break;
        int room = size - 1 - length;
        int held = f->Count - f->Start;
        int take = room < held ? room : held;
        const char* from = f->Buffer + f->Start;
        // Only the bytes that still fit are searched. With size 5, "abcdef\n" comes back as "abcd"
        // and then "ef\n".
        const void* feed = std::memchr(from, '\n', size_t(take));
        if (feed)
            take = int(static_cast<const char*>(feed) - from) + 1;
        std::memcpy(buffer + length, from, size_t(take));
        length += take;
        f->Start += take;
        if (feed)
            break;
    }
    buffer[length] = 0;
    // A blank line still holds its line feed and has length 1, so length 0 can only mean that
    // nothing was read.
    return length ? buffer : nullptr;
}

bool WriteDataText(const char* text, DataFile* file)
{
    DataFile* f = FindOpen(file);
    if (!f || !f->Writing || !text || f->Failed)
        return false;
    size_t length = std::strlen(text);
    while (length) {
        size_t room = size_t(DataFileBufferSize - f->Count);
        size_t take = length < room ? length : room;
        std::memcpy(f->Buffer + f->Count, text, take);
        f->Count += int(take);
        text += take;
        length -= take;
        // The disk is touched only when the buffer is full, so an error may show up in a later
        // call or at closing. From an empty buffer, 5000 bytes write out 4096 and leave 904
        // waiting.
        if (f->Count == DataFileBufferSize && !Flush(f))
            return false;
    }
    return true;
}

bool CloseDataFile(DataFile* file)
{
    DataFile* f = FindOpen(file);
    if (!f)
        return false;
    f->InUse = false;
    if (!f->Writing) {
        close(f->Fd);
        return true;
    }
    // The data must be on the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    bool ok = Flush(f) && fsync(f->Fd) == 0;
    // Runs even after a failed flush, so that the descriptor is given back.
    if (close(f->Fd) != 0)
        ok = false;
    if (ok && rename(f->Temporary, f->Target) != 0)
        ok = false;
    if (ok)
        SyncDirectoryOf(f->Target);
    else
        unlink(f->Temporary);
    return ok;
}
