// Where a profile file lies, and reading one whole.
#pragma once

#include <string>

namespace kernel {

// A name without a '/' lies in the Windows directory; any other is used as
// given. NULL names win.ini. The empty string on failure, with the last
// error set.
std::string profile_file_path(const char* name);

// The file's bytes; a missing file reads as empty. False, with the last
// error set, when the file exists but cannot be read.
bool read_profile_file(const std::string& path, std::string& text);

} // namespace kernel
