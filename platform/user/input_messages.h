// Mouse messages as the router makes them and the tracking loops read them.
#pragma once

#include <windows.h>

namespace user::input {

// The non-client forms of the middle button.
constexpr UINT kNcMButtonDown = 0x00A7;
constexpr UINT kNcMButtonUp = 0x00A8;
constexpr UINT kNcMButtonDblClk = 0x00A9;

inline bool is_mouse_message(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        || (message >= WM_NCMOUSEMOVE && message <= kNcMButtonDblClk);
}

inline bool is_key_message(UINT message)
{
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

} // namespace user::input
