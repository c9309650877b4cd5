// Where LoadLibraryA looks for a library: the name without a ".dll" ending
// (in any case) and with ".so" added, and the name as given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::string shared_object_name(std::string_view name);
// A name with a '/' is a path; any other is looked for beside the running
// program, then in the installation's library directory.
std::vector<std::string> library_candidates(std::string_view name);
// The running program's file, or empty when it cannot be told.
std::string executable_path();
// The path with every link and "." or ".." resolved; empty when the file
// does not exist.
std::string canonical_path(const std::string& path);
