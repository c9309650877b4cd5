// What a static's style says it shows, for the static itself and for the
// dialog manager's mnemonics.
#pragma once

#include <windows.h>

namespace controls {

// True for the statics that show their window text (not icons or frames).
inline bool static_shows_text(DWORD style)
{
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        return true;
    default:
        return false;
    }
}

} // namespace controls
