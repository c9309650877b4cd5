/*
 * Two handles, one for the active top-level window and one for the focus window, hold the state
 * for all threads, and the window lock guards both. Each change follows one pattern: decide and
 * store under the lock, release it, then send the messages, because handlers may call back in
 * here. After handlers have run, the stored handle is compared again, and the call stops if a
 * handler chose another window. activate() moves the activation and leaves placing the focus to
 * WM_ACTIVATE; set_focus_to() moves the focus alone. The exported calls add the rules about the
 * calling thread on top.
 */
#include "user/focus.h"
#include "user/capture.h"
#include "user/input.h"
#include "user/window_table.h"
#include "user/nonclient.h"
#include "user/window_tree.h"
#include "user/wm_lock.h"
#include "display/display.h"
#include "kernel/thread_identity.h"

#include <windows.h>

#include <vector>

namespace user::input {

namespace {

// Both are handles rather than pointers, so that a window that is gone shows up as a failed
// lookup.
HWND g_active = nullptr;
HWND g_focus = nullptr;

// Accepts null, so callers can pass the result of a lookup unchecked.
bool can_take_activation(const Window* window)
{
    return window && !window->destroying && !window->foreign && window->visible
        && !(window->style & WS_DISABLED) && window->is_top_level();
}

void send_activate_app(DWORD thread_id, bool active, DWORD other_thread)
{
    // Handles are gathered first because a handler may create, destroy or restack windows, which
    // would upset a walk over the desktop's children.
    std::vector<HWND> windows;
    {
        WmLock lock = lock_wm();
        for (Window* top : desktop_window()->children) {
            if (top->thread_id == thread_id && !top->destroying && !top->foreign)
                windows.push_back(top->handle);
        }
    }
    for (HWND window : windows)
        SendMessageA(window, WM_ACTIVATEAPP, active, LPARAM(other_thread));
}

// The window that takes over when the active one goes: its owner if it
// can, else the topmost window that can.
HWND successor_of(Window* leaving)
{
    // An owner that is hidden or disabled does not end the search: its own owner is tried next.
    for (Window* owner = leaving->owner; owner; owner = owner->owner) {
        if (can_take_activation(owner))
            return owner->handle;
    }
    for (Window* top : desktop_window()->children) {
        // The leaving window is ruled out by name, so the result does not depend on whether its
        // visible or destroying flag has changed yet.
        if (top != leaving && can_take_activation(top))
            return top->handle;
    }
    return nullptr;
}

// The caption shows the change at once on the calling thread; a window of
// another thread draws it on its own thread.
void show_look(HWND window, bool active)
{
    bool elsewhere = false;
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(window);
        if (!w)
            return;
        nc::set_active_look(w, active);
        // Read under the lock, as the record may be gone once it is released.
        elsewhere = w->thread_id != current_thread_id();
    }
    // wParam 1 asks for the whole frame to be drawn.
    if (elsewhere)
        SendMessageA(window, WM_NCPAINT, 1, 0);
}

// Null takes the focus away from every window. Call without the lock, since handlers run in here.
void set_focus_to(HWND window)
{
    HWND old = nullptr;
    display::NativeWindow native = 0;
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(window);
        // A handle that names no window changes nothing, while null goes on and clears the focus.
        if (window && !w)
            return;
        if (Window* current = focus_window())
            old = current->handle;
        if (old == window)
            return;
        // Stored before any message goes out, so a handler that asks for the focus already sees
        // the new window.
        g_focus = window;
        // The display gives the keyboard to top-level windows, so a child's focus is passed on as
        // that of its top-level window.
        if (w && top_level_of(w)->native)
            native = top_level_of(w)->native;
    }
    if (native)
        display::backend().set_focus(native);
    if (old)
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // The old window may have moved the focus on in its own handler.
    {
        WmLock lock = lock_wm();
        // If the handler gave the focus to a third window, the nested call has already sent that
        // window its WM_SETFOCUS, and sending one here would name the wrong window.
        if (g_focus != window)
            return;
    }
    if (window)
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

// Clears the state first and hands it on afterwards, so the leaving window is no longer found as
// the old one and gets no deactivation or WM_KILLFOCUS from here.
void move_off(Window* window)
{
    HWND next_active = nullptr;
    bool reactivate = false;
    HWND next_focus = nullptr;
    bool refocus = false;
    {
        WmLock lock = lock_wm();
        forget_capture(window);
        Window* focus = focus_window();
        // The focus may lie deeper than the window itself. If T holds P, P holds C and C has the
        // focus, then losing P moves the focus to T, the parent of P, and not to P.
        if (focus && (focus == window || is_ancestor(window, focus))) {
            g_focus = nullptr;
            // A child gives the focus back to its parent.
            if (!window->is_top_level() && window->parent && !window->parent->destroying) {
                next_focus = window->parent->handle;
                refocus = true;
            }
        }
        if (g_active == window->handle) {
            g_active = nullptr;
            // Chosen under the same lock that cleared g_active; with no successor the program is
            // left without an active window.
            next_active = successor_of(window);
            reactivate = true;
        }
    }
    if (reactivate && next_active)
        activate(next_active, Activation::Api);
    if (refocus)
        set_focus_to(next_focus);
}

} // namespace

