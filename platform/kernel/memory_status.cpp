// Physical memory and swap (as the page file) from /proc/meminfo; the
// address space from RLIMIT_AS and our own size.
#include "win/kernel.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// The user address space of a 64-bit process on the platform: 128 TiB.
constexpr uint64_t kAddressSpace = uint64_t(1) << 47;

// The figures of a /proc file in "Name:   123 kB" form, in bytes.
std::map<std::string, uint64_t> read_figures(const char* file)
{
    std::map<std::string, uint64_t> figures;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        // A line without a colon carries no figure and is passed over.
        if (colon == std::string::npos)
            continue;
        std::istringstream rest(line.substr(colon + 1));
        uint64_t value = 0;
        std::string unit;
        // Text that does not begin with a number is skipped, such as the program's name in
        // /proc/self/status.
        if (!(rest >> value))
            continue;
        rest >> unit;
        // "MemFree: 16 kB" is kept as 16384, while a figure without that unit stays as it is.
        figures[line.substr(0, colon)] = unit == "kB" ? value * 1024 : value;
    }
    return figures;
}

uint64_t figure(const std::map<std::string, uint64_t>& figures, const char* name)
{
    auto it = figures.find(name);
    // A missing name counts as 0, which is also what each figure becomes when the file cannot be
    // opened.
    return it == figures.end() ? 0 : it->second;
}

} // namespace

QAPI void GlobalMemoryStatus(LPMEMORYSTATUS status)
{
    if (!status)
        return;
    std::map<std::string, uint64_t> memory = read_figures("/proc/meminfo");
    uint64_t total = figure(memory, "MemTotal");
    uint64_t available = memory.count("MemAvailable")
        ? figure(memory, "MemAvailable")
        : figure(memory, "MemFree") + figure(memory, "Buffers") + figure(memory, "Cached");
    // The figures are unsigned: more available than total would make total - available wrap in the
    // load below.
    if (available > total)
        available = total;
    uint64_t swap_total = figure(memory, "SwapTotal");
    uint64_t swap_free = std::min(figure(memory, "SwapFree"), swap_total);

    uint64_t address_space = kAddressSpace;
    rlimit limit;
    // The soft limit can only lower the figure, never raise it above the platform's address space.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && limit.rlim_cur < address_space)
        address_space = limit.rlim_cur;
    uint64_t in_use = figure(read_figures("/proc/self/status"), "VmSize");

    status->dwLength = sizeof(MEMORYSTATUS);
    // With 8 GiB in all and 2 GiB available this gives 75, rounded down. A total of 0 would divide
    // by zero.
    status->dwMemoryLoad = total ? DWORD((total - available) * 100 / total) : 0;
    status->dwTotalPhys = total;
    status->dwAvailPhys = available;
    status->dwTotalPageFile = swap_total;
    status->dwAvailPageFile = swap_free;
    status->dwTotalVirtual = address_space;
    // The subtraction is unsigned too, so a size at or above the limit gives 0.
    status->dwAvailVirtual = in_use < address_space ? address_space - in_use : 0;
}
