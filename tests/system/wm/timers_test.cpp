/*
 * Checks window timers and thread timers through the messages they leave in the queue. Most tests
 * set short timers, let take_for collect and dispatch what arrives, and count the matches with
 * timers_in. Real time passes, so the counts of expected ticks are lower bounds well under what
 * the periods allow, while a timer that must stay silent is checked for exactly zero.
 */
#include "wm_test.h"

#include <atomic>

namespace {

using Timers = WmTest;

// PeekMessageA does not wait, so the queue is drained, then the thread sleeps briefly until the
// time is up. Dispatching matters as well as collecting: it is what brings a message to the window
// procedure and its log.
std::vector<MSG> take_for(DWORD milliseconds)
{
    std::vector<MSG> seen;
    DWORD end = GetTickCount() + milliseconds;
    while (GetTickCount() < end) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            seen.push_back(msg);
            DispatchMessageA(&msg);
        }
        Sleep(2);
    }
    return seen;
}

int timers_in(const std::vector<MSG>& seen, HWND hwnd, UINT_PTR id)
{
    int n = 0;
    for (const MSG& m : seen)
        n += m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id;
    return n;
}

TEST_F(Timers, WindowTimersRepeatUntilKilled)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    pump();
    EXPECT_EQ(SetTimer(w, 7, 20, nullptr), 7u);
    EXPECT_EQ(SetTimer(w, 8, 1000, nullptr), 8u);
    // A 20 ms timer has room for about seven ticks in 150 ms, and three are enough on a slow
    // machine. The 1000 ms timer cannot be due yet.
    std::vector<MSG> seen = take_for(150);
    EXPECT_GE(timers_in(seen, w, 7), 3);
    EXPECT_EQ(timers_in(seen, w, 8), 0);
    EXPECT_GE(MessageLog::count(w, WM_TIMER), 3);

    EXPECT_TRUE(KillTimer(w, 7));
    EXPECT_FALSE(KillTimer(w, 7));
    seen = take_for(60);
    EXPECT_EQ(timers_in(seen, w, 7), 0);

    // Setting the same id again replaces the timer.
    SetTimer(w, 8, 10, nullptr);
    // Under the old period of 1000 ms none would come in 60 ms, so two ticks prove that the new
    // period took over.
    seen = take_for(60);
    EXPECT_GE(timers_in(seen, w, 8), 2);
}

TEST_F(Timers, AtMostOnePendingAndOnlyWhenTheQueueIsOtherwiseEmpty)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    // Takes the messages left from creating the window, so that WM_USER is the first one found
    // below.
    pump();
    SetTimer(w, 1, 10, nullptr);
    Sleep(100);  // ten periods pass without anyone looking
    // Posted after the timer fell due, yet taken first: WM_TIMER is made when no posted message is
    // left.
    PostMessageA(w, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // the same one, taken now
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // not one per lost period
}

std::atomic<int> g_procedure_calls { 0 };
std::atomic<UINT_PTR> g_procedure_id { 0 };
void CALLBACK timer_procedure(HWND hwnd, UINT message, UINT_PTR id, DWORD)
{
    // Counts calls for timers without a window, and keeps the id to compare with the one SetTimer
    // gave.
    if (message == WM_TIMER && !hwnd) {
        g_procedure_id = id;
        ++g_procedure_calls;
    }
}

TEST_F(Timers, ThreadTimersWithAProcedure)
{
    UINT_PTR id = SetTimer(nullptr, 0, 10, timer_procedure);
    ASSERT_NE(id, 0u);
    UINT_PTR another = SetTimer(nullptr, 0, 1000, nullptr);
    EXPECT_NE(another, id);
    // The id given back replaces that timer; one never given makes a new one.
    EXPECT_EQ(SetTimer(nullptr, id, 10, timer_procedure), id);
    UINT_PTR unknown = SetTimer(nullptr, 4242, 1000, nullptr);
    EXPECT_NE(unknown, 4242u);

    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);  // waits for the timer
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, id);
    EXPECT_EQ(msg.lParam, LPARAM(timer_procedure));
    // With a procedure in lParam, DispatchMessageA calls that instead of a window procedure.
    DispatchMessageA(&msg);
    EXPECT_EQ(g_procedure_calls.load(), 1);
    EXPECT_EQ(g_procedure_id.load(), id);

    // A posted WM_TIMER naming a procedure no timer has is not called.
    KillTimer(nullptr, id);
    PostThreadMessageA(GetCurrentThreadId(), WM_TIMER, id, LPARAM(timer_procedure));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageA(&msg);
    EXPECT_EQ(g_procedure_calls.load(), 1);
}

TEST_F(Timers, DestroyedWindowsLoseTheirTimers)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    SetTimer(w, 3, 10, nullptr);
    DestroyWindow(w);
    std::vector<MSG> seen = take_for(50);
    EXPECT_EQ(timers_in(seen, w, 3), 0);
    EXPECT_FALSE(KillTimer(w, 3));
}

} // namespace
