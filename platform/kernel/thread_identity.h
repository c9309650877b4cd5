// Thread identifiers of our own: small numbers from a counter, given to the
// threads that CreateThread starts and, at their first question, to any
// other thread. The window system keys its message queues on them.
#pragma once

#include "win/types.h"

#include <functional>

DWORD current_thread_id();
DWORD allocate_thread_id();
// Called first thing on a thread that CreateThread started.
void adopt_thread_id(DWORD id);

// Work to do on a thread of ours as it ends, after its start routine has
// returned (or ExitThread was called) and before its handle is signalled;
// the hook runs on the ending thread, so GetCurrentThreadId() names it.
void at_thread_exit(std::function<void()> hook);
void run_thread_exit_hooks();
