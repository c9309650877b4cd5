// GetMessageA, PeekMessageA and WaitMessage. The order of what a thread
// takes: sent messages (answered on the spot, never returned), posted and
// input messages in arrival order, the quit request, WM_PAINT, WM_TIMER.
#include "kernel/thread_identity.h"
#include "user/hooks.h"
#include "user/input.h"
#include "user/message_delivery.h"
#include "user/paint_queue.h"
#include "user/timers.h"
#include "user/window_table.h"

namespace user {

bool MessageFilter::window_matches(HWND hwnd) const
{
    if (!window)
        return true;
    if (window == reinterpret_cast<HWND>(-1))
        return hwnd == nullptr;
    if (hwnd == window)
        return true;
    Window* w = window_from_handle(hwnd);
    // Climbs from child to parent, so a filter on a dialog also lets through messages for a button
    // nested inside a group in it. The climb stops at the first window that is not a child, so
    // windows merely owned by the filter window do not match.
    for (Window* up = w; up && up->is_child(); up = up->parent) {
        if (up->parent && up->parent->handle == window)
            return true;
    }
    return false;
}

namespace {

// Time and position of the last message this thread retrieved, including one only peeked at.
thread_local DWORD t_message_time = 0;
thread_local DWORD t_message_pos = 0;

// Again means the lock was released during the look, so whatever was seen before may be stale and
// the search starts over.
enum class Found { Nothing, Message, Again };

// For messages made up on retrieval (WM_QUIT, WM_PAINT, WM_TIMER), which have no posting time to
// keep.
void stamp(MSG& msg)
{
    msg.time = GetTickCount();
    POINT pt {};
    GetCursorPos(&pt);
    msg.pt = pt;
}

// One look at the queue, in the platform's order. Lock held; it is
// released while a sent message is answered or a frame is drawn.
Found look(ThreadQueue& queue, const MessageFilter& filter, bool remove, WmLock& lock,
           MSG& out, bool& input)
{
    if (receive_one_sent(queue, lock))
        return Found::Again;

    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!filter.matches(it->msg))
            continue;
        // Copied before the erase, which invalidates the iterator.
        out = it->msg;
        input = it->input;
        if (remove)
            queue.posted.erase(it);
        return Found::Message;
    }

    // The message range is not consulted, so WM_QUIT gets through a filter for, say, mouse
    // messages only. A filter on a particular window does hold it back.
    if (queue.quit_pending && (!filter.window || filter.window == reinterpret_cast<HWND>(-1))) {
        out = {};
        out.message = WM_QUIT;
        out.wParam = WPARAM(queue.quit_code);
        stamp(out);
        if (remove)
            queue.quit_pending = false;
        return Found::Message;
    }

    if (filter.range_matches(WM_PAINT)) {
        if (Window* w = window_to_paint(queue.thread_id, filter)) {
            // The pending mark is cleared and the handle copied before unlocking: the first keeps
            // the next look from finding the same frame again, the second is needed because the
            // window may be gone afterwards. A wParam of 1 means the whole frame.
            if (!w->update) {
                // Only the frame is due: it is drawn here, like a sent message.
                w->frame_pending = false;
                HWND hwnd = w->handle;
                lock.unlock();
                deliver_sent(hwnd, WM_NCPAINT, 1, 0, true);
                lock.lock();
                return Found::Again;
            }
            // The update region is left alone even when removing, so WM_PAINT keeps coming until
            // the window has been painted.
            out = {};
            out.hwnd = w->handle;
            out.message = WM_PAINT;
            stamp(out);
            return Found::Message;
        }
    }

    if (take_due_timer(queue, Clock::now(), filter, remove, out)) {
        stamp(out);
        return Found::Message;
    }
    return Found::Nothing;
}

// Sleeps until something arrives or the next timer that the filter lets
// through is due.
void wait_for_event(ThreadQueue& queue, const MessageFilter& filter, uint64_t seen, WmLock& lock)
{
    // Guards against spurious wakeups; a timer falling due ends the wait without it.
    auto moved = [&] { return queue.events != seen; };
    if (auto due = next_timer_due(queue, filter))
        queue.wakeup.wait_until(lock, *due, moved);
    else
        queue.wakeup.wait(lock, moved);
}

// Returns whether a message was taken; `wait` blocks until one is.
bool retrieve(MSG& msg, const MessageFilter& filter, UINT flags, bool wait)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    bool remove = (flags & PM_REMOVE) != 0;
    bool input = false;
    WmLock lock = lock_wm();
    for (;;) {
        // Taken before the look, because the lock is dropped several times before the thread
        // sleeps. If anything arrived in one of those gaps the counts differ, and the loop looks
        // again instead of sleeping.
        uint64_t seen = queue->events;
        Found found = look(*queue, filter, remove, lock, msg, input);
        if (found == Found::Again)
            continue;
        if (found == Found::Message)
            break;
        lock.unlock();
        // Drawing reaches the screen when the queue has nothing to hand out, so a burst of
        // messages is not slowed by a present after each one.
        present_damage(queue->thread_id);
        lock.lock();
        if (!wait)
            return false;
        if (queue->events == seen)
            wait_for_event(*queue, filter, seen, lock);
    }
    lock.unlock();
    if (input && remove)
        input::message_retrieved(msg);
    // Hooks get the caller's own message and may change it; the time and position below are read
    // after them.
    if (hooks_installed(WH_GETMESSAGE))
        call_hooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, LPARAM(&msg));
    t_message_time = msg.time;
    // Each coordinate keeps its sign within 16 bits: x = -5, y = 10 gives 0x000AFFFB.
    t_message_pos = DWORD(MAKELONG(WORD(SHORT(msg.pt.x)), WORD(SHORT(msg.pt.y))));
    return true;
}

bool valid_filter(HWND window)
{
    if (!window || window == reinterpret_cast<HWND>(-1))
        return true;
    WmLock lock = lock_wm();
    return window_from_handle(window) != nullptr;
}

} // namespace
} // namespace user

using namespace user;

QAPI BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!valid_filter(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    // With waiting on, retrieve returns only once it has a message, so its result needs no check.
    retrieve(*msg, { window, filterMin, filterMax }, PM_REMOVE, true);
    return msg->message != WM_QUIT;
}

QAPI BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!valid_filter(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return retrieve(*msg, { window, filterMin, filterMax }, remove, false);
}

QAPI BOOL WaitMessage(void)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    WmLock lock = lock_wm();
    for (;;) {
        uint64_t seen = queue->events;
        // Answering a sent message is enough to return, even if nothing is left to retrieve.
        if (receive_one_sent(*queue, lock))
            return TRUE;
        if (has_work(*queue, Clock::now()))
            return TRUE;
        lock.unlock();
        present_damage(queue->thread_id);
        lock.lock();
        if (queue->events == seen)
            wait_for_event(*queue, MessageFilter {}, seen, lock);
    }
}

QAPI DWORD GetMessageTime(void)
{
    return t_message_time;
}

QAPI DWORD GetMessagePos(void)
{
    return t_message_pos;
}
