// The rectangle helpers. A rectangle includes its left and top edges and
// excludes its right and bottom ones.
#include "win/user.h"

#include <algorithm>

QAPI BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = { left, top, right, bottom };
    return TRUE;
}

QAPI BOOL SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

QAPI BOOL CopyRect(LPRECT dest, const RECT* src)
{
    if (!dest || !src)
        return FALSE;
    *dest = *src;
    return TRUE;
}

// A null or inverted rectangle counts as empty too.
QAPI BOOL IsRectEmpty(const RECT* rect)
{
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

QAPI BOOL PtInRect(const RECT* rect, POINT point)
{
    // { 0, 0, 10, 10 } contains (0, 0) and (9, 9) but not (10, 10).
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top
        && point.y < rect->bottom;
}

QAPI BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

QAPI BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    // Both sides move, so the width grows by twice `dx`. Negative values shrink and may invert: {
    // 0, 0, 10, 10 } by -6 gives { 6, 6, 4, 4 }, which IsRectEmpty calls empty.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

QAPI BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    // Built aside so that `dest` may be one of the inputs, as in invalidate_window. Rectangles
    // that merely touch give an empty result.
    RECT result = { std::max(a->left, b->left), std::max(a->top, b->top),
                    std::min(a->right, b->right), std::min(a->bottom, b->bottom) };
    if (IsRectEmpty(&result)) {
        SetRectEmpty(dest);
        return FALSE;
    }
    *dest = result;
    return TRUE;
}

QAPI BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    // Empty inputs are left out, or { 0, 0, 0, 0 } would stretch the union to the origin.
    // close_window_dc relies on this when nothing was drawn.
    bool a_empty = IsRectEmpty(a);
    bool b_empty = IsRectEmpty(b);
    if (a_empty && b_empty) {
        SetRectEmpty(dest);
        return FALSE;
    }
    if (a_empty) {
        *dest = *b;
        return TRUE;
    }
    if (b_empty) {
        *dest = *a;
        return TRUE;
    }
    *dest = { std::min(a->left, b->left), std::min(a->top, b->top),
              std::max(a->right, b->right), std::max(a->bottom, b->bottom) };
    return TRUE;
}

QAPI BOOL EqualRect(const RECT* a, const RECT* b)
{
    if (!a || !b)
        return FALSE;
    // Compares edges, not areas: two empty rectangles with different edges are unequal.
    return a->left == b->left && a->top == b->top && a->right == b->right
        && a->bottom == b->bottom;
}
