// Threads run on pthreads, detached; the handle's object keeps the exit code
// and is what waiters wait for.
#include "kernel/handle_table.h"
#include "kernel/thread_identity.h"
#include "win/kernel.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

namespace {

class ThreadObject : public KernelObject {
public:
    explicit ThreadObject(DWORD suspend_count)
        : m_suspend_count(suspend_count)
    {
    }

    // Returns the count before the call, as ResumeThread does.
    DWORD resume()
    {
        DWORD previous;
        {
            std::lock_guard lock(m_mutex);
            previous = m_suspend_count;
            if (m_suspend_count > 0)
                --m_suspend_count;
            if (m_suspend_count > 0)
                return previous;
        }
        m_resumed.notify_all();
        return previous;
    }

    void wait_until_resumed()
    {
        std::unique_lock lock(m_mutex);
        m_resumed.wait(lock, [this] { return m_suspend_count == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_resumed;
    DWORD m_suspend_count;
};

// ExitThread unwinds the thread's stack with this, so that destructors run,
// up to the frame that started it. A start routine that swallows every
// exception (catch (...)) without rethrowing also swallows ExitThread.
struct ExitRequest {
    DWORD code;
};

thread_local bool t_started_by_us = false;

struct StartBlock {
    std::shared_ptr<ThreadObject> object;
    LPTHREAD_START_ROUTINE start;
    LPVOID parameter;
    DWORD id;
};

void* thread_main(void* raw)
{
    std::unique_ptr<StartBlock> block(static_cast<StartBlock*>(raw));
    adopt_thread_id(block->id);
    t_started_by_us = true;
    block->object->wait_until_resumed();
    DWORD code;
    try {
        code = block->start(block->parameter);
    } catch (const ExitRequest& request) {
        code = request.code;
    }
    run_thread_exit_hooks();
    block->object->finish(code);
    return nullptr;
}

size_t stack_size_for(SIZE_T requested)
{
    size_t page = size_t(sysconf(_SC_PAGESIZE));
    size_t least = size_t(PTHREAD_STACK_MIN);
    size_t size = requested < least ? least : requested;
    return (size + page - 1) / page * page;
}

} // namespace

QAPI HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                         LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                         LPDWORD threadId)
{
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<ThreadObject>((flags & CREATE_SUSPENDED) ? 1 : 0);
    DWORD id = allocate_thread_id();
    auto block = std::make_unique<StartBlock>(StartBlock { object, start, parameter, id });
    if (threadId)
        *threadId = id;

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stackSize)
        pthread_attr_setstacksize(&attr, stack_size_for(stackSize));
    HANDLE handle = HandleTable::the().open(object, HandleKind::Thread);
    pthread_t thread;
    int failure = pthread_create(&thread, &attr, thread_main, block.get());
    pthread_attr_destroy(&attr);
    if (failure) {
        HandleTable::the().close(handle);
        SetLastError(failure == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    block.release();
    return handle;
}

QAPI DWORD ResumeThread(HANDLE thread)
{
    std::shared_ptr<KernelObject> object = HandleTable::the().find(thread, HandleKind::Thread);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return DWORD(-1);
    }
    // The thread of a started program was never suspended.
    auto* ours = dynamic_cast<ThreadObject*>(object.get());
    return ours ? ours->resume() : 0;
}

QAPI void ExitThread(DWORD exitCode)
{
    if (t_started_by_us)
        throw ExitRequest { exitCode };
    // A thread that CreateThread did not start has no frame of ours to
    // unwind to; the C library ends it, its exit code goes nowhere.
    pthread_exit(nullptr);
}

QAPI DWORD GetCurrentThreadId(void)
{
    return current_thread_id();
}

QAPI DWORD GetCurrentProcessId(void)
{
    return DWORD(getpid());
}

QAPI BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode)
{
    std::shared_ptr<KernelObject> object = HandleTable::the().find(thread, HandleKind::Thread);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *exitCode = object->exit_code();
    return TRUE;
}
