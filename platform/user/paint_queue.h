// The painting side of the queue: which window of a thread gets the next
// WM_PAINT, and the damage sent to the screen when the queue runs empty.
#pragma once

#include "user/message_filter.h"

namespace user {

// A visible window of the thread that passes the filter and has an update
// region or a frame to draw; parents come before their children. Lock held.
Window* window_to_paint(DWORD thread_id, const MessageFilter& filter);

// Sends the damage of the thread's top-level windows to the screen.
// Lock not held.
void present_damage(DWORD thread_id);

} // namespace user
