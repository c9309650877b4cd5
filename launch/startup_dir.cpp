/*
 * Copies the first word of the command line into the caller's buffer, then cuts it in place to its
 * directory, so no second buffer is needed.
 */
#include "launch/startup_dir.h"

#include <cstring>

void ProgramDirectory(LPCSTR commandLine, char* directory, size_t size)
{
    const char* at = commandLine;
    while (*at == ' ' || *at == '\t')
        ++at;
    size_t length = 0;
    bool quoted = false;
    for (; *at && length + 1 < size; ++at) {
        if (*at == '"')
            quoted = !quoted;
        else if ((*at == ' ' || *at == '\t') && !quoted)
            break;
        else
            directory[length++] = *at;
    }
    directory[length] = '\0';

    char* slash = std::strrchr(directory, '/');
    // For "/prog" the last slash is also the first character, so it is kept and "/" remains.
    if (slash == directory)
        slash[1] = '\0';
    else if (slash)
        *slash = '\0';
    else {
        UINT needed = GetWindowsDirectoryA(directory, UINT(size));
        if (needed == 0 || needed >= size)
            directory[0] = '\0';
    }
}
