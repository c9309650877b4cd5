/*
 * Checks message hooks: the thread they run on, the order of their chain, and what they may change
 * or call. A hook procedure is a plain function with no context argument, so the procedures here
 * report through globals that the tests read afterwards. Each test installs its hooks, sends or
 * posts messages, compares, and unhooks again, since a hook set for thread 0 also runs for other
 * threads. Window answers come from the callback given to handle, and OtherApp supplies the second
 * thread.
 */
#include "wm_test.h"

#include "support/other_app.h"

#include <atomic>

namespace {

using Hooks = WmTest;

constexpr UINT ask = WM_USER + 1;

// The mutex guards seen. The window is set before the hook is installed and is read without the
// lock.
struct CallWndLog {
    std::mutex mutex;
    std::vector<std::pair<UINT, DWORD>> seen;  // message, thread
    HWND window = nullptr;
};
CallWndLog g_calls;

LRESULT record_sent(int code, WPARAM wParam, LPARAM lParam)
{
    auto* info = reinterpret_cast<CWPSTRUCT*>(lParam);
    // The hook is called for other windows too; filtering here is what lets the test demand
    // exactly one entry.
    if (info->hwnd == g_calls.window) {
        std::lock_guard lock(g_calls.mutex);
        g_calls.seen.emplace_back(info->message, GetCurrentThreadId());
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Hooks, CallWndProcSeesSentMessagesOnTheReceivingThread)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    // Drains what creating the window left behind before the hook starts to record.
    pump();
    g_calls.window = w;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, record_sent, nullptr, 0);
    ASSERT_TRUE(hook);
    std::atomic<bool> hook_first { false };
    // Returning true means the message was handled and result is its answer. By looking for ask at
    // the end of the log, the callback proves that the hook ran before the window procedure.
    handle([&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != ask)
            return false;
        std::lock_guard lock(g_calls.mutex);
        hook_first = !g_calls.seen.empty() && g_calls.seen.back().first == ask;
        result = 5;
        return true;
    });

    OtherApp other;
    LRESULT answer = 0;
    // The send comes from the other thread, but the window belongs to this one. The hook must
    // therefore record this thread's identifier, and the 5 has to travel back across threads.
    other.run([&] { answer = SendMessageA(w, ask, 0, 0); });
    EXPECT_EQ(answer, 5);
    EXPECT_TRUE(hook_first.load());
    PostMessageA(w, WM_USER + 2, 0, 0);  // posted: not a sent message
    pump();
    {
        std::lock_guard lock(g_calls.mutex);
        ASSERT_EQ(g_calls.seen.size(), 1u);
        EXPECT_EQ(g_calls.seen[0], (std::pair<UINT, DWORD>(ask, GetCurrentThreadId())));
    }
    EXPECT_EQ(MessageLog::count(w, WM_USER + 2), 1);

    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HOOK_HANDLE));
    // Kinds of hook this system does not run, and a hook without a procedure.
    EXPECT_EQ(SetWindowsHookExA(WH_CBT, record_sent, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HOOK_FILTER));
    EXPECT_EQ(SetWindowsHookExA(WH_CALLWNDPROC, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FILTER_PROC));
    // With the hook removed and both later installations refused, this send must leave the log at
    // one entry.
    SendMessageA(w, ask, 0, 0);
    std::lock_guard lock(g_calls.mutex);
    EXPECT_EQ(g_calls.seen.size(), 1u);
}

// The lParam inside CWPSTRUCT is the one WM_CREATE carries, so writing through it changes the very
// structure the window is being created from. A title may be null, hence the test before the
// comparison.
LRESULT place_new_windows(int code, WPARAM wParam, LPARAM lParam)
{
    auto* info = reinterpret_cast<CWPSTRUCT*>(lParam);
    if (info->message == WM_CREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(info->lParam);
        if (cs->lpszName && std::string(cs->lpszName) == "Placed") {
            cs->x = 111;
            cs->y = 122;
            cs->cx = 133;
            cs->cy = 144;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Hooks, CreateStructWrittenByTheHookPlacesTheWindow)
{
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, place_new_windows, nullptr, 0);
    std::atomic<int> seen_in_create { 0 };
    handle([&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_CREATE) {
            RECT r;
            GetWindowRect(hwnd, &r);
            // The edges follow from the hook's numbers: 111 + 133 = 244 and 122 + 144 = 266.
            // Seeing them already during WM_CREATE shows that the window was moved before its
            // procedure ran. The window named Other does not match, so three creations count as
            // two.
            if (r == (RECT { 111, 122, 244, 266 }))
                ++seen_in_create;
        }
        return false;
    });
    HWND mine = make(WS_POPUP | WS_VISIBLE, { 0, 0, 10, 10 }, nullptr, 0, "Placed");
    EXPECT_EQ(window_rect(mine), (RECT { 111, 122, 244, 266 }));
    HWND untouched = make(WS_POPUP, { 0, 0, 10, 10 }, nullptr, 0, "Other");
    EXPECT_EQ(window_rect(untouched), (RECT { 0, 0, 10, 10 }));

    // A hook for every thread places another thread's new window too.
    OtherApp other;
    HWND theirs = nullptr;
    other.run([&] { theirs = make(WS_OVERLAPPEDWINDOW, { 5, 5, 300, 300 }, nullptr, 0, "Placed"); });
    EXPECT_EQ(window_rect(theirs), (RECT { 111, 122, 244, 266 }));
    EXPECT_EQ(seen_in_create.load(), 2);
    RECT client;
    GetClientRect(theirs, &client);
    EXPECT_LT(client.right, 133);  // the frame was fitted to the new size
    UnhookWindowsHookEx(hook);
}