// Looking also tidies: a handle that no longer resolves is reset to null. Reading therefore can
// write, which is why the lock is needed even for a query.
Window* active_window()
{
    Window* window = window_from_handle(g_active);
    if (!window)
        g_active = nullptr;
    return window;
}

Window* focus_window()
{
    Window* window = window_from_handle(g_focus);
    if (!window)
        g_focus = nullptr;
    return window;
}

// The order is fixed: the old window hears first, then the old focus, then the threads, and the
// new window last.
void activate(HWND window, Activation how)
{
    HWND old = nullptr;
    HWND old_focus = nullptr;
    DWORD old_thread = 0;
    DWORD new_thread = 0;
    bool minimized = false;
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(window);
        if (window && !w)
            return;
        Window* top = top_level_of(w);
        // Another client's window is refused, and so is a chain of parents that does not end in a
        // top-level window.
        if (top && (top->foreign || !top->is_top_level()))
            return;
        HWND target = top ? top->handle : nullptr;
        if (Window* current = active_window()) {
            old = current->handle;
            old_thread = current->thread_id;
        }
        // Activating the active window again sends nothing and does not raise it.
        if (old == target)
            return;
        g_active = target;
        // The focus leaves with the activation; the new window's
        // WM_ACTIVATE places it again.
        if (Window* focus = focus_window()) {
            // A focus already inside the new top-level window stays; without a new window any
            // focus is dropped.
            if (!top || (focus != top && !is_ancestor(top, focus))) {
                old_focus = focus->handle;
                g_focus = nullptr;
            }
        }
        // From here on the handle is the top-level window's, even when the caller passed a child.
        window = target;
        if (top) {
            new_thread = top->thread_id;
            minimized = top->style & WS_MINIMIZE;
        }
    }

    if (old) {
        show_look(old, false);
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0),
                     reinterpret_cast<LPARAM>(window));
    }
    if (old_focus)
        SendMessageA(old_focus, WM_KILLFOCUS, 0, 0);
    // Thread 0 stands for no active window. Going from thread 5 to 7, windows of 5 hear FALSE with
    // 7, then windows of 7 hear TRUE with 5; going from none to 7, only the second step runs. A
    // change within one thread sends nothing.
    if (old_thread != new_thread) {
        if (old_thread)
            send_activate_app(old_thread, false, new_thread);
        if (new_thread)
            send_activate_app(new_thread, true, old_thread);
    }
    if (!window)
        return;

    // SWP_NOACTIVATE keeps raising the window from starting another activation.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(window);
        // The messages so far may have destroyed the window or activated another; that nested call
        // has done its own notifying, so this one ends.
        if (!w || g_active != window)
            return;
        if (w->native)
            display::backend().set_focus(w->native);
    }
    show_look(window, true);
    SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
    WORD state = how == Activation::Click ? WA_CLICKACTIVE : WA_ACTIVE;
    // Sent last, when the stacking, the caption and the display's focus already agree with the new
    // state.
    SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(state, minimized ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
}

