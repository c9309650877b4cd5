// Collects every started program's exit status as it ends, so that no child
// stays a zombie, and passes on its exit code: the program's own, or 128 and
// the signal's number when a signal ended it.
#pragma once

#include "win/types.h"

#include <sys/types.h>

#include <functional>

// `ended` runs on the reaper's thread.
void watch_child(pid_t pid, std::function<void(DWORD exit_code)> ended);
