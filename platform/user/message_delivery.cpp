/*
 * Carries messages to window procedures, on the caller's thread or across threads. A message for
 * another thread becomes a shared SentMessage in that thread's queue; the sender then blocks in
 * wait_for_answer, where it goes on answering what is sent to itself. The receiver takes it with
 * receive_one_sent, runs its task or procedure, and finish stores the result and wakes the sender.
 * The window manager lock guards queues and window lookups and is released around procedures,
 * hooks and tasks.
 */
#include "user/message_delivery.h"

#include "kernel/thread_identity.h"
#include "user/hooks.h"
#include "user/window_table.h"
#include "user/window_tree.h"

#include <vector>

namespace user {

namespace {

// The sent messages the thread is answering, innermost last.
thread_local std::vector<const SentMessage*> t_receiving;

// The result is stored before done is set, so whoever sees done also finds the result.
void finish(SentMessage& sent, LRESULT result)
{
    sent.result = result;
    sent.done = true;
    if (sent.sender)
        sent.sender->signal();
}

// A receiver that sits in GetMessageA answers within microseconds; watching
// for that a moment costs less than falling asleep and being woken.
void watch_briefly(const SentMessage& sent, WmLock& lock)
{
    // The receiver needs this lock to take the message and to answer it, so watching with it held
    // would achieve nothing.
    lock.unlock();
    auto until = Clock::now() + std::chrono::microseconds(50);
    while (!sent.done.load(std::memory_order_acquire) && Clock::now() < until) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    lock.lock();
}

// Waits for `sent` to be answered, answering what is sent to this thread meanwhile.
LRESULT wait_for_answer(ThreadQueue& mine, const std::shared_ptr<SentMessage>& sent, WmLock& lock)
{
    watch_briefly(*sent, lock);
    while (!sent->done) {
        if (receive_one_sent(mine, lock))
            continue;
        // The count is read under the lock, after the queue was found empty. An event arriving
        // later changes it and ends the wait, so no message sent to this thread is slept through.
        uint64_t seen = mine.events;
        mine.wakeup.wait(lock, [&] { return sent->done || mine.events != seen; });
    }
    return sent->result;
}

LRESULT send_to_thread(const std::shared_ptr<ThreadQueue>& target, std::shared_ptr<SentMessage> sent)
{
    std::shared_ptr<ThreadQueue> mine = current_queue();
    sent->sender = mine;
    WmLock lock = lock_wm();
    // Checked under the same lock as the push, so a message is not added to a queue already marked
    // dead.
    if (!target->alive)
        return 0;
    target->sent.push_back(sent);
    target->signal();
    return wait_for_answer(*mine, sent, lock);
}

} // namespace

LRESULT call_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc;
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w)
            return 0;
        // Copied out because the window may be destroyed once the lock is gone.
        proc = w->proc;
    }
    if (!proc)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return proc(hwnd, message, wParam, lParam);
}

LRESULT deliver_sent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool from_this_thread)
{
    if (hooks_installed(WH_CALLWNDPROC)) {
        // Hooks see a copy; what they write to it does not reach the procedure.
        CWPSTRUCT info { lParam, wParam, message, hwnd };
        call_hooks(WH_CALLWNDPROC, HC_ACTION, from_this_thread ? 1 : 0, LPARAM(&info));
    }
    return call_window_proc(hwnd, message, wParam, lParam);
}

bool receive_one_sent(ThreadQueue& queue, WmLock& lock)
{
    if (queue.sent.empty())
        return false;
    std::shared_ptr<SentMessage> sent = queue.sent.front();
    // Removed before the lock is released: the procedure may itself send and wait, and that nested
    // wait must not take the same message again.
    queue.sent.pop_front();
    lock.unlock();
    t_receiving.push_back(sent.get());
    LRESULT result = sent->task ? sent->task()
                                : deliver_sent(sent->hwnd, sent->message, sent->wparam, sent->lparam, false);
    t_receiving.pop_back();
    lock.lock();
    finish(*sent, result);
    return true;
}

LRESULT run_on_window_thread(HWND hwnd, std::function<LRESULT()> task, LRESULT failure)
{
    std::shared_ptr<ThreadQueue> target;
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w)
            return failure;
        target = w->queue;
    }
    if (!target || target->thread_id == current_thread_id())
        return task();
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    bool ran = false;
    // Capturing locals by reference works because send_to_thread returns only after the task has
    // been answered or was never queued.
    sent->task = [&] {
        ran = true;
        return task();
    };
    LRESULT result = send_to_thread(target, sent);
    // A dead or ending thread yields 0, which could also be a real result; `ran` tells the two
    // apart.
    return ran ? result : failure;
}

void answer_abandoned(ThreadQueue& queue)
{
    for (auto& sent : queue.sent)
        finish(*sent, 0);
    queue.sent.clear();
}

} // namespace user

using namespace user;

QAPI LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == HWND_BROADCAST) {
        std::vector<HWND> targets;
        {
            WmLock lock = lock_wm();
            // Handles are copied so that the sends run unlocked; a window destroyed meanwhile is
            // looked up again and skipped.
            targets = handles_of(desktop_window()->children);
        }
        for (HWND target : targets)
            SendMessageA(target, message, wParam, lParam);
        return 0;
    }
    std::shared_ptr<ThreadQueue> target;
    {
        WmLock lock = lock_wm();
        Window* w = live_window(window);
        if (!w)
            return 0;
        target = w->queue;
    }
    // The desktop belongs to no thread of ours: it answers on the caller's.
    if (!target || target->thread_id == current_thread_id())
        return deliver_sent(window, message, wParam, lParam, true);
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = window;
    sent->message = message;
    sent->wparam = wParam;
    sent->lparam = lParam;
    return send_to_thread(target, sent);
}

QAPI BOOL InSendMessage(void)
{
    // Sends within one thread bypass receive_one_sent and add nothing here.
    return !t_receiving.empty();
}
