// The message queue of a thread: what was posted to it (and the input the
// router put there), what other threads sent to it and wait for, its quit
// request and its timers. Created at the thread's first need; all of it is
// guarded by the window-system lock.
#pragma once

#include "user/window.h"
#include "user/wm_lock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace user {

using Clock = std::chrono::steady_clock;

// A message another thread sent and waits for, or work that has to run on
// the receiving thread (task) because the platform does it there.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    std::function<LRESULT()> task;
    std::shared_ptr<ThreadQueue> sender;
    LRESULT result = 0;
    std::atomic<bool> done { false };  // set with the lock held, after result
};

struct QueuedMessage {
    MSG msg;
    bool input = false;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    TIMERPROC proc = nullptr;
    Clock::time_point due;
};

struct ThreadQueue {
    DWORD thread_id = 0;
    bool alive = true;
    std::deque<QueuedMessage> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quit_pending = false;
    int quit_code = 0;
    std::vector<Timer> timers;
    // Counts everything that arrives; a waiting thread sleeps until it moves.
    uint64_t events = 0;
    std::condition_variable_any wakeup;

    void signal()
    {
        ++events;
        wakeup.notify_all();
    }
};

// The calling thread's queue, made at its first need.
std::shared_ptr<ThreadQueue> current_queue();
// Another thread's queue; null when that thread has none (or has ended).
std::shared_ptr<ThreadQueue> queue_of_thread(DWORD thread_id);

// For the input router: puts an input message into the target window's
// thread queue, in arrival order with the posted messages.
void post_input(Window* target, const MSG& msg);

// Whether a thread has anything to do: posted or input messages, sent
// messages, a quit request, a window to paint or a timer that is due.
bool queue_has_work(DWORD thread_id);
void wake_thread(DWORD thread_id);

// Call with the lock held.
bool has_work(const ThreadQueue& queue, Clock::time_point now);

} // namespace user
