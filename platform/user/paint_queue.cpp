/*
 * Picks the next window a thread has to paint and pushes finished drawing to the screen.
 * window_to_paint searches the tree depth first and changes nothing, so a window keeps being found
 * until its update region and frame flag are cleared elsewhere. present_damage, in contrast, uses
 * up the damage it reads.
 */
#include "user/paint_queue.h"

#include "user/native_window.h"
#include "user/wm_lock.h"
#include "user/window_tree.h"

namespace user {

namespace {

Window* find_in(Window* w, DWORD thread_id, const MessageFilter& filter)
{
    // Cuts off the whole subtree. A window of another thread does not, since its children may
    // belong to this one.
    if (!w->visible || (w->style & WS_MINIMIZE))
        return nullptr;
    if (w->thread_id == thread_id && (w->update || w->frame_pending) && filter.window_matches(w->handle))
        return w;
    for (Window* child : w->children) {
        if (Window* found = find_in(child, thread_id, filter))
            return found;
    }
    return nullptr;
}

} // namespace

Window* window_to_paint(DWORD thread_id, const MessageFilter& filter)
{
    for (Window* top : desktop_window()->children) {
        if (Window* found = find_in(top, thread_id, filter))
            return found;
    }
    return nullptr;
}

void present_damage(DWORD thread_id)
{
    WmLock lock = lock_wm();
    bool presented = false;
    for (Window* top : desktop_window()->children) {
        if (top->thread_id != thread_id || !top->damage)
            continue;
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(top->damage, &extents);
        // Dropped before the visibility test, so a hidden window does not keep stale damage.
        cairo_region_destroy(top->damage);
        top->damage = nullptr;
        if (!top->visible)
            continue;
        native::present(top, { extents.x, extents.y, extents.x + extents.width, extents.y + extents.height });
        presented = true;
    }
    if (presented)
        native::flush();
}

} // namespace user
