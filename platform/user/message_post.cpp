// Posting: into the queue of the window's thread, or of a thread.
#include "kernel/thread_identity.h"
#include "user/thread_queue.h"
#include "user/window_table.h"
#include "user/window_tree.h"

namespace user {
namespace {

// Time and cursor position are recorded at posting, not at retrieval, so a message that waits in
// the queue keeps its original values. False means that the thread's queue is no longer alive.
bool post_to(ThreadQueue& queue, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    QueuedMessage queued {};
    queued.msg.hwnd = hwnd;
    queued.msg.message = message;
    queued.msg.wParam = wParam;
    queued.msg.lParam = lParam;
    queued.msg.time = GetTickCount();
    GetCursorPos(&queued.msg.pt);
    WmLock lock = lock_wm();
    if (!queue.alive)
        return false;
    queue.posted.push_back(queued);
    queue.signal();
    return true;
}

} // namespace
} // namespace user

using namespace user;

QAPI BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<ThreadQueue> queue =
        threadId == current_thread_id() ? current_queue() : queue_of_thread(threadId);
    if (!queue || !post_to(*queue, nullptr, message, wParam, lParam)) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

QAPI BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window)
        return PostThreadMessageA(current_thread_id(), message, wParam, lParam);
    if (window == HWND_BROADCAST) {
        // post_to takes the lock itself, so the targets are gathered first and posted to
        // afterwards. The shared pointers keep each queue valid in between, even if its thread
        // ends.
        std::vector<std::pair<HWND, std::shared_ptr<ThreadQueue>>> targets;
        {
            WmLock lock = lock_wm();
            for (Window* w : desktop_window()->children) {
                if (w->queue)
                    targets.emplace_back(w->handle, w->queue);
            }
        }
        for (auto& [hwnd, queue] : targets)
            post_to(*queue, hwnd, message, wParam, lParam);
        // Succeeds whether or not each single post did.
        return TRUE;
    }
    std::shared_ptr<ThreadQueue> queue;
    {
        WmLock lock = lock_wm();
        Window* w = live_window(window);
        if (!w)
            return FALSE;
        queue = w->queue;
    }
    // The desktop has no thread of ours to read its queue.
    if (!queue)
        return TRUE;
    // The thread can end between the lookup and the post; the caller then sees an invalid window.
    if (!post_to(*queue, window, message, wParam, lParam)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

QAPI void PostQuitMessage(int exitCode)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    WmLock lock = lock_wm();
    // Quitting is a flag, not a queue entry: retrieval turns it into WM_QUIT only once no matching
    // posted message is left. A second call before that replaces the exit code.
    queue->quit_pending = true;
    queue->quit_code = exitCode;
    queue->signal();
}
