/*
 * Exercises the Win32 thread calls: creation, waiting, exit codes, suspension, the last error and
 * the checks on handles. A routine gets a number or a pointer through its one parameter and
 * answers through its exit code or the object behind the pointer. Those objects live on the test's
 * stack, so a test has to wait for the thread, or for a signal from it, before it returns.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace {

// The parameter is the number itself, not an address: 1234 goes in as a pointer value and comes
// out as the exit code.
DWORD return_parameter(LPVOID parameter)
{
    return DWORD(reinterpret_cast<uintptr_t>(parameter));
}

struct SetOnDestruction {
    bool* flag;
    ~SetOnDestruction() { *flag = true; }
};

struct ExitState {
    bool unwound = false;
    bool ran_past_exit = false;
};

// The guard sits in the frame that calls ExitThread, so its flag is set only if the stack is
// unwound, and the line after the call must not run.
void exit_from_deep_inside(ExitState* state)
{
    SetOnDestruction guard { &state->unwound };
    ExitThread(7);
    state->ran_past_exit = true;
}

DWORD exiting_routine(LPVOID parameter)
{
    exit_from_deep_inside(static_cast<ExitState*>(parameter));
    // An exit code of 1 instead of 7 would show that ExitThread had returned.
    return 1;
}

} // namespace

TEST(Threads, ExitCodeComesFromTheRoutineAndWaitingSeesTheEnd)
{
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, return_parameter, reinterpret_cast<LPVOID>(uintptr_t(1234)), 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 1234u);
    // A finished thread stays signalled.
    EXPECT_EQ(WaitForSingleObject(thread, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Threads, SuspendedThreadWaitsForResume)
{
    std::atomic<int> runs { 0 };
    // Only a lambda without captures converts to a function pointer, so the counter travels
    // through the parameter.
    auto routine = [](LPVOID parameter) -> DWORD {
        ++*static_cast<std::atomic<int>*>(parameter);
        return 5;
    };
    HANDLE thread = CreateThread(nullptr, 64 * 1024, routine, &runs, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    // The wait has to time out, since the thread is held before its first instruction; its exit
    // code then reads STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(thread, 50), DWORD(WAIT_TIMEOUT));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    EXPECT_EQ(runs.load(), 0);

    // The result is the suspend count before the call: 1 for a thread created suspended, and 0
    // further down, when nothing holds it any more.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 5u);
    CloseHandle(thread);
}

TEST(Threads, ExitThreadUnwindsAndSetsTheCode)
{
    ExitState state;
    HANDLE thread = CreateThread(nullptr, 0, exiting_routine, &state, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(state.unwound);
    EXPECT_FALSE(state.ran_past_exit);
    CloseHandle(thread);
}

TEST(Threads, IdentifiersAndLastErrorBelongToEachThread)
{
    struct Seen {
        DWORD id = 0;
        // Starts at a value that neither thread sets, so the 0 expected later must have been read
        // by the routine.
        DWORD error_at_start = 99;
        DWORD error_after_set = 0;
    } seen;
    auto routine = [](LPVOID parameter) -> DWORD {
        auto* s = static_cast<Seen*>(parameter);
        s->id = GetCurrentThreadId();
        s->error_at_start = GetLastError();
        SetLastError(222);
        s->error_after_set = GetLastError();
        return 0;
    };
    DWORD main_id = GetCurrentThreadId();
    EXPECT_EQ(GetCurrentThreadId(), main_id);
    // Has to survive the other thread's 222 as well as the successful create, wait and close calls
    // made here.
    SetLastError(111);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, routine, &seen, 0, &id);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);

    EXPECT_EQ(seen.id, id);
    EXPECT_NE(id, main_id);
    EXPECT_EQ(seen.error_at_start, 0u);
    EXPECT_EQ(seen.error_after_set, 222u);
    EXPECT_EQ(GetLastError(), 111u);
}

TEST(Threads, ClosingTheHandleLeavesTheThreadRunning)
{
    // The routine blocks on go until the handle has been closed, then reports through done that it
    // is still running.
    struct Gate {
        std::promise<void> go;
        std::promise<void> done;
    } gate;
    auto routine = [](LPVOID parameter) -> DWORD {
        auto* g = static_cast<Gate*>(parameter);
        g->go.get_future().wait();
        g->done.set_value();
        return 0;
    };
    HANDLE thread = CreateThread(nullptr, 0, routine, &gate, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    gate.go.set_value();
    // The time limit makes the test fail rather than hang if closing the handle had ended the
    // thread.
    EXPECT_EQ(gate.done.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

TEST(Threads, StaleAndForeignHandlesFailCleanly)
{
    HANDLE closed = CreateThread(nullptr, 0, return_parameter, nullptr, 0, nullptr);
    ASSERT_NE(closed, nullptr);
    WaitForSingleObject(closed, INFINITE);
    ASSERT_TRUE(CloseHandle(closed));
    int local = 0;
    // One handle that used to be good and four values that never were. The address of a local
    // variable shows that a readable pointer is not enough to pass as a handle.
    HANDLE bad[] = { closed, nullptr, INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x1234), &local };
    for (HANDLE handle : bad) {
        DWORD code = 0;
        // Cleared before the call so that the code checked afterwards must come from it.
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(handle));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
        SetLastError(0);
        EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
        SetLastError(0);
        EXPECT_FALSE(GetExitCodeThread(handle, &code));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
        EXPECT_EQ(ResumeThread(handle), DWORD(-1));
    }
}

TEST(Threads, CreateThreadWithoutRoutineFails)
{
    SetLastError(0);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(Threads, SleepAdvancesTheTickCount)
{
    DWORD before = GetTickCount();
    Sleep(50);
    // Unsigned subtraction gives the right distance even if the tick count wraps to zero between
    // the two readings.
    EXPECT_GE(GetTickCount() - before, 50u);
}
