// The process environment, read and changed under one lock so that a
// program started on one thread never sees a variable half set on another.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Every "NAME=VALUE" entry, copied.
std::vector<std::string> environment_snapshot();
std::optional<std::string> environment_value(const char* name);
