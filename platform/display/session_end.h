// The end of the user's session as a display sees it (its server went away),
// passed up to the window system, which tells the programs' windows.
#pragma once

namespace display {

// Set by the window system before its first window exists.
void set_session_end_handler(void (*handler)());
// Called by a backend whose display closed; runs the handler, if any.
void end_session();

} // namespace display
