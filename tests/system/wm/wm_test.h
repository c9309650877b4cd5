// What the window-system tests share: a headless screen, a window class
// whose procedure logs every message and lets a test answer some itself.
#pragma once

#include <windows.h>

#include <win/testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD thread;
};

// Every message the test class's procedure gets, in order, from any thread.
class MessageLog {
public:
    static void add(const Seen& seen);
    static std::vector<Seen> all();
    static std::vector<UINT> of(HWND hwnd);
    // The messages of `hwnd` among `interesting`, in order.
    static std::vector<UINT> of(HWND hwnd, const std::vector<UINT>& interesting);
    static int count(HWND hwnd, UINT message);
    static void clear();
};

// A test's own answer to a message; false lets the message go to DefWindowProcA.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

constexpr char test_class[] = "WmTestWindow";

class WmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void handle(Handler handler);

    // A window of the test class.
    static HWND make(DWORD style, RECT rect, HWND parent = nullptr, DWORD ex_style = 0, LPCSTR title = "");
    static HWND make_popup(RECT rect, HWND owner = nullptr)
    {
        return make(WS_POPUP | WS_VISIBLE, rect, owner);
    }
    static void pump() { ASSERT_TRUE(QuorTestRunUntilIdle()); }
    // The top-level windows, topmost first.
    static std::vector<HWND> stacking();
    static RECT window_rect(HWND hwnd);
};

inline bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b);
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