std::atomic<int> g_peeked { 0 };

// For this kind of hook wParam tells whether the message is being removed or only peeked at, and
// lParam points to a MSG that the hook may rewrite.
LRESULT swallow_keys(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (msg->message == WM_KEYDOWN && msg->wParam == 'Q') {
        // Counts peeks only. The later GetMessageA runs the hook on the same key again, but as a
        // removal, so the count stays at 1.
        if (wParam == PM_NOREMOVE)
            ++g_peeked;
        msg->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Hooks, GetMessageHookSwallowsWhatItTurnsIntoNull)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    pump();
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, swallow_keys, nullptr, 0);
    PostMessageA(w, WM_KEYDOWN, 'Q', 0);
    PostMessageA(w, WM_KEYDOWN, 'W', 0);

    MSG msg;
    // PM_NOREMOVE leaves the key queued, so the GetMessageA below meets Q again, as WM_NULL once
    // more, before it gets to W.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_NULL));
    EXPECT_EQ(g_peeked.load(), 1);
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, UINT(WM_NULL));
    DispatchMessageA(&msg);
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, WPARAM('W'));
    DispatchMessageA(&msg);
    // Two keys were posted, but only W reached the window as a key; Q was dispatched as WM_NULL.
    EXPECT_EQ(MessageLog::count(w, WM_KEYDOWN), 1);
    UnhookWindowsHookEx(hook);
}

std::vector<int>& chain_order()
{
    static std::vector<int> order;
    return order;
}
// N marks the hook in the shared list and is also its answer when it does not pass on. It is noted
// before the next hook is called, so the list shows the order of entry.
template<int N, bool PassOn>
LRESULT chained(int code, WPARAM wParam, LPARAM lParam)
{
    chain_order().push_back(N);
    return PassOn ? CallNextHookEx(nullptr, code, wParam, lParam) : N;
}

TEST_F(Hooks, ChainsRunNewestFirst)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    HHOOK first = SetWindowsHookExA(WH_CALLWNDPROC, chained<1, true>, nullptr, 0);
    // Set for this thread only, between two hooks for all threads. The expected 3, 2, 1 shows that
    // both kinds share one chain ordered by age alone.
    HHOOK second = SetWindowsHookExA(WH_CALLWNDPROC, chained<2, true>, nullptr, GetCurrentThreadId());
    HHOOK third = SetWindowsHookExA(WH_CALLWNDPROC, chained<3, true>, nullptr, 0);
    SendMessageA(w, ask, 0, 0);
    EXPECT_EQ(chain_order(), (std::vector<int> { 3, 2, 1 }));

    // A hook that does not pass on ends the chain; the window still gets the message.
    UnhookWindowsHookEx(third);
    HHOOK stopper = SetWindowsHookExA(WH_CALLWNDPROC, chained<4, false>, nullptr, 0);
    // Drops the 3, 2, 1 of the first send. Hooks 1 and 2 are still installed, so a list of just 4
    // means they were not reached.
    chain_order().clear();
    MessageLog::clear();
    SendMessageA(w, ask, 0, 0);
    EXPECT_EQ(chain_order(), (std::vector<int> { 4 }));
    EXPECT_EQ(MessageLog::count(w, ask), 1);

    // A hook of this thread does not run for another thread's messages.
    UnhookWindowsHookEx(stopper);
    UnhookWindowsHookEx(first);
    OtherApp other;
    HWND theirs = nullptr;
    other.run([&] { theirs = make_popup({ 0, 0, 10, 10 }); });
    // Only the second hook is left now. What counts is the thread that receives: the send starts
    // here, yet the window is the other thread's, so the list must stay empty.
    chain_order().clear();
    SendMessageA(theirs, ask, 0, 0);
    EXPECT_TRUE(chain_order().empty());
    UnhookWindowsHookEx(second);

    EXPECT_EQ(SetWindowsHookExA(WH_CALLWNDPROC, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(SetWindowsHookExA(12345, chained<5, true>, nullptr, 0), nullptr);
    EXPECT_EQ(CallNextHookEx(nullptr, 0, 0, 0), 0);  // outside any hook
}

// A hook may call anything, a send to another thread included.
HWND g_far_window = nullptr;
std::atomic<LRESULT> g_far_answer { 0 };
// The nested message is not ask, so it cannot set off another send from here. The check on the
// window also keeps an ask meant for the far window from being answered this way.
LRESULT ask_far(int code, WPARAM wParam, LPARAM lParam)
{
    auto* info = reinterpret_cast<CWPSTRUCT*>(lParam);
    if (info->message == ask && g_far_window && info->hwnd != g_far_window)
        g_far_answer = SendMessageA(g_far_window, WM_USER + 9, 0, 0);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Hooks, HooksMaySendToOtherThreads)
{
    HWND mine = make_popup({ 0, 0, 10, 10 });
    OtherApp other;
    other.run([&] { g_far_window = make_popup({ 0, 0, 10, 10 }); });
    // The result is written for every message, but the return value claims only WM_USER + 9. The
    // far window gives this answer, so other must stay in scope until the send is done.
    handle([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = 77;
        return message == WM_USER + 9;
    });
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, ask_far, nullptr, GetCurrentThreadId());
    SendMessageA(mine, ask, 0, 0);
    EXPECT_EQ(g_far_answer.load(), 77);
    UnhookWindowsHookEx(hook);
}

} // namespace
