// Calling window procedures: directly, as a sent message with its hooks,
// and across threads (the sender waits, and takes the messages sent to it
// meanwhile, so two threads sending to each other never deadlock).
#pragma once

#include "user/thread_queue.h"

namespace user {

// The window's procedure, called with the lock released; 0 for a window
// that no longer exists. Never call with the lock held.
LRESULT call_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A sent message on the receiving thread: the WH_CALLWNDPROC hooks, then
// the window procedure.
LRESULT deliver_sent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool from_this_thread);

// Takes and answers one message sent to `queue` (the calling thread's),
// releasing `lock` meanwhile; false when none was waiting.
bool receive_one_sent(ThreadQueue& queue, WmLock& lock);

// Runs `task` on the thread of the window and returns its result: directly
// on that thread, else as a sent message. `failure` when the window or its
// thread is gone.
LRESULT run_on_window_thread(HWND hwnd, std::function<LRESULT()> task, LRESULT failure);

// The queue's thread ended: its waiting senders get 0. Lock held.
void answer_abandoned(ThreadQueue& queue);

} // namespace user
