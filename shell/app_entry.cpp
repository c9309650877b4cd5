#include "shell/app_entry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

int ShowStateOfCode(char code)
{
    switch (code) {
    case '-':
    case '>':
        return SW_SHOWMINIMIZED;
    case '+':
    case '<':
        return SW_SHOWMAXIMIZED;
    case 'h':
    case 'H':
        return SW_HIDE;
    default:
        return SW_SHOWNORMAL;
    }
}

bool IsAutoRunCode(char code)
{
    return code == '|' || code == '>' || code == '<' || code == 'H';
}

namespace {

// A program by its extension, or, on this platform, by its execute
// permission.
bool IsProgramFile(const char* path, const char* name)
{
    static const char* const ProgramExtensions[] = {"exe", "pif", "com", "bat"};
    if (const char* dot = std::strrchr(name, '.'))
        for (const char* extension : ProgramExtensions)
            if (lstrcmpiA(dot + 1, extension) == 0)
                return true;
    struct stat info;
    return stat(path, &info) == 0 && !S_ISDIR(info.st_mode) && access(path, X_OK) == 0;
}

// The document's path as one argument: quoted when it holds blanks, which
// separate arguments on a command line. False when it does not fit.
bool SetDocumentArgument(char* arguments, const char* path)
{
    size_t length = std::strlen(path);
    if (!std::strpbrk(path, " \t")) {
        if (length >= EntryTextSize)
            return false;
        std::memcpy(arguments, path, length + 1);
        return true;
    }
    if (length + 2 >= EntryTextSize)
        return false;
    arguments[0] = '"';
    std::memcpy(arguments + 1, path, length);
    arguments[length + 1] = '"';
    arguments[length + 2] = 0;
    return true;
}

} // namespace

bool EntryFromFile(AppEntry* entry)
{
    // File names are case-sensitive here, so Program keeps its case and only
    // the title is capitalised.
    const char* slash = std::strrchr(entry->Program, '/');
    const char* name = slash ? slash + 1 : entry->Program;

    lstrcpynA(entry->Title, name, EntryTextSize);
    CharUpperBuffA(entry->Title, entry->Title[0] ? 1 : 0);
    // A hidden file's name is all dot and extension: it stays whole.
    char* dot = std::strrchr(entry->Title, '.');
    if (dot && dot != entry->Title)
        *dot = 0;

    entry->IconFile[0] = 0;
    entry->Arguments[0] = 0;
    entry->IconNumber = 0;
    entry->ShowCode = '0';
    entry->Child = 0;
    entry->Immoveable = 0;

    if (!IsProgramFile(entry->Program, name)) {
        char found[MAX_PATH] = "";
        HINSTANCE result = FindExecutableA(entry->Program, "", found);
        // A program path that the field cannot hold whole is not used: the
        // document stays its own program rather than naming a cut path.
        if (ULONG_PTR(result) > 32 && std::strlen(found) < EntryTextSize &&
            SetDocumentArgument(entry->Arguments, entry->Program))
            lstrcpynA(entry->Program, found, EntryTextSize);
    }

    // A program directly in the root gets "/": an empty directory would let
    // the launcher choose one.
    slash = std::strrchr(entry->Program, '/');
    size_t directory = slash ? size_t(slash - entry->Program) : 0;
    if (slash && directory == 0)
        directory = 1;
    std::memcpy(entry->StartupDir, entry->Program, directory);
    entry->StartupDir[directory] = 0;
    return true;
}
