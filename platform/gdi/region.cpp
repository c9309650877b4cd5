/*
 * Wraps cairo's reference-counted regions in value objects. Copying or assigning shares one region
 * and adjusts its count, while the intersecting and subtracting methods change a private deep copy
 * and pass it to the adopting constructor, so no other holder sees the change. A default-made
 * object holds no region at all; is_empty, contains, extents and rect_count read that as empty.
 */
#include "gdi/region.h"

namespace gdi {

Region::Region(const RECT& rect)
{
    if (rect_is_empty(rect)) {
        m_region = cairo_region_create();
        return;
    }
    cairo_rectangle_int_t r = cairo_rect(rect);
    m_region = cairo_region_create_rectangle(&r);
}

Region Region::copy_of(const cairo_region_t* region)
{
    return Region(region ? cairo_region_copy(region) : cairo_region_create());
}

Region::~Region()
{
    if (m_region)
        cairo_region_destroy(m_region);
}

Region::Region(const Region& other) : m_region(other.m_region)
{
    if (m_region)
        cairo_region_reference(m_region);
}

// Assigning between two handles on one region leaves its count as it was: up one, then down one.
Region& Region::operator=(const Region& other)
{
    if (this != &other) {
        if (other.m_region)
            cairo_region_reference(other.m_region);
        if (m_region)
            cairo_region_destroy(m_region);
        m_region = other.m_region;
    }
    return *this;
}

Region Region::intersected(const RECT& rect) const
{
    cairo_region_t* result = m_region ? cairo_region_copy(m_region) : cairo_region_create();
    // An inverted rect, say left 10 and right 5, would give a width of -5. Zeroed first, it has no
    // area and the result is empty.
    cairo_rectangle_int_t r = cairo_rect(rect_is_empty(rect) ? RECT{} : rect);
    cairo_region_intersect_rectangle(result, &r);
    return Region(result);
}

Region Region::intersected(const Region& other) const
{
    cairo_region_t* result = m_region ? cairo_region_copy(m_region) : cairo_region_create();
    // A null region counts as empty, so the copy is emptied by subtracting it from itself.
    if (other.m_region)
        cairo_region_intersect(result, other.m_region);
    else
        cairo_region_subtract(result, result);
    return Region(result);
}

Region Region::subtracted(const RECT& rect) const
{
    cairo_region_t* result = m_region ? cairo_region_copy(m_region) : cairo_region_create();
    if (!rect_is_empty(rect)) {
        cairo_rectangle_int_t r = cairo_rect(rect);
        cairo_region_subtract_rectangle(result, &r);
    }
    return Region(result);
}

bool Region::is_empty() const { return !m_region || cairo_region_is_empty(m_region); }

bool Region::contains(int x, int y) const { return m_region && cairo_region_contains_point(m_region, x, y); }

RECT Region::extents() const
{
    if (is_empty())
        return RECT{};
    cairo_rectangle_int_t r;
    cairo_region_get_extents(m_region, &r);
    return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

int Region::rect_count() const { return m_region ? cairo_region_num_rectangles(m_region) : 0; }

// Needs a non-null region and an index from 0 to rect_count() - 1; neither is checked here.
RECT Region::rect_at(int index) const
{
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(m_region, index, &r);
    return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

} // namespace gdi
