// Update regions, the parts of windows that a DC may paint, and the damage
// that goes to the screen. Call with the lock held.
#pragma once

#include "user/window.h"

namespace user {

// Adds to the update region (client coordinates; null: the whole client
// area) of a visible window, and of its children when `children`.
void invalidate_window(Window* w, const RECT* rect, bool erase, bool children);
// All of a window that just became visible: frame, client, children.
void invalidate_whole(Window* w);
// The area a child uncovered (`rect`, its old place in its parent's
// client coordinates): the parent and the siblings now seen there repaint.
void expose_parent_area(Window* child, const RECT& rect);
// A child changed places among its siblings: where it overlaps them, the
// ones now above it show parts that it covered.
void expose_overlapping_siblings(Window* child);
void validate_window(Window* w, const RECT* rect);
void forget_paint_state(Window* w);

bool has_frame(const Window* w);

// Where the window (its client area or all of it) lies in its top-level
// window's backing store.
POINT origin_in_top(const Window* w, bool client);
// What the window may paint, in the coordinates of its top-level window's
// backing store: its own area within its ancestors', minus its visible
// children and the siblings above it (and above its ancestors). Empty for
// a hidden window. The caller destroys it.
cairo_region_t* paintable_region(const Window* w, bool client);

// Pixels of a top-level window's backing store that changed.
void add_damage(Window* top, const RECT& area);

} // namespace user
