// A shared, immutable cairo region: copies share one region, and every
// change makes a new one, so saved DC states can keep theirs cheaply.
#pragma once

#include <windows.h>

#include <cairo.h>

namespace gdi {

// Null and empty differ: a default-made Region is null, while one built from an empty rectangle
// holds a real region with no area. Callers that must tell "no region" from "nothing" use
// is_null().
class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);
    // Copies `region` (null gives an empty Region).
    static Region copy_of(const cairo_region_t* region);
    ~Region();
    Region(const Region& other);
    Region& operator=(const Region& other);

    bool is_null() const { return m_region == nullptr; }
    // Borrowed: valid only while some Region still holds a reference.
    const cairo_region_t* get() const { return m_region; }

    Region intersected(const RECT& rect) const;
    Region intersected(const Region& other) const;
    Region subtracted(const RECT& rect) const;

    bool is_empty() const;
    bool contains(int x, int y) const;
    RECT extents() const;
    int rect_count() const;
    RECT rect_at(int index) const;

private:
    // Takes over the caller's reference without adding one, so the caller must not destroy the
    // region afterwards.
    explicit Region(cairo_region_t* adopted) : m_region(adopted) {}
    cairo_region_t* m_region = nullptr;
};

// Does not sort the edges: an inverted rectangle gives a negative size, so test rect_is_empty
// first.
inline cairo_rectangle_int_t cairo_rect(const RECT& rect)
{
    return cairo_rectangle_int_t{int(rect.left), int(rect.top), int(rect.right - rect.left),
                                 int(rect.bottom - rect.top)};
}

inline bool rect_is_empty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// Right and bottom are exclusive, so rectangles that only touch do not meet: 0..10 and 10..20 give
// left 10, right 10, hence RECT{}.
inline RECT rect_intersection(const RECT& a, const RECT& b)
{
    RECT result{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (rect_is_empty(result))
        return RECT{};
    return result;
}

// The bounding box of both. Empty inputs are skipped, otherwise RECT{} would stretch the result to
// the origin.
inline RECT rect_union(const RECT& a, const RECT& b)
{
    if (rect_is_empty(a))
        return b;
    if (rect_is_empty(b))
        return a;
    return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

inline RECT offset_rect(RECT rect, POINT by)
{
    rect.left += by.x;
    rect.right += by.x;
    rect.top += by.y;
    rect.bottom += by.y;
    return rect;
}

} // namespace gdi