void focus_moved_by_display(display::NativeWindow native)
{
    HWND target = nullptr;
    {
        WmLock lock = lock_wm();
        if (native) {
            for (Window* top : desktop_window()->children) {
                if (top->native == native && can_take_activation(top))
                    target = top->handle;
            }
            // A native window that is unknown or cannot be activated leaves things as they are;
            // only 0 means that the program lost the keyboard and deactivates.
            if (!target)
                return;
        }
        Window* current = active_window();
        // A report about the window that is already active ends here.
        if ((current ? current->handle : nullptr) == target)
            return;
    }
    activate(target, Activation::Api);
}

// Call without the lock and while the handle still resolves: once it is released, focus_window()
// finds nothing and the focus cannot go back to the parent.
void window_destroyed(Window* window)
{
    if (window)
        move_off(window);
}

// Nothing remembers the hidden window, so showing it again does not by itself bring activation or
// focus back.
void window_hidden(Window* window)
{
    if (window)
        move_off(window);
}

} // namespace user::input

using namespace user;

QAPI HWND SetFocus(HWND window)
{
    HWND previous = nullptr;
    HWND top = nullptr;
    bool needs_activation = false;
    {
        WmLock lock = lock_wm();
        Window* w = nullptr;
        if (window) {
            w = live_window(window);
            if (!w)
                return nullptr;
            // The focus moves only between windows of the calling thread's
            // queue, as on the platform.
            if (w->thread_id != current_thread_id() || w->foreign) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
            if (w->style & WS_DISABLED)
                return nullptr;
        }
        if (Window* focus = input::focus_window()) {
            // A thread cannot clear a focus that belongs to another thread.
            if (focus->thread_id != current_thread_id() && !w)
                return nullptr;
            // Taken before the activation below, which may clear the focus.
            previous = focus->handle;
        }
        if (w) {
            Window* t = top_level_of(w);
            top = t->handle;
            needs_activation = input::active_window() != t;
        }
    }
    // Activation comes first because it drops a focus outside the new top-level window and its
    // WM_ACTIVATE handler may choose a focus of its own; the call after it then settles on the
    // requested window.
    if (needs_activation)
        input::activate(top, input::Activation::Api);
    input::set_focus_to(window);
    return previous;
}

QAPI HWND GetFocus(void)
{
    WmLock lock = lock_wm();
    Window* focus = input::focus_window();
    // A focus held by another thread is reported as none.
    return focus && focus->thread_id == current_thread_id() ? focus->handle : nullptr;
}

QAPI HWND SetActiveWindow(HWND window)
{
    HWND previous = nullptr;
    {
        WmLock lock = lock_wm();
        Window* w = nullptr;
        if (window) {
            w = live_window(window);
            if (!w)
                return nullptr;
            if (w->thread_id != current_thread_id()) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
        }
        Window* active = input::active_window();
        // The previous window is named only when it belongs to the caller, though the activation
        // moves off another thread's window too.
        if (active && active->thread_id == current_thread_id())
            previous = active->handle;
    }
    input::activate(window, input::Activation::Api);
    return previous;
}

QAPI HWND GetActiveWindow(void)
{
    WmLock lock = lock_wm();
    Window* active = input::active_window();
    return active && active->thread_id == current_thread_id() ? active->handle : nullptr;
}

QAPI BOOL SetForegroundWindow(HWND window)
{
    {
        // There is no thread check here, unlike in SetActiveWindow, and TRUE says only that the
        // handle was known.
        WmLock lock = lock_wm();
        if (!window_from_handle(window)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    input::activate(window, input::Activation::Api);
    return TRUE;
}

QAPI HWND GetForegroundWindow(void)
{
    WmLock lock = lock_wm();
    Window* active = input::active_window();
    // Reported whichever thread it belongs to, which is the difference from GetActiveWindow.
    return active ? active->handle : nullptr;
}
