// The window state that each started program asked for, kept until the
// display applies it to the program's first top-level window.
#pragma once

#include <sys/types.h>

void remember_show_state(pid_t pid, int state);
// Removes the entry: the state applies to the first window only.
bool take_show_state(pid_t pid, int* state);
// For a program that ended, or never started.
void forget_show_state(pid_t pid);
