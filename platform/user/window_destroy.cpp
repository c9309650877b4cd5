// DestroyWindow: the window is hidden, its owned windows go first, then
// WM_DESTROY reaches it and then its children, and WM_NCDESTROY reaches
// the children before the window itself; then the handles die.
#include "kernel/thread_identity.h"
#include "user/input.h"
#include "user/menu_table.h"
#include "user/message_delivery.h"
#include "user/native_window.h"
#include "user/paint_regions.h"
#include "user/timers.h"
#include "user/window_lifetime.h"
#include "user/window_table.h"
#include "user/window_tree.h"
#include "user/z_order.h"

#include <cairo.h>

namespace user {

namespace {

std::vector<HWND> child_handles(HWND hwnd)
{
    WmLock lock = lock_wm();
    Window* w = window_from_handle(hwnd);
    return w ? handles_of(w->children) : std::vector<HWND> {};
}

// A child of another thread hears of its end on its own thread.
void send_on_its_thread(HWND hwnd, UINT message)
{
    run_on_window_thread(hwnd, [=] { return deliver_sent(hwnd, message, 0, 0, true); }, 0);
}

void send_destroy(HWND hwnd)
{
    send_on_its_thread(hwnd, WM_DESTROY);
    for (HWND child : child_handles(hwnd))
        send_destroy(child);
}

void send_nc_destroy(HWND hwnd)
{
    for (HWND child : child_handles(hwnd))
        send_nc_destroy(child);
    send_on_its_thread(hwnd, WM_NCDESTROY);
    WmLock lock = lock_wm();
    if (Window* w = window_from_handle(hwnd))
        free_window(w);
}

void tell_input(const std::vector<HWND>& handles)
{
    for (HWND handle : handles) {
        Window* w;
        {
            WmLock lock = lock_wm();
            w = window_from_handle(handle);
        }
        // Only this thread frees its windows, so the record outlives the call.
        if (w)
            input::window_destroyed(w);
    }
}

} // namespace

void free_window(Window* window)
{
    while (!window->children.empty())
        free_window(window->children.back());
    WindowTable::the().for_each([&](Window* other) {
        if (other->owner == window)
            other->owner = nullptr;
    });
    if (window->queue)
        kill_window_timers(*window->queue, window->handle);
    bool top_level = window->is_top_level();
    forget_paint_state(window);
    menus::free_window_menu(window);
    if (top_level)
        native::destroy(window);
    unlink_window(window);
    WindowTable::the().release(window);
    if (top_level)
        native::restack();
}

void destroy_thread_windows(DWORD thread_id, bool with_messages)
{
    // The thread's windows whose parent is not: its top-level windows, and
    // its children of other threads' windows.
    auto find_roots = [thread_id](std::vector<HWND>& roots, std::vector<HWND>& all) {
        WmLock lock = lock_wm();
        WindowTable::the().for_each([&](Window* w) {
            if (w->thread_id != thread_id || !w->parent)
                return;
            all.push_back(w->handle);
            if (w->parent->thread_id != thread_id || !w->parent->parent)
                roots.push_back(w->handle);
        });
    };
    std::vector<HWND> roots;
    std::vector<HWND> all;
    find_roots(roots, all);
    // What the windows do in their last messages may make windows again;
    // a few rounds take those too.
    for (int round = 0; with_messages && !roots.empty() && round < 4; ++round) {
        for (HWND root : roots)
            DestroyWindow(root);
        roots.clear();
        all.clear();
        find_roots(roots, all);
    }
    tell_input(all);
    WmLock lock = lock_wm();
    for (HWND root : roots) {
        if (Window* w = window_from_handle(root))
            free_window(w);
    }
}

} // namespace user

using namespace user;

QAPI BOOL DestroyWindow(HWND window)
{
    std::vector<HWND> owned;
    std::vector<HWND> subtree;
    bool visible;
    {
        WmLock lock = lock_wm();
        Window* w = live_window(window);
        if (!w)
            return FALSE;
        if (w == desktop_window() || w->thread_id != current_thread_id()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (w->destroying)
            return TRUE;
        std::vector<Window*> windows = subtree_of(w);
        for (Window* each : windows)
            each->destroying = true;
        subtree = handles_of(windows);
        for (Window* top : desktop_window()->children) {
            if (top->owner == w)
                owned.push_back(top->handle);
        }
        visible = w->visible;
    }

    notify_parents_of(window, WM_DESTROY);
    if (visible)
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND each : owned)
        run_on_window_thread(each, [=] { return LRESULT(DestroyWindow(each)); }, 0);
    tell_input(subtree);
    send_destroy(window);
    send_nc_destroy(window);
    return TRUE;
}
