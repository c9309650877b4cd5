// Reading back what a control painted: the pixels of its client area that
// a test's colour match accepts, how many there are and where they lie.
#pragma once

#include <windows.h>
#include <win/testing.h>

#include <algorithm>

struct Ink {
    int count = 0;
    RECT bounds = { 0, 0, 0, 0 };
};

inline bool is_dark(COLORREF color)
{
    return GetRValue(color) < 64 && GetGValue(color) < 64 && GetBValue(color) < 64;
}

// The pixels of `area`, in `window`'s client coordinates, that `match` accepts.
template <typename Match>
Ink ink_in(HWND window, RECT area, Match match)
{
    Ink ink;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            POINT point = { x, y };
            ClientToScreen(window, &point);
            if (!match(QuorTestGetPixel(point.x, point.y)))
                continue;
            if (ink.count++ == 0)
                ink.bounds = { x, y, x + 1, y + 1 };
            ink.bounds.left = std::min<LONG>(ink.bounds.left, x);
            ink.bounds.top = std::min<LONG>(ink.bounds.top, y);
            ink.bounds.right = std::max<LONG>(ink.bounds.right, x + 1);
            ink.bounds.bottom = std::max<LONG>(ink.bounds.bottom, y + 1);
        }
    }
    return ink;
}

// The same over the whole client area.
template <typename Match>
Ink ink_in(HWND window, Match match)
{
    RECT client {};
    GetClientRect(window, &client);
    return ink_in(window, client, match);
}
