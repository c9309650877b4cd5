/*
 * Computes where the movable floaters go, working only on the records it is given. ArrangeLayout
 * derives the gaps and the number of floaters per line, turns the corner into a starting slot with
 * signed steps, and walks the slots line by line. Each slot is clamped onto the screen and then
 * tested against the locked items, which are obstacles and are never changed.
 */
#include "floaters/arrange_layout.h"

#include "floaters/floaters.h"
#include "resources/quordlg.h"

namespace {

// A negative step runs leftwards or upwards from the far edge. With Columns set, a line is filled
// along Y and the next line lies one StepX further; otherwise the axes swap roles.
struct ArrangeGrid {
    LONG FirstX;
    LONG FirstY;
    LONG StepX;
    LONG StepY;
    bool Columns;
};

// The same clamp as MoveFloater's, so that the slots tested here are where
// the floaters end up.
LONG ClampOntoScreen(LONG value, LONG screenSize, LONG size)
{
    if (value > screenSize - size)
        value = screenSize - size;
    // Tested last, so that a screen smaller than the floater gives 0 and not a negative place.
    if (value < 0)
        value = 0;
    return value;
}

bool OverlapsLocked(const ArrangeItem* items, int count, LONG left, LONG top)
{
    for (int j = 0; j < count; ++j) {
        if (!items[j].Locked)
            continue;
        // Squares that merely touch do not overlap: a locked item exactly FloaterWidth to the
        // right leaves the slot free. Captions are not considered.
        if (left < items[j].Left + FloaterWidth && items[j].Left < left + FloaterWidth
            && top < items[j].Top + FloaterHeight && items[j].Top < top + FloaterHeight)
            return true;
    }
    return false;
}

// Returns count when no movable item is left, which ends the loops that use it.
int NextMovable(const ArrangeItem* items, int count, int from)
{
    while (from < count && items[from].Locked)
        ++from;
    return from;
}

} // namespace

int ArrangeLayout(const ArrangeRequest* request, ArrangeItem* items, int count)
{
    if (request->Corner < IDC_ARRANGE_LEFT_TOP || request->Corner > IDC_ARRANGE_LEFT_BOTTOM || request->Lines < 1)
        return -1;

    // The vertical gap also leaves room for the deepest caption.
    int movable = 0;
    LONG gx = 9 * request->XSpace;
    LONG gy = 9 * request->YSpace;
    for (int i = 0; i < count; ++i) {
        if (items[i].Locked)
            continue;
        ++movable;
        if (items[i].CaptionDepth > gy)
            gy = items[i].CaptionDepth;
    }
    if (movable == 0)
        return 0;

    // Rounded up: 10 movable floaters in 3 lines give (10 + 2) / 3 = 4 per line, so 4, 4 and 2.
    const int perLine = (movable + request->Lines - 1) / request->Lines;
    // The margin is half the gap but at least 9: a spacing of 8 gives a gap of 72 and a margin of
    // 36, a spacing of 1 gives 9.
    const LONG mx = gx / 2 < 9 ? 9 : gx / 2;
    const LONG my = gy / 2 < 9 ? 9 : gy / 2;
    const LONG sx = gx + FloaterWidth;
    const LONG sy = gy + FloaterHeight;
    const LONG width = request->ScreenWidth;
    const LONG height = request->ScreenHeight;
    const LONG left = mx;
    const LONG right = width - mx - FloaterWidth;
    const LONG top = my;
    // Leaves the whole vertical gap below the lowest icon, not just the margin, so that its
    // caption fits under it.
    const LONG bottom = height - sy;

    ArrangeGrid grid {};
    switch (request->Corner) {
    case IDC_ARRANGE_LEFT_TOP:
        grid = {left, top, sx, sy, true};
        break;
    case IDC_ARRANGE_TOP_LEFT:
        grid = {left, top, sx, sy, false};
        break;
    case IDC_ARRANGE_TOP_RIGHT:
        grid = {right, top, -sx, sy, false};
        break;
    case IDC_ARRANGE_RIGHT_TOP:
        grid = {right, top, -sx, sy, true};
        break;
    case IDC_ARRANGE_RIGHT_BOTTOM:
        grid = {right, bottom, -sx, -sy, true};
        break;
    case IDC_ARRANGE_BOTTOM_RIGHT:
        grid = {right, bottom, -sx, -sy, false};
        break;
    case IDC_ARRANGE_BOTTOM_LEFT:
        grid = {left, bottom, sx, -sy, false};
        break;
    default: // IDC_ARRANGE_LEFT_BOTTOM
        grid = {left, bottom, sx, -sy, true};
        break;
    }

    LONG x = grid.FirstX;
    LONG y = grid.FirstY;
    int inLine = 0;
    // Whether every slot of the current line so far was taken and lay past
    // the screen edge across the lines.
    bool lineLost = true;
    int i = NextMovable(items, count, 0);
    while (i < count) {
        // x and y themselves stay unclamped, so that the steps remain even and the comparison
        // below can tell when a line has left the screen.
        const LONG placedX = ClampOntoScreen(x, width, FloaterWidth);
        const LONG placedY = ClampOntoScreen(y, height, FloaterHeight);
        items[i].Left = placedX;
        items[i].Top = placedY;
        const bool clampedAcross = grid.Columns ? placedX != x : placedY != y;

        if (grid.Columns)
            y += grid.StepY;
        else
            x += grid.StepX;
        ++inLine;

        const bool taken = OverlapsLocked(items, count, placedX, placedY);
        // A refused slot does not use up the line's quota; the line goes on until it holds perLine
        // floaters or reaches the edge.
        if (taken)
            --inLine;
        if (!taken || !clampedAcross)
            lineLost = false;

        bool full;
        if (grid.Columns)
            full = grid.StepY > 0 ? y > height - sy : y < my;
        else
            full = grid.StepX > 0 ? x > width - sx : x < mx;
        if (inLine == perLine || full) {
            if (lineLost) {
                // Every later line clamps onto the slots just refused.
                int leftOver = 0;
                for (int k = i; k < count; k = NextMovable(items, count, k + 1)) {
                    items[k].Left = placedX;
                    items[k].Top = placedY;
                    ++leftOver;
                }
                return leftOver;
            }
            inLine = 0;
            lineLost = true;
            if (grid.Columns) {
                y = grid.FirstY;
                x += grid.StepX;
            } else {
                x = grid.FirstX;
                y += grid.StepY;
            }
        }

        // After a refusal the same floater tries the next slot, which overwrites the place just
        // written.
        if (!taken)
            i = NextMovable(items, count, i + 1);
    }
    return 0;
}
