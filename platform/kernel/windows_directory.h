// The Windows directory: where the settings, the data files, win.ini and
// the registry file live.
#pragma once

#include <string>

namespace kernel {

// The directory's path without a trailing '/', created when missing; the
// empty string on failure, with the last error set. The environment is
// read again at every call.
std::string windows_directory();

} // namespace kernel
