// Creating and destroying windows.
#pragma once

#include "user/window.h"

namespace user {

// The windows of a thread that has ended: freed without messages, since
// their thread runs no more code of theirs. Lock not held.
void destroy_thread_windows(DWORD thread_id);

// WM_PARENTNOTIFY for a child's creation or destruction, to each ancestor
// that wants it. Lock not held.
void notify_parents_of(HWND hwnd, UINT event);

// Unlinks and frees one window whose messages are done. Lock held.
void free_window(Window* window);

} // namespace user
