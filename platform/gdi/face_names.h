// Which installed faces a LOGFONTA asks for: the classic faces by their
// substitutes, other names as given, and pitch and family as the fallback.
#pragma once

#include <windows.h>

#include <string>

namespace gdi {

// A comma-separated family list for fontconfig, most wanted first.
std::string family_list(const LOGFONTA& logfont);

} // namespace gdi
