// The grid that the arrange dialog lays the movable floaters out in, worked
// out on plain records so that it does not need the floater windows.
#pragma once

#include <windows.h>

// One floater as the arrangement sees it.
struct ArrangeItem {
    // The left and top of its IconRect; rewritten for every movable floater.
    LONG Left;
    LONG Top;
    bool Locked;
    // How far its caption reaches below the icon square (0 without caption).
    LONG CaptionDepth;
};

struct ArrangeRequest {
    LONG ScreenWidth;
    LONG ScreenHeight;
    // The corner button, IDC_ARRANGE_LEFT_TOP to IDC_ARRANGE_LEFT_BOTTOM.
    int Corner;
    // The number of columns or rows to divide the movable floaters into.
    int Lines;
    // Spacing in steps of 9 pixels.
    int XSpace;
    int YSpace;
};

// Places the movable items in table order, skipping grid slots that a
// locked item overlaps, and clamping every position onto the screen as
// MoveFloater does.
//
// Once the grid has run past the screen edge across the lines, every later
// line clamps onto the same positions. When one floater finds every slot of
// such a line taken, no later line can hold it either: the placement ends
// there, and that floater and all the movable ones after it are left on the
// last position tried. The result is the number of floaters left so, 0 when
// every one got a slot of its own; -1 when the corner is not one of the
// eight or Lines is below 1 (nothing is changed then).
int ArrangeLayout(const ArrangeRequest* request, ArrangeItem* items, int count);
