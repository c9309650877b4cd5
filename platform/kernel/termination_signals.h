// SIGTERM and SIGHUP, which end a login session's programs, turned into a
// call on an ordinary thread of ours: the handler only writes a byte into a
// pipe, and a watching thread reads it and calls back.
#pragma once

#include <functional>

namespace kernel {

// From the first call on, the first SIGTERM or SIGHUP runs `ended` on the
// watching thread; a signal the program ignores (nohup) stays ignored, and
// one it handles itself stays its own. The handlers reset themselves, so a
// second signal ends the process at once even when `ended` hangs. Later
// calls do nothing.
void watch_termination_signals(std::function<void()> ended);

} // namespace kernel
