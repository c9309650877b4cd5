// Finding the file that a command line's program word names.
#pragma once

#include "win/types.h"

#include <optional>
#include <string>

struct ProgramLookup {
    std::string path; // absolute, when error is zero
    DWORD error = 0;
};

// A word with a '/' is a path, relative to our own current directory; any
// other word is looked for on PATH (an empty entry of PATH being the
// directory the program will start in). The errors tell a missing
// file (ERROR_FILE_NOT_FOUND) from a missing directory on its path
// (ERROR_PATH_NOT_FOUND) and from a file that is no program (ERROR_BAD_FORMAT).
ProgramLookup find_program(const std::string& word, const std::optional<std::string>& directory);

// The same for a word that is always a path: relative to our own directory.
ProgramLookup check_program_path(const std::string& path);

// Our current directory, or empty when it cannot be told.
std::string current_directory();
