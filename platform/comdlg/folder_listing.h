// What one folder holds, as the open-file dialog lists it: the files that
// match the patterns and the folders, each sorted. Names that begin with a
// dot are hidden files here and are left out.
#pragma once

#include "comdlg/file_patterns.h"

#include <string>
#include <vector>

namespace comdlg {

struct FolderListing {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

// False, with errno set, when the folder cannot be read.
bool list_folder(const std::string& folder, const FilePatterns& patterns, FolderListing& listing);

} // namespace comdlg
