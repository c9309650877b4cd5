/*
 * Numbers threads from one atomic counter, caching each number in a thread-local, and keeps a
 * shared list of hooks for ending threads to run.
 */
#include "kernel/thread_identity.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// Starts at 1 because 0 in t_id means not numbered yet.
std::atomic<DWORD> g_next_id { 1 };
thread_local DWORD t_id = 0;

struct ExitHooks {
    std::mutex mutex;
    std::vector<std::function<void()>> hooks;
};

ExitHooks& exit_hooks()
{
    static ExitHooks* hooks = new ExitHooks;
    return *hooks;
}

} // namespace

DWORD allocate_thread_id()
{
    return g_next_id.fetch_add(1, std::memory_order_relaxed);
}

DWORD current_thread_id()
{
    if (t_id == 0)
        t_id = allocate_thread_id();
    return t_id;
}

void adopt_thread_id(DWORD id)
{
    t_id = id;
}

void at_thread_exit(std::function<void()> hook)
{
    ExitHooks& hooks = exit_hooks();
    std::lock_guard lock(hooks.mutex);
    hooks.hooks.push_back(std::move(hook));
}

void run_thread_exit_hooks()
{
    std::vector<std::function<void()>> hooks;
    {
        ExitHooks& all = exit_hooks();
        std::lock_guard lock(all.mutex);
        // Copied so that hooks run unlocked: one may call at_thread_exit() without deadlock.
        hooks = all.hooks;
    }
    for (const auto& hook : hooks)
        hook();
}
