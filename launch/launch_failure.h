// The texts of the launch thread's failure box.
#pragma once

#include <windows.h>

// The longest text a launch keeps, and the zero.
constexpr int LaunchTextSize = 256;

// Room for the longest failure text with a whole command line in it.
constexpr int LaunchFailureTextSize = LaunchTextSize + 64;

// The text for CreateProcessA's error code about commandLine (at most
// LaunchTextSize - 1 characters), into a buffer of LaunchFailureTextSize.
void FormatLaunchFailure(char* message, DWORD error, LPCSTR commandLine);

// The text that refuses a command line or start-up directory longer than a
// launch keeps, naming it whole; a heap block for free(), null when there
// is no memory for it.
char* OverLongLaunchText(LPCSTR commandLine, LPCSTR startupDir);
