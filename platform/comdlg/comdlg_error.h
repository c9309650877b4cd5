// The reason the calling thread's last common dialog failed, for
// CommDlgExtendedError.
#pragma once

#include <windows.h>

namespace comdlg {

void set_error(DWORD code);

} // namespace comdlg
