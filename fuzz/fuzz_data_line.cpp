// Reads arbitrary bytes back through the data-file layer line by line, at a
// buffer size taken from the first byte, and parses every line as a number.
#include "shell/data_file.h"
#include "shell/text_parse.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const InputName = "fuzz_data_line.dat";

bool WriteInput(const uint8_t* data, size_t size)
{
    const char* windows = std::getenv("QUORVEL_WINDIR");
    if (!windows)
        return false;
    std::string path = std::string(windows) + "/" + InputName;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = write(fd, data, size) == ssize_t(size);
    close(fd);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    int bufferSize = 2 + data[0] % 299;
    const uint8_t* content = data + 1;
    size_t length = size - 1;
    if (!WriteInput(content, length))
        abort();

    // A bare name lies in the Windows directory.
    DataFile* file = OpenDataFile(InputName, "r");
    if (!file)
        abort();
    bool hasZero = std::memchr(content, 0, length) != nullptr;
    std::string joined;
    char buffer[300];
    bool lastWasShort = false;
    while (char* line = ReadDataLine(buffer, bufferSize, file)) {
        size_t pieceLength = std::strlen(line);
        if (pieceLength >= size_t(bufferSize))
            abort();
        // Only the last piece may end early without its line feed.
        if (lastWasShort)
            abort();
        if (!hasZero) {
            if (pieceLength == 0)
                abort();
            lastWasShort = line[pieceLength - 1] != '\n' && pieceLength != size_t(bufferSize - 1);
        }
        joined += line;
        LONG value;
        ParseInt(line, &value);
    }
    if (buffer[0] != 0)
        abort();
    if (!hasZero && joined != std::string(reinterpret_cast<const char*>(content), length))
        abort();
    if (!CloseDataFile(file))
        abort();
    return 0;
}
