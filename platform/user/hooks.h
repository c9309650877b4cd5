// Hook chains (SetWindowsHookExA). A chain runs newest hook first; each
// hook procedure runs with the lock released and may call anything.
#pragma once

#include "user/window.h"

namespace user {

// Whether any hook of `type` applies to the calling thread. Lock optional.
bool hooks_installed(int type);
// Runs the chain of `type` for the calling thread; 0 when it is empty.
LRESULT call_hooks(int type, int code, WPARAM wParam, LPARAM lParam);
// Offers a modal loop's message to the WH_MSGFILTER chain (`code` is the
// loop's MSGF_ value); true when a hook took it. Lock not held.
bool filter_message(int code, MSG* msg);
// A thread ended: its own hooks go with it. Lock held.
void remove_thread_hooks(DWORD thread_id);

} // namespace user
