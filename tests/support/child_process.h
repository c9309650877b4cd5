// Running part of a test in a child process, so that limits and dropped
// privileges do not outlive it.
#pragma once

#include <functional>

// Runs `body` in a forked child; its result (0 to 255) is the child's exit
// status, or -1 when the child did not exit normally.
int run_in_child(const std::function<int()>& body);

// Takes away, from the calling process, the capabilities that let the
// superuser ignore permission bits, so that a read-only directory binds it
// like anyone else.
void drop_permission_override();
