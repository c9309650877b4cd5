#include "launch/launch.h"

#include <cstring>

namespace {

// Appends to a command line without ever writing past its buffer.
struct LineWriter {
    char* text;
    size_t length;

    void put(char c)
    {
        if (length + 1 < size_t(CommandLineBufferSize))
            text[length++] = c;
    }
    void put(char c, size_t count)
    {
        while (count--)
            put(c);
    }
};

bool HasBlank(LPCSTR text)
{
    return std::strpbrk(text, " \t") != nullptr;
}

// The program word is split without escapes: quotes only group.
void PutProgram(LineWriter& line, LPCSTR program)
{
    bool quote = HasBlank(program);
    if (quote)
        line.put('"');
    for (const char* c = program; *c; ++c)
        line.put(*c);
    if (quote)
        line.put('"');
}

// One argument, as the argument splitter reads it back: inside quotes a
// quote is written \" and the backslashes before a quote (also the closing
// one) are doubled; elsewhere backslashes stand for themselves.
void PutPathArgument(LineWriter& line, LPCSTR path)
{
    if (!HasBlank(path) && !std::strchr(path, '"')) {
        for (const char* c = path; *c; ++c)
            line.put(*c);
        return;
    }
    line.put('"');
    size_t backslashes = 0;
    for (const char* c = path; *c; ++c) {
        if (*c == '\\') {
            ++backslashes;
            continue;
        }
        if (*c == '"') {
            line.put('\\', 2 * backslashes + 1);
        } else {
            line.put('\\', backslashes);
        }
        backslashes = 0;
        line.put(*c);
    }
    line.put('\\', 2 * backslashes);
    line.put('"');
}

} // namespace

void MakeCommandLine(char* commandLine, LPCSTR program, LPCSTR arguments, bool argumentIsPath)
{
    LineWriter line { commandLine, 0 };
    PutProgram(line, program);
    if (arguments && *arguments) {
        line.put(' ');
        if (argumentIsPath)
            PutPathArgument(line, arguments);
        else
            for (const char* c = arguments; *c; ++c)
                line.put(*c);
    }
    commandLine[line.length] = '\0';
}
