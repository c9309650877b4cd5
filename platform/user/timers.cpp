/*
 * Keeps a thread's timers as records in its queue and makes a WM_TIMER from one only when a
 * message is asked for. SetTimer and KillTimer edit the calling thread's list under the
 * window-system lock, while timer_due, take_due_timer and next_timer_due read that list against a
 * message filter. Since no WM_TIMER is stored among the posted messages, a late timer yields one
 * message, however many periods have passed.
 */
#include "user/timers.h"

#include "user/window_table.h"

#include <algorithm>

namespace user {

namespace {

// The platform keeps periods between 10 ms and about 24.8 days.
constexpr UINT shortest_period = 10;
constexpr UINT longest_period = 0x7FFFFFFF;

// The counter is shared by all threads and relies on the lock SetTimer holds. It hands out 0x7FFF
// down to 0x100, then starts again at the top, so an id still in use has to be skipped.
UINT_PTR next_thread_timer_id(const ThreadQueue& queue)
{
    // Ids of thread timers count down from the top, away from the small
    // numbers programs pick for their window timers.
    static UINT_PTR next = 0x7FFF;
    for (;;) {
        UINT_PTR id = next;
        next = next <= 0x100 ? 0x7FFF : next - 1;
        // Only timers without a window count: a window timer with the same number is told apart by
        // its hwnd.
        bool used = std::any_of(queue.timers.begin(), queue.timers.end(),
                                [&](const Timer& t) { return !t.hwnd && t.id == id; });
        if (!used)
            return id;
    }
}

bool passes(const Timer& timer, const MessageFilter& filter)
{
    return filter.range_matches(WM_TIMER) && filter.window_matches(timer.hwnd);
}

} // namespace

bool timer_due(const ThreadQueue& queue, Clock::time_point now, const MessageFilter& filter)
{
    return std::any_of(queue.timers.begin(), queue.timers.end(),
                       [&](const Timer& t) { return t.due <= now && passes(t, filter); });
}

bool take_due_timer(ThreadQueue& queue, Clock::time_point now, const MessageFilter& filter,
                    bool remove, MSG& out)
{
    // The longest overdue timer wins, so one with a short period cannot starve the others. On
    // equal times the earlier list entry is kept.
    Timer* chosen = nullptr;
    for (Timer& timer : queue.timers) {
        if (timer.due <= now && passes(timer, filter) && (!chosen || timer.due < chosen->due))
            chosen = &timer;
    }
    if (!chosen)
        return false;
    out = {};
    out.hwnd = chosen->hwnd;
    out.message = WM_TIMER;
    out.wParam = chosen->id;
    out.lParam = LPARAM(chosen->proc);
    // The next period runs from now, not from the missed time: a 50 ms timer due at 100 and taken
    // at 180 is due again at 230. Without remove, the timer stays due and is found again.
    if (remove)
        chosen->due = now + std::chrono::milliseconds(chosen->period);
    return true;
}

// Empty when no timer passes the filter; the time may already lie in the past.
std::optional<Clock::time_point> next_timer_due(const ThreadQueue& queue, const MessageFilter& filter)
{
    std::optional<Clock::time_point> earliest;
    for (const Timer& timer : queue.timers) {
        if (passes(timer, filter) && (!earliest || timer.due < *earliest))
            earliest = timer.due;
    }
    return earliest;
}

void kill_window_timers(ThreadQueue& queue, HWND hwnd)
{
    auto& timers = queue.timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

// All three values must match, so a procedure no longer counts once its timer is killed or set
// again with another.
bool is_timer_proc(const ThreadQueue& queue, HWND hwnd, UINT_PTR id, TIMERPROC proc)
{
    return std::any_of(queue.timers.begin(), queue.timers.end(), [&](const Timer& t) {
        return t.hwnd == hwnd && t.id == id && t.proc == proc;
    });
}

} // namespace user

using namespace user;

QAPI UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC proc)
{
    std::shared_ptr<ThreadQueue> queue;
    WmLock lock = lock_wm();
    if (window) {
        Window* w = live_window(window);
        if (!w)
            return 0;
        // Only the thread that owns the window may set its timers. current_queue may take the lock
        // again here, so the lock has to be re-entrant.
        if (!w->queue || w->queue != current_queue()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
        queue = w->queue;
    } else {
        queue = current_queue();
    }
    UINT period = std::clamp(milliseconds, shortest_period, longest_period);
    auto& timers = queue->timers;
    auto same = std::find_if(timers.begin(), timers.end(),
                             [&](const Timer& t) { return t.hwnd == window && t.id == id; });
    // A thread timer is replaced only when its id is given back; any other
    // id gets a new timer.
    if (!window && (same == timers.end() || id == 0))
        id = next_thread_timer_id(*queue), same = timers.end();
    // Setting an existing timer again replaces its period and procedure and restarts its
    // countdown.
    Timer timer { window, id, period, proc, Clock::now() + std::chrono::milliseconds(period) };
    if (same != timers.end())
        *same = timer;
    else
        timers.push_back(timer);
    queue->signal();
    // A window timer with id 0 keeps that id in the list, but 1 is returned because 0 means
    // failure.
    return window ? (id ? id : 1) : id;
}

// Searches the calling thread's timers only, so a timer of another thread's window is not found.
QAPI BOOL KillTimer(HWND window, UINT_PTR id)
{
    WmLock lock = lock_wm();
    std::shared_ptr<ThreadQueue> queue = current_queue();
    auto& timers = queue->timers;
    auto found = std::find_if(timers.begin(), timers.end(),
                              [&](const Timer& t) { return t.hwnd == window && t.id == id; });
    if (found == timers.end()) {
        SetLastError(window && !window_from_handle(window) ? ERROR_INVALID_WINDOW_HANDLE
                                                           : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    timers.erase(found);
    return TRUE;
}
