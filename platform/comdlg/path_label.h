// A folder's path in a label too narrow for it: the first parts give way
// to "..." so that the end, which says most, stays readable.
#pragma once

#include <windows.h>

#include <string>

namespace comdlg {

void set_path_label(HWND label, const std::string& path);

} // namespace comdlg
