// Files dropped on the screen reach the window that accepts them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace shellapi {

// Posts WM_DROPFILES to the window under the point that accepts files (or
// its nearest ancestor that does); nothing happens when none does.
void deliver_drop(POINT screen, const std::vector<std::string>& paths);

} // namespace shellapi
