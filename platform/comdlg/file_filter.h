// The file types of an open-file dialog: lpstrFilter's pairs of a
// description and its patterns.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace comdlg {

struct FileType {
    std::string description;
    std::string patterns;
};

// The pairs up to the first empty text; none for a null filter.
std::vector<FileType> read_file_types(LPCSTR filter);

} // namespace comdlg
