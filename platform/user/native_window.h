// The display's side of top-level windows: the backend's native window,
// its rectangle, visibility, title and stacking, and the backing store.
// Call with the lock held.
#pragma once

#include "user/window.h"

namespace user::native {

SIZE screen_size();

void create(Window* top);
void destroy(Window* top);
// The native window follows the window's rectangle; a new size gets a new
// backing store that keeps what the old one showed.
void sync_rect(Window* top);
void sync_visible(Window* top);
void sync_title(Window* top);
void sync_accepts_files(Window* top);
// The stacking order of every top-level window.
void restack();
// Tells the display which top-level windows lie in the bottom band: the
// desktop surface and the windows kept just above it.
void sync_kinds();

void present(Window* top, const RECT& area);
void flush();

} // namespace user::native
