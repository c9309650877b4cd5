// Creating and destroying windows.
#pragma once

#include "user/window.h"

namespace user {

// The windows of a thread that is ending, called on that thread: destroyed
// as DestroyWindow does when `with_messages`, else freed without a word;
// whatever is left after the messages is freed too. Lock not held.
void destroy_thread_windows(DWORD thread_id, bool with_messages);

// WM_PARENTNOTIFY for a child's creation or destruction, to each ancestor
// that wants it. Lock not held.
void notify_parents_of(HWND hwnd, UINT event);

// Unlinks and frees one window whose messages are done. Lock held.
void free_window(Window* window);

} // namespace user
