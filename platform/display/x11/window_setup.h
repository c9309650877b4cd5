// A top-level window of ours as X sees it: the window with our visual and
// no background (the backing store paints every pixel), and the properties
// that tell a window manager what it is: its class and names, our process,
// the close protocol, no decorations (we draw our own frame), its type,
// its owner, and a place that the user chose.
#pragma once

#include "display/display.h"
#include "display/x11/connection.h"

namespace display::x11 {

// The events we want from each of our windows.
long top_level_event_mask();

// Lock held.
::Window create_top_level(Connection& connection, const TopLevelInfo& info);
// Popups and floaters are override-redirect: no window manager takes them.
bool unmanaged_kind(WindowKind kind);
// What the window is to a window manager: override-redirect or not, and
// its type. Only while it is unmapped.
void set_type(Connection& connection, ::Window window, WindowKind kind);
void set_title(Connection& connection, ::Window window, const std::string& title);
void set_placement_hints(Connection& connection, ::Window window, const RECT& rect);

} // namespace display::x11
