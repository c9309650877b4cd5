/*
 * Checks how messages are sent, posted, filtered and retrieved, within one thread and between two.
 * Posted messages wait in a queue until drain() or a loop in the test takes them, while sent ones
 * go straight to the window procedure, across threads only when the receiving thread looks for
 * messages or is itself waiting in a send. The callback given to handle() computes the answers,
 * often on another thread than the test's, so values shared between threads are atomics or are
 * ordered by latches and joins. Most tests call pump() first to get rid of what creating the
 * windows left behind.
 */
#include "wm_test.h"

#include "support/other_app.h"

#include <atomic>
#include <latch>
#include <thread>

namespace {

using Messages = WmTest;

// The handlers below compute the answer to ask, done starts a nested message loop, and reply
// carries a result back into that loop.
constexpr UINT ask = WM_USER + 1;
constexpr UINT reply = WM_USER + 2;
constexpr UINT done = WM_USER + 3;

// Takes everything now in the queue, dispatching it, and returns what came.
std::vector<UINT> drain(HWND filter = nullptr, UINT min = 0, UINT max = 0)
{
    std::vector<UINT> seen;
    MSG msg;
    // With min and max both 0 no range applies. PM_REMOVE does not take away a WM_PAINT whose
    // update region is still invalid, so a handler that never validates would keep this loop
    // going.
    while (PeekMessageA(&msg, filter, min, max, PM_REMOVE)) {
        seen.push_back(msg.message);
        // Stops with quit as the last entry and leaves paint and timer messages for the next call,
        // which RetrievalOrder relies on.
        if (msg.message == WM_QUIT)
            break;
        DispatchMessageA(&msg);
    }
    return seen;
}

TEST_F(Messages, SendWithinTheThreadCallsTheProcedure)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    // Starts true because false is expected: InSendMessage reports only sends that come from
    // another thread.
    bool in_send = true;
    handle([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != ask)
            return false;
        in_send = InSendMessage();
        result = LRESULT(wParam * 2);
        return true;
    });
    // The handler doubles wParam, so 21 gives 42, and SendMessageA returns that result directly.
    EXPECT_EQ(SendMessageA(w, ask, 21, 0), 42);
    EXPECT_FALSE(in_send);
    // The procedure read from the window and called by hand reaches the same handler: 5 * 2 = 10.
    EXPECT_EQ(CallWindowProcA(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWLP_WNDPROC)), w, ask, 5, 0), 10);
}

TEST_F(Messages, RetrievalOrder)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    // The new window's own paint must be out of the way, or it would mix with the messages counted
    // below.
    pump();
    MessageLog::clear();
    // Arrival order, whatever came first: posted, then quit, then paint, then timer.
    SetTimer(w, 1, 10, nullptr);
    InvalidateRect(w, nullptr, FALSE);
    // Asked for before the three posts, yet expected after them: quit is a state of the queue that
    // is reported once no posted message is left.
    PostQuitMessage(3);
    PostMessageA(w, WM_USER + 10, 0, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 11, 0, 0);
    PostMessageA(w, WM_USER + 12, 0, 0);
    // Long enough for the 10 ms timer to be due several times over. Expirations do not pile up, so
    // one WM_TIMER is expected.
    Sleep(30);
    std::vector<UINT> seen = drain();
    std::vector<UINT> expected = { WM_USER + 10, WM_USER + 11, WM_USER + 12, WM_QUIT };
    EXPECT_EQ(seen, expected);
    // The first drain stopped at WM_QUIT; now that it has been taken, paint comes out, and then
    // the timer.
    seen = drain();
    expected = { WM_PAINT, WM_TIMER };
    EXPECT_EQ(seen, expected);
}

TEST_F(Messages, SentMessagesComeBeforePostedOnes)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    pump();
    OtherApp other;
    PostMessageA(w, WM_USER + 20, 0, 0);
    std::atomic<bool> answered { false };
    // This must not wait for the lambda: the send in it is answered only once this thread looks
    // for messages further down.
    other.post([&] {
        SendMessageA(w, WM_USER + 21, 0, 0);
        answered = true;
    });
    Sleep(50);  // the send is waiting in our queue by now
    MessageLog::clear();
    // The sent message is not among those returned, because PeekMessageA passes it to the
    // procedure itself. Only the log shows that it was handled, and before the older post.
    EXPECT_EQ(drain(), (std::vector<UINT> { WM_USER + 20 }));
    EXPECT_EQ(MessageLog::of(w, { WM_USER + 20, WM_USER + 21 }), (std::vector<UINT> { WM_USER + 21, WM_USER + 20 }));
    // The lambda writes to a local of this test, so the test may not return before it has done so.
    while (!answered.load())
        Sleep(1);
}

