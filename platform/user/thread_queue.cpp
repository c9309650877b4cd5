#include "user/thread_queue.h"

#include "kernel/thread_identity.h"
#include "user/hooks.h"
#include "user/key_state.h"
#include "user/message_delivery.h"
#include "user/paint_queue.h"
#include "user/timers.h"
#include "user/window_lifetime.h"

#include <mutex>
#include <unordered_map>

namespace user {

namespace {

std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>>& queues()
{
    static auto* all = new std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>>;
    return *all;
}

thread_local std::shared_ptr<ThreadQueue> t_queue;

// A thread that ends takes its windows with it, on the ending thread.
// Threads that CreateThread started end through the kernel's exit hooks,
// after their start routine and before their handle is signalled: their
// windows hear WM_DESTROY and WM_NCDESTROY as from DestroyWindow. Any
// other thread (the main thread among them, as the process exits) is seen
// to end only by this thread-local object's destructor, when the thread's
// other thread-local objects, ours and the program's, may be gone already:
// no window procedure can run safely then, so its windows are freed
// without messages, as the platform frees those of an ending process.
void end_thread(bool with_messages);

struct ThreadEnd {
    ~ThreadEnd() { end_thread(false); }
};
thread_local ThreadEnd t_thread_end;

void end_thread(bool with_messages)
{
    std::shared_ptr<ThreadQueue> queue = t_queue;
    if (!queue)
        return;
    destroy_thread_windows(queue->thread_id, with_messages);
    input::forget_thread_keys(queue->thread_id);
    WmLock lock = lock_wm();
    queue->alive = false;
    answer_abandoned(*queue);
    queue->posted.clear();
    queue->timers.clear();
    remove_thread_hooks(queue->thread_id);
    queues().erase(queue->thread_id);
    t_queue.reset();
}

} // namespace

std::shared_ptr<ThreadQueue> current_queue()
{
    if (t_queue)
        return t_queue;
    static std::once_flag exit_hook;
    std::call_once(exit_hook, [] { at_thread_exit([] { end_thread(true); }); });
    (void)&t_thread_end;  // constructs the thread's end object
    auto queue = std::make_shared<ThreadQueue>();
    queue->thread_id = current_thread_id();
    WmLock lock = lock_wm();
    queues()[queue->thread_id] = queue;
    t_queue = queue;
    return queue;
}

std::shared_ptr<ThreadQueue> queue_of_thread(DWORD thread_id)
{
    WmLock lock = lock_wm();
    auto found = queues().find(thread_id);
    return found == queues().end() ? nullptr : found->second;
}

void post_input(Window* target, const MSG& msg)
{
    WmLock lock = lock_wm();
    if (!target || !target->queue || !target->queue->alive)
        return;
    QueuedMessage queued { msg, true };
    queued.msg.hwnd = target->handle;
    target->queue->posted.push_back(queued);
    target->queue->signal();
}

bool has_work(const ThreadQueue& queue, Clock::time_point now)
{
    return !queue.posted.empty() || !queue.sent.empty() || queue.quit_pending
        || window_to_paint(queue.thread_id, MessageFilter {}) || timer_due(queue, now, MessageFilter {});
}

bool queue_has_work(DWORD thread_id)
{
    WmLock lock = lock_wm();
    auto found = queues().find(thread_id);
    return found != queues().end() && has_work(*found->second, Clock::now());
}

void wake_thread(DWORD thread_id)
{
    WmLock lock = lock_wm();
    auto found = queues().find(thread_id);
    if (found != queues().end())
        found->second->signal();
}

} // namespace user
