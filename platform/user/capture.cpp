/*
 * Keeps the handle of one capturing window for the whole program and pairs it with a pointer grab
 * on the display. SetCapture and ReleaseCapture change both under the window lock, then send
 * WM_CAPTURECHANGED once the lock is dropped. The handle is looked up afresh on each query, so a
 * window that is gone counts as no capture.
 */
#include "user/capture.h"
#include "user/window_table.h"
#include "user/window_tree.h"
#include "user/wm_lock.h"
#include "display/display.h"
#include "kernel/thread_identity.h"

#include <windows.h>

namespace user::input {

namespace {

HWND g_capture = nullptr;

// The grab is made on the native window of the top-level window. Without one, the capture is still
// recorded but nothing is grabbed.
void grab_for(Window* window)
{
    Window* top = top_level_of(window);
    if (top && top->native)
        display::backend().grab_pointer(top->native);
}

} // namespace

Window* capture_window()
{
    Window* window = window_from_handle(g_capture);
    if (!window)
        g_capture = nullptr;
    return window;
}

// A window that goes away also takes the capture from a holder that lies below it.
void forget_capture(Window* window)
{
    Window* holder = window_from_handle(g_capture);
    if (window && holder && (holder == window || is_ancestor(window, holder))) {
        g_capture = nullptr;
        display::backend().ungrab_pointer();
    }
}

} // namespace user::input

using namespace user;

QAPI HWND SetCapture(HWND window)
{
    HWND previous = nullptr;
    {
        WmLock lock = lock_wm();
        Window* w = live_window(window);
        if (!w)
            return nullptr;
        if (Window* old = input::capture_window())
            previous = old->handle;
        input::g_capture = window;
        input::grab_for(w);
    }
    // Capturing again for the window that already holds the mouse sends nothing.
    if (previous && previous != window)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

QAPI BOOL ReleaseCapture(void)
{
    HWND previous = nullptr;
    {
        WmLock lock = lock_wm();
        Window* old = input::capture_window();
        // Only the thread that holds the capture gives it up.
        if (!old || old->thread_id != current_thread_id())
            return TRUE;
        previous = old->handle;
        input::g_capture = nullptr;
        display::backend().ungrab_pointer();
    }
    SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

// Another thread's capture reads as none here, although SetCapture does return it.
QAPI HWND GetCapture(void)
{
    WmLock lock = lock_wm();
    Window* window = input::capture_window();
    if (!window || window->thread_id != current_thread_id())
        return nullptr;
    return window->handle;
}
