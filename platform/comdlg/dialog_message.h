// Telling the user why a common dialog cannot do what was asked, in a
// message box over the dialog that keeps it open.
#pragma once

#include <windows.h>

#include <string>

namespace comdlg {

void tell_user(HWND dialog, const std::string& text);

} // namespace comdlg
