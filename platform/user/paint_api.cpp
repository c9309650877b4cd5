// InvalidateRect, ValidateRect, GetUpdateRect, UpdateWindow and RedrawWindow.
#include "user/message_delivery.h"
#include "user/paint_dc.h"
#include "user/paint_regions.h"
#include "user/window_table.h"
#include "user/window_tree.h"

namespace user {

namespace {

// The queue may be null, in which case there is nobody to wake and the window's state is simply
// left marked.
void wake_owner(Window* w)
{
    if (w->queue)
        w->queue->signal();
}

// A window without WS_CLIPCHILDREN takes its children along, as the platform does.
bool children_by_default(const Window* w)
{
    return !(w->style & WS_CLIPCHILDREN);
}

// The windows a call on the desktop (or a null window) reaches: every top-level window.
std::vector<Window*> targets_of(Window* w)
{
    // The callers compare each target with `w`. On the desktop none of them matches, so a
    // rectangle given there is dropped and every top-level window is treated as a whole.
    if (w != desktop_window())
        return { w };
    return desktop_window()->children;
}

// WM_ERASEBKGND now, for a pending erase, through a DC clipped to the update region.
void erase_now(HWND hwnd)
{
    HDC dc;
    RECT area {};
    {
        // The lock covers the state change and the opening of the DC, and ends with this block so
        // that the window procedure does not run under it. After that only the handle is used,
        // because the window may be gone.
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w || !w->update || !w->erase_pending)
            return;
        // Cleared before the message goes out, so a call nested in the handler finds no erase
        // pending unless something asked for a new one.
        w->erase_pending = false;
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(w->update, &extents);
        // Cairo gives a corner and a size, RECT wants edges: x 10, y 20, width 30, height 40
        // becomes { 10, 20, 40, 60 }.
        area = { extents.x, extents.y, extents.x + extents.width, extents.y + extents.height };
        // The update region only serves as a clip here and stays on the window, so WM_PAINT is
        // still due after the erase.
        dc = open_window_dc(w, DcArea::Client, w->update);
    }
    if (!dc)
        return;
    SendMessageA(hwnd, WM_ERASEBKGND, WPARAM(dc), 0);
    close_window_dc(dc, &area);
}

void frame_now(HWND hwnd)
{
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w || !w->frame_pending || !IsWindowVisible(hwnd))
            return;
        // The visibility test comes first, so a hidden window keeps its flag and gets its frame
        // drawn later.
        w->frame_pending = false;
    }
    SendMessageA(hwnd, WM_NCPAINT, 1, 0);
}

// Copies the handles under the lock so that callers can walk them without it while handlers create
// or destroy windows. A window that is gone yields an empty list.
std::vector<HWND> children_of(HWND hwnd)
{
    WmLock lock = lock_wm();
    Window* w = window_from_handle(hwnd);
    return w ? handles_of(w->children) : std::vector<HWND> {};
}

// Frame, then client area, then children, so a parent is drawn before what lies on it. The window
// is looked up again after each message, since a handler may have validated or destroyed it.
void paint_now(HWND hwnd, bool children)
{
    frame_now(hwnd);
    bool due;
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        due = w && w->update && IsWindowVisible(hwnd);
    }
    if (due)
        SendMessageA(hwnd, WM_PAINT, 0, 0);
    if (children) {
        for (HWND child : children_of(hwnd))
            paint_now(child, true);
    }
}

// Sends no WM_PAINT, unlike paint_now: the update regions remain for a later paint.
void erase_tree_now(HWND hwnd, bool children)
{
    frame_now(hwnd);
    erase_now(hwnd);
    if (children) {
        for (HWND child : children_of(hwnd))
            erase_tree_now(child, true);
    }
}

void mark_frames(Window* w, bool pending, bool children)
{
    // Setting takes effect only on a visible window with a frame; for others the flag ends up
    // false even when `pending` is true.
    w->frame_pending = pending && has_frame(w) && w->visible;
    if (children) {
        for (Window* child : w->children)
            mark_frames(child, pending, true);
    }
}

