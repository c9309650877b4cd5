/*
 * Keeps the installed hooks in one list, newest first, and runs a chain one hook at a time.
 * run_from() copies the next matching hook under the lock and calls it with that lock released;
 * further hooks run only if the procedure calls CallNextHookEx, which continues from the entry on
 * top of a per-thread stack. Installing or removing a hook for every thread also tells the display
 * whether to go on reporting other clients' windows and keys.
 */
#include "user/hooks.h"

#include "display/display.h"
#include "kernel/thread_identity.h"
#include "user/wm_lock.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace user {

namespace {

struct Hook {
    HHOOK handle = nullptr;
    int type = 0;
    HOOKPROC proc = nullptr;
    DWORD thread_id = 0;  // 0: every thread
    // Marks the place in the chain. Unlike an index, it stays right when hooks are added or
    // removed while a chain runs.
    uint64_t serial = 0;  // later hooks run first
};

struct HookRegistry {
    std::vector<Hook> hooks;  // newest first
    uint64_t next_serial = 1;
    uintptr_t next_handle = 0x20000;
    // Mirrors the size of the list so that the common case of no hooks is answered without the
    // lock; update it after each change to the list.
    std::atomic<int> count { 0 };
};

HookRegistry& registry()
{
    // Allocated once and not freed, so threads still running while the process exits can use it.
    static auto* hooks = new HookRegistry;
    return *hooks;
}

// The hook whose procedure the thread is running, innermost last, so that
// CallNextHookEx knows where the chain goes on.
struct Running {
    int type;
    uint64_t serial;
};
// A stack, because a hook procedure may itself set off another chain before it returns.
thread_local std::vector<Running> t_running;

bool applies(const Hook& hook, int type, DWORD thread_id)
{
    return hook.type == type && (hook.thread_id == 0 || hook.thread_id == thread_id);
}

// The next hook of the chain below `below` (a serial; UINT64_MAX from the start).
bool next_hook(int type, uint64_t below, Hook& out)
{
    WmLock lock = lock_wm();
    DWORD thread_id = current_thread_id();
    for (const Hook& hook : registry().hooks) {
        // With serials 5, 3 and 2 that all apply, UINT64_MAX finds 5 and a start below 5 finds 3.
        // If 3 is removed while it runs, going on below 3 still finds 2.
        if (hook.serial < below && applies(hook, type, thread_id)) {
            // Copied out, since the list may change as soon as the lock is released.
            out = hook;
            return true;
        }
    }
    return false;
}

// Calls one hook at most, and its result is the result of the chain; 0 means that none was left.
LRESULT run_from(int type, uint64_t below, int code, WPARAM wParam, LPARAM lParam)
{
    Hook hook;
    if (!next_hook(type, below, hook))
        return 0;
    // Must be on the stack before the procedure runs, or CallNextHookEx would continue from the
    // wrong place.
    t_running.push_back({ type, hook.serial });
    LRESULT result = hook.proc(code, wParam, lParam);
    t_running.pop_back();
    return result;
}

// Other clients' windows are offered to creation hooks for every thread,
// and their key presses to message hooks for every thread.
bool places_other_clients(const Hook& hook)
{
    return hook.type == WH_CALLWNDPROC && hook.thread_id == 0;
}

bool sees_other_clients_keys(const Hook& hook)
{
    return hook.type == WH_GETMESSAGE && hook.thread_id == 0;
}

// Call with the lock held and after the list has changed, because the answer is worked out from
// what is in it now. Removing one of two hooks for every thread still reports true; removing the
// second reports false. Hooks for a single thread do not concern the display.
void tell_display_of(const Hook& changed)
{
    auto& hooks = registry().hooks;
    if (places_other_clients(changed))
        display::backend().watch_creations(std::any_of(hooks.begin(), hooks.end(), places_other_clients));
    if (sees_other_clients_keys(changed))
        display::backend().watch_keys(std::any_of(hooks.begin(), hooks.end(), sees_other_clients_keys));
}

bool supported(int type)
{
    return type == WH_CALLWNDPROC || type == WH_GETMESSAGE || type == WH_MSGFILTER;
}

} // namespace

bool hooks_installed(int type)
{
    // Pairs with the release store made after each change to the list.
    if (registry().count.load(std::memory_order_acquire) == 0)
        return false;
    WmLock lock = lock_wm();
    DWORD thread_id = current_thread_id();
    for (const Hook& hook : registry().hooks) {
        if (applies(hook, type, thread_id))
            return true;
    }
    return false;
}

LRESULT call_hooks(int type, int code, WPARAM wParam, LPARAM lParam)
{
    return run_from(type, UINT64_MAX, code, wParam, lParam);
}

bool filter_message(int code, MSG* msg)
{
    // With no hook the message is not taken; otherwise a nonzero result from the chain takes it.
    return hooks_installed(WH_MSGFILTER) && call_hooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg));
}

// Needs a real thread id, as 0 would match the hooks for every thread. Those stay, so the display
// need not be told.
void remove_thread_hooks(DWORD thread_id)
{
    auto& hooks = registry().hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(),
                               [&](const Hook& hook) { return hook.thread_id == thread_id; }),
                hooks.end());
    registry().count.store(int(hooks.size()), std::memory_order_release);
}

} // namespace user

using namespace user;

QAPI HHOOK SetWindowsHookExA(int type, HOOKPROC proc, HINSTANCE module, DWORD threadId)
{
    if (!supported(type)) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (!proc) {
        SetLastError(ERROR_INVALID_FILTER_PROC);
        return nullptr;
    }
    WmLock lock = lock_wm();
    HookRegistry& all = registry();
    Hook hook;
    hook.handle = reinterpret_cast<HHOOK>(all.next_handle);
    // Handles only count upwards, so one that was removed does not come to name a later hook.
    all.next_handle += 4;
    hook.type = type;
    hook.proc = proc;
    hook.thread_id = threadId;
    hook.serial = all.next_serial++;
    // Inserting at the front keeps the serials falling along the list, which next_hook() relies on
    // to find the nearest one below.
    all.hooks.insert(all.hooks.begin(), hook);
    all.count.store(int(all.hooks.size()), std::memory_order_release);
    tell_display_of(hook);
    return hook.handle;
}

QAPI BOOL UnhookWindowsHookEx(HHOOK hook)
{
    WmLock lock = lock_wm();
    auto& hooks = registry().hooks;
    auto found = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.handle == hook; });
    if (found == hooks.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    // Copied because erasing invalidates the iterator, and the display is told about the hook only
    // afterwards.
    Hook removed = *found;
    hooks.erase(found);
    registry().count.store(int(hooks.size()), std::memory_order_release);
    tell_display_of(removed);
    return TRUE;
}

// The chain goes on from the hook that is running on this thread, which
// is what the platform does too; the handle argument only names it.
QAPI LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    // Outside a hook procedure there is no chain to continue.
    if (t_running.empty())
        return 0;
    // A copy, because running the next hook pushes onto the same vector and may move its elements.
    Running current = t_running.back();
    return run_from(current.type, current.serial, code, wParam, lParam);
}
