// The end of the session: a termination signal (what logind sends when a
// session ends) or the display closing reaches every top-level window of
// ours as WM_QUERYENDSESSION and then WM_ENDSESSION(TRUE), each on its own
// thread, and then every thread with a window is told to quit.
#pragma once

namespace user::session {

// Starts listening for the end of the session; called with the first window.
void watch();

// Ends the session now; only the first call does anything. Call it from a
// thread that owns no window: it waits for every window's answer.
void end();

} // namespace user::session
