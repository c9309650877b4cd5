// A headless screen with windows that log what they receive, for the tests
// of input, focus, the non-client area and file drops.
#pragma once

#include <windows.h>
#include <win/testing.h>

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    POINT pt;           // GetMessagePos() when the message came
    bool shift_down;    // GetKeyState(VK_SHIFT) while it was handled
};

class InputTest : public ::testing::Test {
public:
    // Answers a message instead of DefWindowProcA; return false to let it
    // through. Applies to every logging window.
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

protected:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    void SetUp() override;
    void TearDown() override;

    // A window of the logging class; `double_clicks` picks the class with
    // CS_DBLCLKS. Shown without activation unless the style says otherwise.
    HWND make_window(DWORD style, int x, int y, int width, int height, bool double_clicks = false,
                     DWORD ex_style = 0, HWND parent = nullptr);

    // What the windows received, in order, limited to a range of messages
    // (and to one window when given).
    std::vector<Received> seen(UINT first, UINT last, HWND window = nullptr) const;
    std::vector<UINT> seen_messages(UINT first, UINT last, HWND window = nullptr) const;
    void forget_seen();

    void handle(Handler handler);

    void run() { ASSERT_TRUE(QuorTestRunUntilIdle()); }

private:
    TempWindowsDir m_windows_dir;
};

inline LPARAM point_param(int x, int y)
{
    return MAKELPARAM(WORD(SHORT(x)), WORD(SHORT(y)));
}
