// Handing the chosen file back through OPENFILENAMEA.
#pragma once

#include <windows.h>
#include <win/commdlg.h>

#include <string>

namespace comdlg {

// Fills lpstrFile, lpstrFileTitle and the offsets; false, with nothing
// written, when the path or its name does not fit its buffer.
bool store_chosen_file(OPENFILENAMEA& ofn, const std::string& path);

// The offsets of the name and of its extension in a full path.
WORD name_offset(const std::string& path);
WORD extension_offset(const std::string& path);

} // namespace comdlg
