// The directory a program starts in when its caller names none.
#pragma once

#include <windows.h>

// The directory of the command line's program: its first word, split as
// CreateProcessA splits it (blanks separate, double quotes group), up to
// its last '/' ("/" for a program at the top); the Windows directory for a
// bare name, which is looked for on PATH. The result holds at most size - 1
// characters; it is empty when the Windows directory does not fit.
void ProgramDirectory(LPCSTR commandLine, char* directory, size_t size);
