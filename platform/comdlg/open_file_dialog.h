// The open-file dialog: a name field over the files of one folder, the
// folders to go to, the file types, and OK and Cancel.
#pragma once

#include "comdlg/file_filter.h"
#include "comdlg/file_patterns.h"

#include <windows.h>
#include <win/commdlg.h>

#include <string>
#include <vector>

namespace comdlg {

namespace open_file_ids {
constexpr int kName = 1152;
constexpr int kFiles = 1120;
constexpr int kFolders = 1121;
constexpr int kTypes = 1136;
constexpr int kPath = 1088;
constexpr int kReadOnly = 1040;
} // namespace open_file_ids

// What one run of the dialog starts from and ends with.
struct OpenFileRun {
    const OPENFILENAMEA* ofn = nullptr;
    std::vector<FileType> types;
    size_t type_index = 0;
    FilePatterns patterns;
    std::string folder;
    std::string name;  // the name field's first text
    bool read_only = false;
    std::string chosen;  // the full path, after OK
};

const QUOR_DLGTEMPLATE& open_file_template();
INT_PTR CALLBACK open_file_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace comdlg
