// The part shared by every object behind a HANDLE that can be waited for:
// it runs until it finishes once, with an exit code.
#pragma once

#include "win/types.h"

#include <condition_variable>
#include <mutex>

class KernelObject {
public:
    virtual ~KernelObject() = default;

    // Wakes every waiter; later calls change nothing.
    void finish(DWORD exit_code);
    bool is_finished() const;
    // STILL_ACTIVE until the object has finished.
    DWORD exit_code() const;
    // True once finished, false when the time ran out (INFINITE waits forever).
    bool wait(DWORD milliseconds) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_finished_changed;
    bool m_finished = false;
    DWORD m_exit_code = 0;
};
