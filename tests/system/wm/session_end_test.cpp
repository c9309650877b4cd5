// The end of the session by a termination signal: every top-level window
// hears WM_QUERYENDSESSION and then WM_ENDSESSION(TRUE) on its own thread,
// and every thread with a window is told to quit.
#include <windows.h>
#include <win/testing.h>

#include "support/other_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <mutex>
#include <vector>

namespace {

// One logged message. The thread field is the id of the thread that ran the window procedure, so a
// test can check that each window was called on its own thread.
struct Heard {
    HWND window;
    UINT message;
    WPARAM wParam;
    DWORD thread;
};

std::mutex g_mutex;
// No test empties this list, and the exact counts below are taken from zero, so it has to be empty
// when a test begins.
std::vector<Heard> g_heard;

// Logs under the lock and lets go of it before the default procedure runs. The answer to
// WM_QUERYENDSESSION is therefore DefWindowProcA's, which the last test shows to be TRUE.
LRESULT CALLBACK listening_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYENDSESSION || message == WM_ENDSESSION) {
        std::lock_guard lock(g_mutex);
        g_heard.push_back({ window, message, wParam, GetCurrentThreadId() });
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class SessionEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QuorTestUseHeadless(0, 0);
        WNDCLASSA wc {};
        wc.lpfnWndProc = listening_proc;
        wc.lpszClassName = "SessionListener";
        ASSERT_NE(RegisterClassA(&wc), 0);
    }

    static HWND make_window()
    {
        return CreateWindowExA(0, "SessionListener", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
    }

    // Takes this thread's messages until WM_QUIT comes, or a few seconds
    // pass; whether it came.
    static bool quit_comes()
    {
        // With no window SetTimer picks the id itself, so the returned one is what the loop
        // compares. Without this timer GetMessageA could block for good when no WM_QUIT comes.
        UINT_PTR bound = SetTimer(nullptr, 0, 5000, nullptr);
        MSG msg {};
        bool quit = false;
        while (!quit) {
            if (GetMessageA(&msg, nullptr, 0, 0) <= 0)
                quit = true;
            else if (msg.message == WM_TIMER && msg.wParam == bound)
                break;
            else
                DispatchMessageA(&msg);
        }
        KillTimer(nullptr, bound);
        return quit;
    }

    static std::vector<Heard> heard()
    {
        std::lock_guard lock(g_mutex);
        return g_heard;
    }

    TempWindowsDir m_dir;
};

TEST_F(SessionEndTest, EveryWindowIsAskedAndToldOnItsThreadThenTheLoopsEnd)
{
    HWND mine = make_window();
    ASSERT_NE(mine, nullptr);
    OtherApp other;
    HWND theirs = nullptr;
    other.run([&] { theirs = make_window(); });
    ASSERT_NE(theirs, nullptr);

    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_TRUE(quit_comes());

    std::vector<Heard> got = heard();
    // Two windows times two messages.
    ASSERT_EQ(got.size(), 4u);
    // Both are asked before either is told.
    EXPECT_EQ(got[0].message, UINT(WM_QUERYENDSESSION));
    EXPECT_EQ(got[1].message, UINT(WM_QUERYENDSESSION));
    // Which window is asked first is left open; the two just have to differ.
    EXPECT_NE(got[0].window, got[1].window);
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(got[i].message, UINT(WM_ENDSESSION));
        EXPECT_EQ(got[i].wParam, WPARAM(TRUE));
    }
    for (const Heard& h : got)
        EXPECT_EQ(h.thread, h.window == mine ? GetCurrentThreadId() : other.thread_id());
    // The other thread's loop ended too: its window went with it.
    EXPECT_TRUE(QuorTestRunUntilIdle());
    // A window is destroyed when its thread ends. This thread left its loop but still runs, so its
    // own window stays.
    EXPECT_FALSE(IsWindow(theirs));
    EXPECT_TRUE(IsWindow(mine));
}

TEST_F(SessionEndTest, AnIgnoredHangupStaysIgnored)
{
    // The signal is ignored before this test makes its window, so whatever the window system sets
    // up afterwards has to respect that.
    signal(SIGHUP, SIG_IGN);
    HWND mine = make_window();
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(raise(SIGHUP), 0);
    // Gives a wrongly started end of session the chance to show in the log before it is checked.
    EXPECT_TRUE(QuorTestRunUntilIdle());
    EXPECT_TRUE(heard().empty());

    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_TRUE(quit_comes());
    // One window, asked once and told once: the hangup added nothing.
    EXPECT_EQ(heard().size(), 2u);
}

TEST_F(SessionEndTest, TheDefaultWindowProcedureAgreesToEndTheSession)
{
    HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_EQ(DefWindowProcA(window, WM_QUERYENDSESSION, 0, 0), TRUE);
    DestroyWindow(window);
}

} // namespace
