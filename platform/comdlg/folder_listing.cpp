/*
 * Sorts a folder's entries into subfolders and matching files, building the result aside and
 * moving it out at the end, so a folder that cannot be opened leaves the caller's listing as it
 * was.
 */
#include "comdlg/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace comdlg {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

bool list_folder(const std::string& folder, const FilePatterns& patterns, FolderListing& listing)
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return false;
    int fd = dirfd(dir.get());
    FolderListing found;
    while (dirent* entry = readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name.empty() || name[0] == '.')
            continue;
        // Links count as what they point to; a dangling one is skipped.
        struct stat info {};
        // Names are looked up relative to the open folder, so no path has to be joined.
        if (fstatat(fd, name.c_str(), &info, 0) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            // Folders skip the patterns, so the user can still walk through them whatever file
            // type is chosen.
            found.folders.push_back(std::move(name));
            continue;
        }
        bool executable = S_ISREG(info.st_mode) && faccessat(fd, name.c_str(), X_OK, 0) == 0;
        if (patterns.matches(name, executable))
            found.files.push_back(std::move(name));
    }
    std::sort(found.files.begin(), found.files.end(), name_before);
    std::sort(found.folders.begin(), found.folders.end(), name_before);
    listing = std::move(found);
    return true;
}

} // namespace comdlg