TEST_F(Messages, PeekFilters)
{
    HWND a = make_popup({ 0, 0, 10, 10 });
    HWND b = make_popup({ 0, 0, 10, 10 });
    pump();
    PostMessageA(a, WM_USER + 1, 0, 0);
    PostMessageA(b, WM_USER + 2, 0, 0);
    PostMessageA(a, WM_USER + 3, 0, 0);
    // The queue now holds +1 for a, +2 for b, +3 for a and +4 for the thread itself; the calls
    // below pick from it out of order.
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 4, 0, 0);

    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));  // still there
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));

    // The filter on b passes over the older message for a, which stays queued.
    ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    EXPECT_FALSE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));
    // Both +3 and +4 lie in the range, and the earlier one is returned. The +1 for a falls outside
    // it.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 3, WM_USER + 4, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 3));
    ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));  // thread messages only
    EXPECT_EQ(msg.message, UINT(WM_USER + 4));
    EXPECT_EQ(msg.hwnd, nullptr);
    // The message posted first is the last one left, since no filter above matched it with
    // PM_REMOVE.
    EXPECT_EQ(drain(), (std::vector<UINT> { WM_USER + 1 }));

    // WM_QUIT comes whatever the range.
    PostQuitMessage(0);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));

    // A filter naming no window is an error.
    DestroyWindow(b);
    // The error value is -1, which counts as true, so a loop has to test for > 0 as the nested
    // loop in this file does.
    EXPECT_EQ(GetMessageA(&msg, b, 0, 0), -1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Messages, GetMessageEndsAtQuitAndKeepsTheTime)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    pump();
    PostMessageA(w, WM_USER, 7, 8);
    PostQuitMessage(5);
    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.lParam, 8);
    // Time and position describe the message retrieved last, so they are compared before the next
    // GetMessageA.
    EXPECT_EQ(GetMessageTime(), msg.time);
    EXPECT_EQ(GetMessagePos(), DWORD(MAKELONG(msg.pt.x, msg.pt.y)));
    // FALSE marks WM_QUIT, and the exit code 5 given to PostQuitMessage arrives in wParam.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(Messages, SentFromAnotherThreadIsAnsweredInANestedLoop)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    OtherApp other;
    std::atomic<DWORD> answered_on { 0 };
    std::atomic<bool> in_send { false };
    handle([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message == ask) {
            answered_on = GetCurrentThreadId();
            in_send = InSendMessage();
            result = LRESULT(wParam + 1);
            return true;
        }
        if (message == done) {
            // A modal loop of its own, as a dialog runs one.
            other.post([hwnd] {
                // The send is answered inside the GetMessageA of the loop below, without being
                // returned from it: 41 + 1 = 42. The post that follows takes the 42 to the loop as
                // reply, which ends it.
                LRESULT r = SendMessageA(hwnd, ask, 41, 0);
                PostMessageA(hwnd, reply, WPARAM(r), 0);
            });
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
                if (msg.message == reply) {
                    result = LRESULT(msg.wParam);
                    break;
                }
                DispatchMessageA(&msg);
            }
            return true;
        }
        return false;
    });
    // The value has gone from the nested ask through reply into the result of done. Both atomics
    // below were set by the nested call, on this thread.
    EXPECT_EQ(SendMessageA(w, done, 0, 0), 42);
    EXPECT_EQ(answered_on.load(), GetCurrentThreadId());
    EXPECT_TRUE(in_send.load());
}

