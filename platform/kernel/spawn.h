// Starting a program in a child process: fork and execve, no shell.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SpawnRequest {
    std::string program; // the file to execute
    std::vector<std::string> arguments; // the program word first
    std::vector<std::string> environment; // "NAME=VALUE" entries
    std::optional<std::string> directory;
};

struct SpawnResult {
    enum class Stage { Started, Forking, Directory, Executing };
    pid_t pid = -1; // a running child when stage is Started
    Stage stage = Stage::Forking;
    int error = 0;
};

// The child gets default signal handling with nothing blocked and none of
// our descriptors above standard error. `forked` runs in the parent with the
// child's pid before execve's outcome is known; on failure the child is
// gone again when this returns.
SpawnResult spawn_program(const SpawnRequest& request, const std::function<void(pid_t)>& forked);
