#include "win/kernel.h"

#include <chrono>
#include <thread>

#include <time.h>

QAPI void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    if (milliseconds == INFINITE) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Milliseconds since the machine started, time asleep included; wraps
// after 49.7 days as the platform's count does.
QAPI DWORD GetTickCount(void)
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return DWORD(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}
