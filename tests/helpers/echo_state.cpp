// Writes what it was started with into a file: its current directory, its
// arguments, the descriptors it inherited above standard error, its blocked
// and ignored signals, and every ECHO_ variable of its environment. The file
// is $ECHO_STATE_FILE, else the first argument. Exits with $ECHO_STATE_EXIT.
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

extern char** environ;

namespace {

void write_open_descriptors(std::FILE* out)
{
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return;
    int own = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        int fd = std::atoi(entry->d_name);
        if (fd > 2 && fd != own && fd != fileno(out))
            std::fprintf(out, "fd %d\n", fd);
    }
    closedir(dir);
}

void write_signal_masks(std::FILE* out)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        size_t value = line.find_first_not_of(" \t", line.find(':') + 1);
        if (value == std::string::npos)
            continue;
        if (line.rfind("SigBlk:", 0) == 0)
            std::fprintf(out, "blocked %s\n", line.c_str() + value);
        else if (line.rfind("SigIgn:", 0) == 0)
            std::fprintf(out, "ignored %s\n", line.c_str() + value);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* file = std::getenv("ECHO_STATE_FILE");
    if (!file && argc > 1)
        file = argv[1];
    if (!file)
        return 2;
    std::FILE* out = std::fopen(file, "w");
    if (!out)
        return 3;
    char cwd[PATH_MAX];
    std::fprintf(out, "cwd %s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
    for (int i = 0; i < argc; ++i)
        std::fprintf(out, "arg %s\n", argv[i]);
    write_open_descriptors(out);
    write_signal_masks(out);
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "ECHO_", 5) == 0)
            std::fprintf(out, "env %s\n", *entry);
    }
    std::fclose(out);
    const char* code = std::getenv("ECHO_STATE_EXIT");
    return code ? std::atoi(code) : 0;
}
