// Timers: a WM_TIMER is made when a timer is due and the queue holds
// nothing else; at most one is pending per timer.
#pragma once

#include "user/message_filter.h"
#include "user/thread_queue.h"

#include <optional>

namespace user {

// Call with the lock held.
bool timer_due(const ThreadQueue& queue, Clock::time_point now, const MessageFilter& filter);
// The WM_TIMER of the first due timer that passes the filter; a removed
// one starts the timer's next period.
bool take_due_timer(ThreadQueue& queue, Clock::time_point now, const MessageFilter& filter,
                    bool remove, MSG& out);
std::optional<Clock::time_point> next_timer_due(const ThreadQueue& queue, const MessageFilter& filter);
void kill_window_timers(ThreadQueue& queue, HWND hwnd);
// Whether `proc` is the procedure of one of the thread's timers.
bool is_timer_proc(const ThreadQueue& queue, HWND hwnd, UINT_PTR id, TIMERPROC proc);

} // namespace user
