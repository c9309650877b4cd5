// Reads arbitrary bytes as a floater file, record by record as the loader
// does but without windows, then writes what was read and reads that again:
// every field must be whole text of at most 255 characters without a line
// end, and the second reading must give exactly the first.
#include "floaters/floaters.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const InputName = "fuzz_floater_file.ini";
const char* const OutputName = "fuzz_floater_file_out.ini";

std::string InWindowsDir(const char* name)
{
    const char* windows = std::getenv("QUORVEL_WINDIR");
    if (!windows)
        abort();
    return std::string(windows) + "/" + name;
}

void WriteInput(const uint8_t* data, size_t size)
{
    int fd = open(InWindowsDir(InputName).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || write(fd, data, size) != ssize_t(size))
        abort();
    close(fd);
}

void CheckField(const char* field)
{
    size_t length = strnlen(field, EntryTextSize);
    if (length >= EntryTextSize || std::strcspn(field, "\r\n") != length)
        abort();
}

// Reads the file the way LoadFloaters does; answers the number of records.
int ReadAll(const char* name, AppEntry* table)
{
    DataFile* file = OpenDataFile(name, "r");
    if (!file)
        abort();
    int count = 0;
    LONG wanted = 0;
    if (ReadFloaterCount(file, &wanted)) {
        if (wanted > MaxFloaters)
            wanted = MaxFloaters;
        while (count < wanted) {
            AppEntry* entry = &table[count];
            std::memset(entry, 0, sizeof *entry);
            bool good = ReadFloaterRecord(file, entry);
            for (const char* field : {entry->Title, entry->IconFile, entry->Program, entry->Arguments,
                                      entry->StartupDir})
                CheckField(field);
            if (!good)
                break;
            if (entry->IconRect.right != LONG(ULONG(entry->IconRect.left) + FloaterWidth) ||
                entry->IconRect.bottom != LONG(ULONG(entry->IconRect.top) + FloaterHeight))
                abort();
            ++count;
        }
    }
    if (!CloseDataFile(file))
        abort();
    return count;
}

bool SameRecord(const AppEntry& a, const AppEntry& b)
{
    return std::strcmp(a.Title, b.Title) == 0 && std::strcmp(a.IconFile, b.IconFile) == 0 &&
           std::strcmp(a.Program, b.Program) == 0 && std::strcmp(a.Arguments, b.Arguments) == 0 &&
           std::strcmp(a.StartupDir, b.StartupDir) == 0 && a.IconNumber == b.IconNumber &&
           a.ShowCode == b.ShowCode && a.IconRect.left == b.IconRect.left && a.IconRect.top == b.IconRect.top &&
           a.Immoveable == b.Immoveable;
}

AppEntry First[MaxFloaters];
AppEntry Second[MaxFloaters];
char OutputPath[FloaterFileNameSize];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteInput(data, size);
    int count = ReadAll(InputName, First);

    // Saving needs no windows: only the table and the file name.
    std::string output = InWindowsDir(OutputName);
    if (output.size() >= sizeof OutputPath)
        abort();
    std::memcpy(OutputPath, output.c_str(), output.size() + 1);
    Floaters = First;
    FloaterCount = count;
    FloaterFileName = OutputPath;
    if (!SaveFloaters())
        abort();
    Floaters = nullptr;
    FloaterCount = 0;
    FloaterFileName = nullptr;

    if (ReadAll(OutputName, Second) != count)
        abort();
    for (int i = 0; i < count; ++i)
        if (!SameRecord(First[i], Second[i]))
            abort();
    return 0;
}
