#include "kernel/kernel_object.h"

#include "win/kernel.h"

#include <chrono>

void KernelObject::finish(DWORD exit_code)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_finished)
            return;
        m_finished = true;
        m_exit_code = exit_code;
    }
    m_finished_changed.notify_all();
}

bool KernelObject::is_finished() const
{
    std::lock_guard lock(m_mutex);
    return m_finished;
}

DWORD KernelObject::exit_code() const
{
    std::lock_guard lock(m_mutex);
    return m_finished ? m_exit_code : DWORD(STILL_ACTIVE);
}

bool KernelObject::wait(DWORD milliseconds) const
{
    std::unique_lock lock(m_mutex);
    auto finished = [this] { return m_finished; };
    if (milliseconds == INFINITE) {
        m_finished_changed.wait(lock, finished);
        return true;
    }
    return m_finished_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), finished);
}
