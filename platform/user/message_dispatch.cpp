/*
 * Hands a retrieved message to its destination: a timer callback, or the procedure of a window
 * belonging to the calling thread. Lookups happen under the lock, and the callback or procedure
 * runs after its release, since it may call back into the window manager.
 */
#include "kernel/thread_identity.h"
#include "user/message_delivery.h"
#include "user/timers.h"
#include "user/window_table.h"

using namespace user;

QAPI LRESULT DispatchMessageA(const MSG* msg)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a procedure that a timer of this thread names is called, so
        // a posted WM_TIMER with a made-up lParam cannot jump anywhere.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        bool known;
        {
            WmLock lock = lock_wm();
            known = is_timer_proc(*current_queue(), msg->hwnd, msg->wParam, proc);
        }
        if (known)
            proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        // A WM_TIMER with a callback ends here even when the callback is unknown; it does not fall
        // through to the window procedure.
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    {
        WmLock lock = lock_wm();
        Window* w = live_window(msg->hwnd);
        if (!w)
            return 0;
        if (w->queue && w->queue->thread_id != current_thread_id()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    // Goes straight to the procedure, without the WH_CALLWNDPROC hooks that deliver_sent runs.
    return call_window_proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

QAPI LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    return proc(window, message, wParam, lParam);
}
