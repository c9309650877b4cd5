/*
 * Compares the figures of GlobalMemoryStatus with those in /proc/meminfo.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

uint64_t meminfo_bytes(const std::string& name)
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t value;
    std::string unit;
    while (in >> key >> value >> unit) {
        // The key is read with its colon. Figures are in kB, hence the factor 1024.
        if (key == name + ":")
            return value * 1024;
    }
    return 0;
}

} // namespace

TEST(MemoryStatus, FiguresAreSane)
{
    MEMORYSTATUS status;
    // The fill makes any field the call leaves unset stand out, dwLength included.
    memset(&status, 0xAB, sizeof status);
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_EQ(status.dwTotalPhys, meminfo_bytes("MemTotal"));
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    // The load is a whole percentage rounded down: 1000 total with 255 available gives 74.
    EXPECT_EQ(status.dwMemoryLoad,
              DWORD((status.dwTotalPhys - status.dwAvailPhys) * 100 / status.dwTotalPhys));
    EXPECT_EQ(status.dwTotalPageFile, meminfo_bytes("SwapTotal"));
    EXPECT_LE(status.dwAvailPageFile, status.dwTotalPageFile);
    EXPECT_GT(status.dwTotalVirtual, 0u);
    EXPECT_LT(status.dwAvailVirtual, status.dwTotalVirtual);
}
