// Starting programs, each on a thread of its own.
#pragma once

#include <windows.h>

// Room for a program, a blank and an argument of 255 characters each, with
// the quotes and escapes that MakeCommandLine may add (an argument's
// backslashes and quotes may take two characters each).
constexpr int CommandLineBufferSize = 3 * 256 + 8;

// Builds "program arguments" (just the program when arguments is empty)
// into a buffer of CommandLineBufferSize bytes. A program path with blanks
// is quoted, and so is the argument when argumentIsPath says it is one
// path (a dropped file), its quotes and backslashes escaped so that it is
// read back as that one path. For texts of at most 255 characters each the
// result always fits; anything longer is cut at the buffer's end, and such
// a line is longer than LaunchProgram starts anyway.
void MakeCommandLine(char* commandLine, LPCSTR program, LPCSTR arguments, bool argumentIsPath);

// Starts the command line on a new thread and returns at once; the texts
// are copied first. startupDir may be null or empty: the thread derives it
// from the program's path, else the Windows directory. A failure, also a
// command line longer than 255 characters, is shown by the thread in a box
// of its own.
void LaunchProgram(LPCSTR commandLine, LPCSTR startupDir, char showCode);
