/*
 * Words the messages for launches that failed or were refused. FormatLaunchFailure fills the
 * caller's fixed buffer from an error code, whereas OverLongLaunchText allocates its result,
 * because the texts it quotes have no upper length.
 */
#include "launch/launch_failure.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void FormatLaunchFailure(char* message, DWORD error, LPCSTR commandLine)
{
    switch (error) {
    case 0:
    // What our CreateProcessA reports when there is no memory for the new
    // process.
    case ERROR_NOT_ENOUGH_MEMORY:
        std::snprintf(message, LaunchFailureTextSize, "Out of memory launching %s", commandLine);
        break;
    case ERROR_FILE_NOT_FOUND:
        std::snprintf(message, LaunchFailureTextSize, "File %s not found", commandLine);
        break;
    case ERROR_PATH_NOT_FOUND:
        std::snprintf(message, LaunchFailureTextSize, "Path %s not found", commandLine);
        break;
    case ERROR_BAD_FORMAT:
        std::snprintf(message, LaunchFailureTextSize, "%s is a bad .EXE file", commandLine);
        break;
    default:
        // Only the low 16 bits are shown, in hexadecimal: error 1223 appears as 4C7.
        std::snprintf(message, LaunchFailureTextSize, "Cannot run %s, the error was %X", commandLine,
                      unsigned(error & 0xFFFF));
        break;
    }
}

// The caller frees the result, which is null when formatting or allocation fails. When both texts
// are too long, the command line is the one reported.
char* OverLongLaunchText(LPCSTR commandLine, LPCSTR startupDir)
{
    static const char LongLine[] = "Cannot run %s: a command line may hold at most 255 characters";
    static const char LongDirectory[] =
        "Cannot run %s: the start-up directory %s is longer than 255 characters";
    bool lineTooLong = std::strlen(commandLine) >= size_t(LaunchTextSize);
    // Without a buffer, snprintf only returns the length needed, not counting the final zero;
    // hence the + 1 below.
    int length = lineTooLong ? std::snprintf(nullptr, 0, LongLine, commandLine)
                             : std::snprintf(nullptr, 0, LongDirectory, commandLine, startupDir);
    if (length < 0)
        return nullptr;
    char* text = static_cast<char*>(std::malloc(size_t(length) + 1));
    if (!text)
        return nullptr;
    if (lineTooLong)
        std::snprintf(text, size_t(length) + 1, LongLine, commandLine);
    else
        std::snprintf(text, size_t(length) + 1, LongDirectory, commandLine, startupDir);
    return text;
}