void validate_tree(Window* w, const RECT* rect, bool children)
{
    validate_window(w, rect);
    if (!children)
        return;
    for (Window* child : w->children) {
        if (!rect) {
            validate_tree(child, nullptr, true);
            continue;
        }
        RECT over = *rect;
        // Moves the rectangle from the parent's client coordinates to the child's. With
        // window_rect.left 10 and client_rect.left 2, x 30 becomes 18. Parts outside the child
        // need no clipping, as subtracting them changes nothing.
        OffsetRect(&over, -(child->window_rect.left + child->client_rect.left),
                   -(child->window_rect.top + child->client_rect.top));
        validate_tree(child, &over, true);
    }
}

} // namespace

} // namespace user

using namespace user;

QAPI BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    WmLock lock = lock_wm();
    Window* w = window ? live_window(window) : desktop_window();
    if (!w)
        return FALSE;
    for (Window* target : targets_of(w)) {
        invalidate_window(target, target == w ? rect : nullptr, erase, children_by_default(target));
        wake_owner(target);
    }
    return TRUE;
}

// Leaves the children alone, unlike RDW_VALIDATE, which goes down the tree through validate_tree.
// No queue is woken, since this only takes work away.
QAPI BOOL ValidateRect(HWND window, const RECT* rect)
{
    WmLock lock = lock_wm();
    Window* w = window ? live_window(window) : desktop_window();
    if (!w)
        return FALSE;
    for (Window* target : targets_of(w))
        validate_window(target, target == w ? rect : nullptr);
    return TRUE;
}

QAPI BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase)
{
    bool pending;
    {
        WmLock lock = lock_wm();
        Window* w = live_window(window);
        if (!w)
            return FALSE;
        pending = w->update != nullptr;
        if (rect) {
            *rect = {};
            if (pending) {
                cairo_rectangle_int_t extents;
                cairo_region_get_extents(w->update, &extents);
                *rect = { extents.x, extents.y, extents.x + extents.width, extents.y + extents.height };
            }
        }
    }
    // Runs after the lock's block because erase_now sends a message. The result still tells what
    // was pending before the erase.
    if (pending && erase)
        erase_now(window);
    return pending;
}

QAPI BOOL UpdateWindow(HWND window)
{
    {
        WmLock lock = lock_wm();
        if (!live_window(window))
            return FALSE;
    }
    // Goes down the whole tree whatever WS_CLIPCHILDREN says; windows with nothing due get no
    // message.
    paint_now(window, true);
    return TRUE;
}

// A region handle is taken as the whole window: regions are not part of
// this GDI.
QAPI BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags)
{
    std::vector<HWND> handles;
    bool children;
    {
        WmLock lock = lock_wm();
        Window* w = window ? live_window(window) : desktop_window();
        if (!w)
            return FALSE;
        for (Window* target : targets_of(w)) {
            const RECT* area = target == w ? rect : nullptr;
            // RDW_ALLCHILDREN wins over RDW_NOCHILDREN, and the window's style decides when
            // neither is given.
            children = (flags & RDW_ALLCHILDREN) ? true
                : (flags & RDW_NOCHILDREN)      ? false
                                                : children_by_default(target);
            // Invalidation wins when both flags are set. RDW_FRAME counts only along with
            // RDW_INVALIDATE, and RDW_NOFRAME only along with RDW_VALIDATE.
            if (flags & RDW_INVALIDATE) {
                invalidate_window(target, area, (flags & RDW_ERASE) != 0, children);
                if (flags & RDW_FRAME)
                    mark_frames(target, true, children);
            } else if (flags & RDW_VALIDATE) {
                validate_tree(target, area, children);
                if (flags & RDW_NOFRAME)
                    mark_frames(target, false, children);
            }
            // Comes after the invalidation, so it also cancels an erase that RDW_ERASE requested
            // in this same call, though only for the target and not for its children.
            if ((flags & RDW_NOERASE) && target->update)
                target->erase_pending = false;
            wake_owner(target);
            handles.push_back(target->handle);
        }
        // The loop leaves the choice of its last target, or none if the desktop has no children.
        // The updates below need a single value, taken from `w` itself.
        children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && children_by_default(w));
    }
    // Messages are sent only now, with the lock released. RDW_UPDATENOW wins over RDW_ERASENOW.
    for (HWND handle : handles) {
        if (flags & RDW_UPDATENOW)
            paint_now(handle, children);
        else if (flags & RDW_ERASENOW)
            erase_tree_now(handle, children);
    }
    return TRUE;
}
