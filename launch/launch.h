// Starting programs, each on a thread of its own.
#pragma once

#include <windows.h>

// Room for a program, a blank and an argument of 255 characters each, with
// the quotes that MakeCommandLine may add.
constexpr int CommandLineBufferSize = 2 * 256 + 8;

// Builds "program arguments" (just the program when arguments is empty)
// into a buffer of CommandLineBufferSize bytes. A program path with blanks
// is quoted, and so is the argument when argumentIsPath says it is one
// path (a dropped file). Never cuts: the result always fits the buffer.
void MakeCommandLine(char* commandLine, LPCSTR program, LPCSTR arguments, bool argumentIsPath);

// Starts the command line on a new thread and returns at once; the texts
// are copied first. startupDir may be null or empty: the thread derives it
// from the program's path, else the Windows directory. A failure, also a
// command line longer than 255 characters, is shown by the thread in a box
// of its own.
void LaunchProgram(LPCSTR commandLine, LPCSTR startupDir, char showCode);
