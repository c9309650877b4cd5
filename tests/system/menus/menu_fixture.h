// A headless screen and captioned windows whose procedure logs the menu
// messages, for the tests of the window menu and of popup menus. While a
// menu is open, its loop tells the window each time it runs out of input
// (WM_ENTERIDLE); the fixture then runs the test's next step, which plays
// the user's next move.
#pragma once

#include <windows.h>
#include <win/testing.h>

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace menutest {

struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The measures of a popup menu's rows, as the user sees them.
constexpr int kBorder = 3;
constexpr int kRow = 17;
constexpr int kSeparator = 8;

class MenuTest : public ::testing::Test {
public:
    using Step = std::function<void()>;
    // Answers a message instead of the default; false lets it through.
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

protected:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    void SetUp() override;
    void TearDown() override;

    // A shown, active captioned window (the style gets WS_VISIBLE).
    HWND make_window(DWORD style, int x, int y, int width, int height, const char* title = "Test");
    // A full-screen window at the bottom, so that clicks beside the menu
    // land on a window of ours.
    HWND lay_desktop();

    // The steps run one per WM_ENTERIDLE, in order.
    void when_idle(std::vector<Step> steps);
    void handle(Handler handler);

    std::vector<Logged> logged(UINT message) const;
    // The commands that reached the window (WM_SYSCOMMAND, not the ones
    // that open the menu), in order.
    std::vector<WPARAM> commands() const;
    size_t steps_left() const;
    void forget();

    void run() { ASSERT_TRUE(QuorTestRunUntilIdle()); }

    // The open popup menu ("#32768"), if any, and its screen rectangle.
    static HWND popup();
    static RECT popup_rect();
    // Every open popup, submenus too.
    static std::vector<RECT> popup_rects();
    // The middle of row `row` of the open popup, whose rows are described
    // one character each: 'i' an item, '-' a separator.
    static POINT row_point(const char* rows, int row);

    static void click_system_box(HWND window);

private:
    TempWindowsDir m_windows_dir;
};

} // namespace menutest