TEST_F(Messages, SendersAnswerWhileTheyWait)
{
    HWND mine = make_popup({ 0, 0, 10, 10 });
    OtherApp other;
    HWND theirs = nullptr;
    other.run([&] { theirs = make_popup({ 0, 0, 10, 10 }); });

    // Ours asks theirs, which asks ours back before answering.
    handle([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != ask)
            return false;
        // Runs on the other thread while this one is blocked in its own send. With wParam 1 it
        // asks mine with 2, gets 2 back and answers 2 * 10 = 20, so a waiting sender must still
        // take sends addressed to it.
        if (hwnd == theirs)
            result = SendMessageA(mine, ask, wParam + 1, 0) * 10;
        else
            result = LRESULT(wParam);
        return true;
    });
    EXPECT_EQ(SendMessageA(theirs, ask, 1, 0), 20);

    // Both threads send to each other at once; neither waits forever.
    handle([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != ask)
            return false;
        result = LRESULT(wParam);
        return true;
    });
    // Both threads arrive here before either sends, to make the two sends overlap.
    std::latch start(2);
    std::atomic<LRESULT> theirs_got { 0 };
    other.post([&] {
        start.arrive_and_wait();
        theirs_got = SendMessageA(mine, ask, 7, 0);
    });
    start.arrive_and_wait();
    EXPECT_EQ(SendMessageA(theirs, ask, 9, 0), 9);
    // Their send waits for us to take it.
    while (theirs_got.load() == 0)
        drain();
    EXPECT_EQ(theirs_got.load(), 7);
}

TEST_F(Messages, GoneTargetsAnswerZero)
{
    // A thread that never takes its messages and then ends.
    struct Silent {
        // Tells the test that window has been set; finish then tells the thread to end.
        std::latch created { 1 };
        std::latch finish { 1 };
        HWND window = nullptr;
    } silent;
    // A bare thread instead of an OtherApp, because it must own a window without ever running a
    // message loop.
    HANDLE thread = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        auto* s = static_cast<Silent*>(p);
        s->window = CreateWindowExA(0, test_class, "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
        s->created.count_down();
        s->finish.wait();
        return 0;
    }, &silent, 0, nullptr);
    silent.created.wait();
    handle([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        // The procedure would answer 99 if it were reached, so a 0 below shows that the send was
        // given up rather than handled.
        result = 99;
        return message == ask;
    });

    std::atomic<LRESULT> result { -1 };
    // Sent from a thread of its own, since the call blocks until the window's thread ends.
    std::thread sender([&] { result = SendMessageA(silent.window, ask, 0, 0); });
    Sleep(50);
    EXPECT_EQ(result.load(), -1);  // still waiting
    // Returning from the thread function destroys the window, and that releases the waiting sender
    // with 0.
    silent.finish.count_down();
    sender.join();
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(IsWindow(silent.window));
    EXPECT_EQ(SendMessageA(silent.window, ask, 0, 0), 0);
}

TEST_F(Messages, PostingToThreadsAndEveryone)
{
    HWND a = make_popup({ 0, 0, 10, 10 });
    HWND b = make_popup({ 0, 0, 10, 10 });
    HWND child = make(WS_CHILD, { 0, 0, 5, 5 }, a);
    pump();
    MessageLog::clear();
    EXPECT_TRUE(PostMessageA(HWND_BROADCAST, WM_USER + 5, 0, 0));
    drain();
    EXPECT_EQ(MessageLog::count(a, WM_USER + 5), 1);
    EXPECT_EQ(MessageLog::count(b, WM_USER + 5), 1);
    EXPECT_EQ(MessageLog::count(child, WM_USER + 5), 0);  // only top-level windows

    EXPECT_FALSE(PostThreadMessageA(0x7FFFFFF0, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_THREAD_ID));

    // Posting to another thread wakes its loop.
    OtherApp other;
    HWND theirs = nullptr;
    other.run([&] { theirs = make_popup({ 0, 0, 10, 10 }); });
    ASSERT_TRUE(PostMessageA(theirs, WM_USER + 6, 0, 0));
    // Waits up to 200 * 5 ms, about a second, and leaves early once the message has been logged.
    for (int i = 0; i < 200 && MessageLog::count(theirs, WM_USER + 6) == 0; ++i)
        Sleep(5);
    EXPECT_EQ(MessageLog::count(theirs, WM_USER + 6), 1);
}

TEST_F(Messages, WaitMessageWakesForAPost)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    pump();
    std::thread poster([w] {
        Sleep(30);
        PostMessageA(w, WM_USER, 0, 0);
    });
    // WaitMessage only reports that something has arrived and removes nothing, so the PeekMessageA
    // after it must find the post.
    EXPECT_TRUE(WaitMessage());
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER));
    poster.join();
}

} // namespace
