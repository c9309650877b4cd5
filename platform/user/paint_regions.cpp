/*
 * Works out what has to be repainted and where drawing may go. Invalidation adds to a window's
 * update region, in its client coordinates, and validation subtracts from it and frees it once
 * empty, so a null region means that no client painting is due. Paintable regions and damage use
 * the coordinates of the top-level window instead, which origin_in_top finds by walking up the
 * parents. The expose functions turn an area that a child gave up into invalidations of the
 * windows around it.
 */
#include "user/paint_regions.h"

#include "user/window_tree.h"

namespace user {

namespace {

RECT client_size(const Window* w)
{
    const RECT& c = w->client_rect;
    return { 0, 0, c.right - c.left, c.bottom - c.top };
}

cairo_rectangle_int_t to_cairo(const RECT& r)
{
    // An inverted rectangle gets size 0 instead of a negative one: left 10 and right 4 give width
    // 0.
    return { r.left, r.top, std::max<int>(r.right - r.left, 0), std::max<int>(r.bottom - r.top, 0) };
}

bool shown_with_ancestors(const Window* w)
{
    for (; w; w = w->parent) {
        if (!w->visible)
            return false;
    }
    return true;
}

bool transparent(const Window* w)
{
    return (w->ex_style & WS_EX_TRANSPARENT) != 0;
}

// The window's rectangle in its top-level window's coordinates.
RECT rect_in_top(const Window* w, bool client)
{
    POINT origin = origin_in_top(w, client);
    RECT size = client ? client_size(w)
                       : RECT { 0, 0, w->window_rect.right - w->window_rect.left,
                                w->window_rect.bottom - w->window_rect.top };
    OffsetRect(&size, origin.x, origin.y);
    return size;
}

void subtract_rect(cairo_region_t* region, const RECT& r)
{
    cairo_rectangle_int_t cr = to_cairo(r);
    cairo_region_subtract_rectangle(region, &cr);
}

void intersect_rect(cairo_region_t* region, const RECT& r)
{
    cairo_rectangle_int_t cr = to_cairo(r);
    cairo_region_intersect_rectangle(region, &cr);
}

} // namespace

bool has_frame(const Window* w)
{
    // client_rect is relative to the window's own corner, so the two are equal only when the
    // client area fills the window. A 100 by 80 window with client { 2, 20, 98, 78 } has a frame.
    RECT whole { 0, 0, w->window_rect.right - w->window_rect.left, w->window_rect.bottom - w->window_rect.top };
    return !EqualRect(&whole, &w->client_rect);
}

POINT origin_in_top(const Window* w, bool client)
{
    POINT origin { 0, 0 };
    if (client) {
        origin.x += w->client_rect.left;
        origin.y += w->client_rect.top;
    }
    // Stops at the top-level window, whose parent is the root, so its place on the screen is not
    // added. A child at left 10 with client left 2, in a top-level window with client left 4, gets
    // 2 + 10 + 4 = 16.
    for (const Window* up = w; up->parent && up->parent->parent; up = up->parent) {
        const Window* parent = up->parent;
        origin.x += up->window_rect.left + parent->client_rect.left;
        origin.y += up->window_rect.top + parent->client_rect.top;
    }
    return origin;
}

cairo_region_t* paintable_region(const Window* w, bool client)
{
    cairo_region_t* region = cairo_region_create();
    // The root window has no parent and gets an empty region as well.
    if (!shown_with_ancestors(w) || !w->parent)
        return region;
    cairo_rectangle_int_t own = to_cairo(rect_in_top(w, client));
    cairo_region_union_rectangle(region, &own);
    // At each level the region is cut to the parent's client area and loses the siblings above.
    // Top-level windows do not cut each other, as the walk ends below the root.
    for (const Window* up = w; up->parent && up->parent->parent; up = up->parent) {
        const Window* parent = up->parent;
        intersect_rect(region, rect_in_top(parent, true));
        for (const Window* sibling : parent->children) {
            // Children are listed from the top down, so those from `up` onwards lie below and
            // cover nothing.
            if (sibling == up)
                break;
            if (sibling->visible && !transparent(sibling))
                subtract_rect(region, rect_in_top(sibling, false));
        }
    }
    // Visible children are taken out with their frames, whatever the styles of the window or the
    // child.
    for (const Window* child : w->children) {
        if (child->visible)
            subtract_rect(region, rect_in_top(child, false));
    }
    return region;
}

void invalidate_window(Window* w, const RECT* rect, bool erase, bool children)
{
    if (!shown_with_ancestors(w) || (w->style & WS_MINIMIZE))
        return;
    RECT area = client_size(w);
    // A rectangle outside the client area adds nothing here, but the children are still visited
    // and clip it for themselves.
    if (rect && !IntersectRect(&area, &area, rect))
        area = {};
    if (!IsRectEmpty(&area)) {
        if (!w->update)
            w->update = cairo_region_create();
        cairo_rectangle_int_t cr = to_cairo(area);
        cairo_region_union_rectangle(w->update, &cr);
        // Only ever set here, so an earlier erase request survives a later call without `erase`.
        if (erase)
            w->erase_pending = true;
    }
    if (!children)
        return;
    for (Window* child : w->children) {
        if (!child->visible)
            continue;
        if (!rect) {
            invalidate_window(child, nullptr, erase, true);
            continue;
        }
        // The part of `rect` over the child, in the child's client coordinates.
        RECT over = *rect;
        OffsetRect(&over, -(child->window_rect.left + child->client_rect.left),
                   -(child->window_rect.top + child->client_rect.top));
        invalidate_window(child, &over, erase, true);
    }
}

void invalidate_whole(Window* w)
{
    if (!shown_with_ancestors(w))
        return;
    w->frame_pending = has_frame(w);
    invalidate_window(w, nullptr, true, true);
    // The frames of the children too.
    for (Window* child : subtree_of(w)) {
        if (child != w && child->visible)
            child->frame_pending = has_frame(child);
    }
}

namespace {

void expose_siblings(Window* child, const RECT& rect)
{
    // Siblings above and below are both invalidated; paintable_region later keeps the lower ones
    // from drawing over the upper. `rect` and window_rect share the parent's client coordinates.
    for (Window* sibling : child->parent->children) {
        if (sibling == child || !sibling->visible)
            continue;
        RECT overlap;
        if (!IntersectRect(&overlap, &sibling->window_rect, &rect))
            continue;
        OffsetRect(&overlap, -(sibling->window_rect.left + sibling->client_rect.left),
                   -(sibling->window_rect.top + sibling->client_rect.top));
        invalidate_window(sibling, &overlap, true, true);
        // Invalidation clips to the client area, so an overlap with the frame alone would
        // otherwise go unnoticed.
        if (has_frame(sibling))
            sibling->frame_pending = true;
    }
}

} // namespace

// Does nothing for a top-level window. The parent is invalidated without its children because
// expose_siblings gives each of them its own overlap.
void expose_parent_area(Window* child, const RECT& rect)
{
    Window* parent = child->parent;
    if (!parent || !parent->parent)
        return;
    // `rect` is in the parent's client coordinates already.
    invalidate_window(parent, &rect, true, false);
    expose_siblings(child, rect);
}

void expose_overlapping_siblings(Window* child)
{
    if (child->parent && child->parent->parent)
        expose_siblings(child, child->window_rect);
}

void validate_window(Window* w, const RECT* rect)
{
    if (!w->update)
        return;
    if (rect) {
        cairo_rectangle_int_t cr = to_cairo(*rect);
        cairo_region_subtract_rectangle(w->update, &cr);
    }
    // With the region gone there is nothing left to erase, so that flag goes too. A partial
    // validation leaves it set for the remainder.
    if (!rect || cairo_region_is_empty(w->update)) {
        cairo_region_destroy(w->update);
        w->update = nullptr;
        w->erase_pending = false;
    }
}

// Frees both regions and nulls the pointers, so a second call does nothing. The erase and frame
// flags are not touched.
void forget_paint_state(Window* w)
{
    if (w->update)
        cairo_region_destroy(w->update);
    w->update = nullptr;
    if (w->damage)
        cairo_region_destroy(w->damage);
    w->damage = nullptr;
}

void add_damage(Window* top, const RECT& area)
{
    // Keeps a null region meaning that there is nothing to present.
    if (IsRectEmpty(&area))
        return;
    if (!top->damage)
        top->damage = cairo_region_create();
    cairo_rectangle_int_t cr = to_cairo(area);
    cairo_region_union_rectangle(top->damage, &cr);
}

} // namespace user
