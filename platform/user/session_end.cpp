/*
 * Tells this process's top-level windows, once, that the session is over: the query to all of
 * them, then the final notice, then a quit message to their threads. The display and the
 * termination signals both lead here.
 */
#include "user/session_end.h"

#include "display/session_end.h"
#include "kernel/termination_signals.h"
#include "user/window_tree.h"
#include "user/wm_lock.h"

#include <atomic>
#include <set>
#include <vector>

namespace user::session {

namespace {

struct TopLevel {
    HWND handle;
    DWORD thread;
};

// Copies handles and threads out, so that no message is sent with the window lock held.
std::vector<TopLevel> our_top_levels()
{
    std::vector<TopLevel> out;
    WmLock lock = lock_wm();
    for (Window* w : desktop_window()->children) {
        if (!w->foreign && !w->destroying && w->queue)
            out.push_back({ w->handle, w->thread_id });
    }
    return out;
}

} // namespace

void watch()
{
    display::set_session_end_handler(end);
    kernel::watch_termination_signals(end);
}

void end()
{
    static std::atomic<bool> ended { false };
    if (ended.exchange(true))
        return;
    // The session ends whatever the windows answer, as when the user logs
    // off: the query only lets them get ready.
    for (const TopLevel& top : our_top_levels())
        SendMessageA(top.handle, WM_QUERYENDSESSION, 0, 0);
    std::set<DWORD> threads;
    // Listed afresh, since answering the query may have created or destroyed windows.
    for (const TopLevel& top : our_top_levels()) {
        threads.insert(top.thread);
        SendMessageA(top.handle, WM_ENDSESSION, TRUE, 0);
    }
    // A thread that owned three windows still gets one WM_QUIT.
    for (DWORD thread : threads)
        PostThreadMessageA(thread, WM_QUIT, 0, 0);
}

} // namespace user::session
