// Scroll bars on the headless screen: the "ScrollBar" control and a
// window's own bars, pressed with the injected mouse and keys, checked by
// the WM_HSCROLL and WM_VSCROLL messages their listener hears, by the
// scroll-bar functions and by pixels.
#include <windows.h>
#include <win/testing.h>

#include "support/other_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Scroll {
    HWND window;    // who heard it
    UINT message;
    int code;
    int pos;        // the high word
    LPARAM control;
    int track_pos;  // SIF_TRACKPOS when it was heard
};

std::mutex g_lock;
std::vector<Scroll> g_heard;
// The listener moves the bar as the icon browser does: one step per line,
// five per page, to the thumb, to the ends.
std::atomic<bool> g_follow { false };

int followed_position(HWND bar_window, int bar, int code, int pos)
{
    int min = 0;
    int max = 0;
    GetScrollRange(bar_window, bar, &min, &max);
    int now = GetScrollPos(bar_window, bar);
    switch (code) {
    case SB_LINEUP: return now - 1;
    case SB_LINEDOWN: return now + 1;
    case SB_PAGEUP: return now - 5;
    case SB_PAGEDOWN: return now + 5;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return pos;
    case SB_TOP: return min;
    case SB_BOTTOM: return max;
    default: return now;
    }
}

LRESULT listener_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
        HWND bar_window = lParam ? reinterpret_cast<HWND>(lParam) : window;
        int bar = lParam ? SB_CTL : (message == WM_HSCROLL ? SB_HORZ : SB_VERT);
        SCROLLINFO info { sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0 };
        GetScrollInfo(bar_window, bar, &info);
        {
            std::lock_guard<std::mutex> hold(g_lock);
            g_heard.push_back({ window, message, LOWORD(wParam), HIWORD(wParam), lParam, info.nTrackPos });
        }
        if (g_follow)
            SetScrollPos(bar_window, bar,
                         followed_position(bar_window, bar, LOWORD(wParam), HIWORD(wParam)), TRUE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<Scroll> heard()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_heard;
}

std::vector<int> codes()
{
    std::vector<int> result;
    for (const Scroll& s : heard())
        result.push_back(s.code);
    return result;
}

void forget()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_heard.clear();
}

// A horizontal bar at (20, 20), 180 by 16 like the icon browser's: 16-pixel
// arrows, a 148-pixel trough and, without a page, a 16-pixel thumb with 132
// pixels to travel.
constexpr int kBarLeft = 20;
constexpr int kBarTop = 20;
constexpr int kBarWidth = 180;
constexpr int kBarHeight = 16;
constexpr int kArrow = 16;
constexpr int kTravel = kBarWidth - 2 * kArrow - 16;

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QuorTestUseHeadless(640, 480);
        WNDCLASSA wc {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = listener_proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "ScrollTestListener";
        ASSERT_NE(RegisterClassA(&wc), 0);
        m_parent = CreateWindowExA(0, "ScrollTestListener", "Bars", WS_POPUP | WS_VISIBLE, 0, 0, 600,
                                   400, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        SetActiveWindow(m_parent);
        run();
    }

    void TearDown() override
    {
        g_follow = false;
        forget();
        if (IsWindow(m_parent))
            DestroyWindow(m_parent);
    }

    HWND make_bar(DWORD style, int x, int y, int width, int height, int min, int max, int pos)
    {
        HWND bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | style, x, y, width,
                                   height, m_parent, reinterpret_cast<HMENU>(INT_PTR(200)), nullptr,
                                   nullptr);
        EXPECT_NE(bar, nullptr);
        SetScrollRange(bar, SB_CTL, min, max, FALSE);
        SetScrollPos(bar, SB_CTL, pos, TRUE);
        run();
        forget();
        return bar;
    }

    HWND browser_bar(int max = 10, int pos = 5)
    {
        return make_bar(SBS_HORZ, kBarLeft, kBarTop, kBarWidth, kBarHeight, 0, max, pos);
    }

    // The screen x of the thumb's left edge for a position of the browser bar.
    static int thumb_left(int pos, int max)
    {
        return kBarLeft + kArrow + (kTravel * pos + max / 2) / max;
    }

    static void run() { ASSERT_TRUE(QuorTestRunUntilIdle()); }

    // A press, moves and the release, all queued before the bar's loop runs.
    static void drag(POINT from, const std::vector<POINT>& moves)
    {
        QuorTestMouseMove(from.x, from.y);
        QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
        for (POINT p : moves)
            QuorTestMouseMove(p.x, p.y);
        QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
        run();
    }

    HWND m_parent = nullptr;
};

TEST_F(ScrollBarTest, ClassNameAndDefaults)
{
    HWND bar = CreateWindowExA(0, "scrollbar", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 16, m_parent,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    char name[32] {};
    GetClassNameA(bar, name, sizeof name);
    EXPECT_STREQ(name, "ScrollBar");
    int min = -1;
    int max = -1;
    EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &min, &max));
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(SendMessageA(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

// A click on each part of the bar tells the parent its code, then
// SB_ENDSCROLL, with the control as lParam.
TEST_F(ScrollBarTest, ClickOnEachPartSendsItsCodeThenEndScroll)
{
    HWND bar = browser_bar();
    int thumb = thumb_left(5, 10);
    struct Case {
        const char* part;
        int x;
        int code;
    } cases[] = {
        { "left arrow", kBarLeft + 8, SB_LINELEFT },
        { "right arrow", kBarLeft + kBarWidth - 8, SB_LINERIGHT },
        { "trough left of the thumb", thumb - 10, SB_PAGELEFT },
        { "trough right of the thumb", thumb + 16 + 10, SB_PAGERIGHT },
        { "thumb, not moved", thumb + 8, SB_THUMBPOSITION },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        forget();
        QuorTestClick(c.x, kBarTop + 8, QUOR_TEST_LEFT);
        run();
        std::vector<Scroll> got = heard();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].window, m_parent);
        EXPECT_EQ(got[0].message, UINT(WM_HSCROLL));
        EXPECT_EQ(got[0].code, c.code);
        EXPECT_EQ(got[0].control, reinterpret_cast<LPARAM>(bar));
        EXPECT_EQ(got[1].code, SB_ENDSCROLL);
        // The bar leaves its position to the parent.
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
    }
    // The thumb's own click reports where it stands.
    EXPECT_EQ(heard()[0].pos, 5);
}

// Dragging the thumb reports each new position with SB_THUMBTRACK (also as
// SIF_TRACKPOS), then the last with SB_THUMBPOSITION, in the high word.
TEST_F(ScrollBarTest, ThumbDragTracksPositionsAndReportsTheLastOne)
{
    browser_bar(10, 5);
    int grab_x = thumb_left(5, 10) + 8;
    int y = kBarTop + 8;
    // 13.2 pixels a step: 27 pixels on is two steps, far right is the end,
    // a move across the bar keeps the place, far left is the start.
    drag({ grab_x, y }, { { grab_x + 27, y }, { grab_x + 27, y + 5 }, { 500, y }, { 5, y }, { grab_x - 40, y } });

    std::vector<Scroll> got = heard();
    std::vector<int> tracked;
    for (const Scroll& s : got) {
        if (s.code == SB_THUMBTRACK) {
            tracked.push_back(s.pos);
            EXPECT_EQ(s.track_pos, s.pos);
        }
    }
    EXPECT_EQ(tracked, (std::vector<int> { 7, 10, 0, 2 }));
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[got.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(got[got.size() - 2].pos, 2);
    EXPECT_EQ(got.back().code, SB_ENDSCROLL);
}

// A listener that follows the thumb (as the icon browser does) leaves the
// bar where the drag ended, and the thumb drawn there.
TEST_F(ScrollBarTest, FollowingListenerLeavesThumbWhereTheDragEnded)
{
    HWND bar = browser_bar(10, 0);
    g_follow = true;
    int grab_x = thumb_left(0, 10) + 8;
    drag({ grab_x, kBarTop + 8 }, { { grab_x + 40, kBarTop + 8 }, { grab_x + 80, kBarTop + 8 } });
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 6);
    // The thumb's raised edge: white at its left, the trough's pattern before it.
    int left = thumb_left(6, 10);
    EXPECT_EQ(QuorTestGetPixel(left, kBarTop + 8), RGB(192, 192, 192));
    EXPECT_EQ(QuorTestGetPixel(left + 1, kBarTop + 8), RGB(255, 255, 255));
    EXPECT_EQ(QuorTestGetPixel(left + 15, kBarTop + 8), RGB(0, 0, 0));
}

// A focused bar takes the keys: the arrows step, Page Up and Down page,
// Home and End go to the ends, each followed by SB_ENDSCROLL.
TEST_F(ScrollBarTest, KeysOnAFocusedBar)
{
    HWND bar = make_bar(SBS_VERT | WS_TABSTOP, 300, 20, 16, 120, 0, 8, 4);
    SetFocus(bar);
    run();
    ASSERT_EQ(GetFocus(), bar);
    struct Case {
        UINT key;
        int code;
    } cases[] = {
        { VK_UP, SB_LINEUP },     { VK_LEFT, SB_LINEUP },   { VK_DOWN, SB_LINEDOWN },
        { VK_RIGHT, SB_LINEDOWN }, { VK_PRIOR, SB_PAGEUP }, { VK_NEXT, SB_PAGEDOWN },
        { VK_HOME, SB_TOP },      { VK_END, SB_BOTTOM },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        forget();
        QuorTestKeyPress(c.key, 0);
        run();
        std::vector<Scroll> got = heard();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].message, UINT(WM_VSCROLL));
        EXPECT_EQ(got[0].code, c.code);
        EXPECT_EQ(got[0].control, reinterpret_cast<LPARAM>(bar));
        EXPECT_EQ(got[1].code, SB_ENDSCROLL);
    }
}

TEST_F(ScrollBarTest, DisabledBarIgnoresMouseAndKeys)
{
    HWND bar = make_bar(SBS_HORZ | WS_TABSTOP, kBarLeft, kBarTop, kBarWidth, kBarHeight, 0, 10, 5);
    SetFocus(bar);
    EnableWindow(bar, FALSE);
    run();
    QuorTestClick(kBarLeft + 8, kBarTop + 8, QUOR_TEST_LEFT);
    SendMessageA(bar, WM_KEYDOWN, VK_RIGHT, 0);
    run();
    EXPECT_TRUE(heard().empty());
    // The arrows are drawn grey: no black in the left arrow's triangle.
    EXPECT_EQ(QuorTestGetPixel(kBarLeft + 7, kBarTop + 7), RGB(128, 128, 128));
}

// A disabled arrow does nothing; the rest of the bar still works. Hidden,
// the bar hears nothing at all.
TEST_F(ScrollBarTest, DisabledArrowAndHiddenBar)
{
    HWND bar = browser_bar(10, 5);
    EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_RIGHT));
    EXPECT_FALSE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_RIGHT));
    run();
    QuorTestClick(kBarLeft + kBarWidth - 8, kBarTop + 8, QUOR_TEST_LEFT);
    run();
    EXPECT_TRUE(heard().empty());
    // Its triangle is grey; the left one still black.
    EXPECT_EQ(QuorTestGetPixel(kBarLeft + kBarWidth - 16 + 8, kBarTop + 7), RGB(128, 128, 128));
    EXPECT_EQ(QuorTestGetPixel(kBarLeft + 7, kBarTop + 7), RGB(0, 0, 0));
    QuorTestClick(kBarLeft + 8, kBarTop + 8, QUOR_TEST_LEFT);
    run();
    EXPECT_EQ(codes(), (std::vector<int> { SB_LINELEFT, SB_ENDSCROLL }));

    forget();
    EXPECT_TRUE(ShowScrollBar(bar, SB_CTL, FALSE));
    EXPECT_FALSE(IsWindowVisible(bar));
    QuorTestClick(kBarLeft + 8, kBarTop + 8, QUOR_TEST_LEFT);
    run();
    EXPECT_TRUE(heard().empty());
}

// The position stays within the range, less the page but one; SetScrollPos
// answers the previous position. The same for a control and a window's bar.
TEST_F(ScrollBarTest, PositionIsClampedToTheRange)
{
    HWND control = make_bar(SBS_HORZ, 20, 100, 200, 16, 0, 0, 0);
    HWND framed = CreateWindowExA(0, "ScrollTestListener", "Own bar", WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                                  300, 100, 100, 100, m_parent, nullptr, nullptr, nullptr);
    ASSERT_NE(framed, nullptr);
    struct Bar {
        HWND window;
        int bar;
    } bars[] = { { control, SB_CTL }, { framed, SB_VERT } };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.bar);
        ASSERT_TRUE(SetScrollRange(b.window, b.bar, 0, 8, FALSE));
        EXPECT_EQ(SetScrollPos(b.window, b.bar, 3, TRUE), 0);
        EXPECT_EQ(SetScrollPos(b.window, b.bar, 12, TRUE), 3);
        EXPECT_EQ(GetScrollPos(b.window, b.bar), 8);
        SetScrollPos(b.window, b.bar, -3, TRUE);
        EXPECT_EQ(GetScrollPos(b.window, b.bar), 0);

        // A narrower range takes the position with it.
        SetScrollPos(b.window, b.bar, 8, FALSE);
        SetScrollRange(b.window, b.bar, 2, 5, FALSE);
        EXPECT_EQ(GetScrollPos(b.window, b.bar), 5);
        int min = 0;
        int max = 0;
        GetScrollRange(b.window, b.bar, &min, &max);
        EXPECT_EQ(min, 2);
        EXPECT_EQ(max, 5);

        // A page of 10 over 0..99 leaves 90 as the last position.
        SCROLLINFO info { sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 95, 0 };
        EXPECT_EQ(SetScrollInfo(b.window, b.bar, &info, TRUE), 90);
        SCROLLINFO back { sizeof back, SIF_ALL, 0, 0, 0, 0, 0 };
        ASSERT_TRUE(GetScrollInfo(b.window, b.bar, &back));
        EXPECT_EQ(back.nMin, 0);
        EXPECT_EQ(back.nMax, 99);
        EXPECT_EQ(back.nPage, 10u);
        EXPECT_EQ(back.nPos, 90);
        // A page larger than the range is cut to it.
        SCROLLINFO big { sizeof big, SIF_PAGE, 0, 0, 500, 0, 0 };
        SetScrollInfo(b.window, b.bar, &big, FALSE);
        GetScrollInfo(b.window, b.bar, &back);
        EXPECT_EQ(back.nPage, 100u);
        EXPECT_EQ(back.nPos, 0);
    }
}

TEST_F(ScrollBarTest, BadArgumentsFailCleanly)
{
    HWND plain = CreateWindowExA(0, "ScrollTestListener", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                 m_parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(SetScrollPos(plain, SB_CTL, 3, TRUE), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    int min = 1;
    int max = 1;
    EXPECT_FALSE(GetScrollRange(reinterpret_cast<HWND>(0x7777), SB_VERT, &min, &max));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(GetScrollRange(plain, SB_VERT, nullptr, &max));
    SCROLLINFO info { 3, SIF_ALL, 0, 0, 0, 0, 0 };
    EXPECT_FALSE(GetScrollInfo(plain, SB_VERT, &info));
    EXPECT_FALSE(SetScrollRange(plain, SB_VERT, -2000000000, 2000000000, FALSE));
    EXPECT_FALSE(SetScrollRange(plain, 7, 0, 10, FALSE));
}

// A window's own bar tells the window itself, with no control in lParam,
// and comes and goes with what its range leaves to scroll.
TEST_F(ScrollBarTest, WindowBarScrollsTheWindowAndHidesWhenNothingScrolls)
{
    HWND framed = CreateWindowExA(0, "ScrollTestListener", "Own bar", WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                                  300, 100, 100, 120, m_parent, nullptr, nullptr, nullptr);
    ASSERT_NE(framed, nullptr);
    SetScrollRange(framed, SB_VERT, 0, 20, TRUE);
    run();
    forget();
    // The bar lies at the right edge: x 384..399 on the screen, y 100..219.
    QuorTestClick(392, 215, QUOR_TEST_LEFT);
    run();
    std::vector<Scroll> got = heard();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].window, framed);
    EXPECT_EQ(got[0].message, UINT(WM_VSCROLL));
    EXPECT_EQ(got[0].code, SB_LINEDOWN);
    EXPECT_EQ(got[0].control, 0);
    EXPECT_EQ(got[1].code, SB_ENDSCROLL);

    forget();
    drag({ 392, 100 + 16 + 8 }, { { 392, 170 } });
    got = heard();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0].code, SB_THUMBTRACK);
    EXPECT_GT(got[0].pos, 0);
    EXPECT_EQ(got[got.size() - 2].code, SB_THUMBPOSITION);

    RECT client {};
    GetClientRect(framed, &client);
    EXPECT_EQ(client.right, 84);
    SetScrollRange(framed, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLongA(framed, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(framed, &client);
    EXPECT_EQ(client.right, 100);
    SetScrollRange(framed, SB_VERT, 0, 5, TRUE);
    EXPECT_TRUE(GetWindowLongA(framed, GWL_STYLE) & WS_VSCROLL);
    // With SIF_DISABLENOSCROLL the bar stays, drawn without a thumb.
    SCROLLINFO info { sizeof info, SIF_RANGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0 };
    SetScrollInfo(framed, SB_VERT, &info, TRUE);
    EXPECT_TRUE(GetWindowLongA(framed, GWL_STYLE) & WS_VSCROLL);
}

// The classic look: the trough checkered white and grey, black triangles
// on the arrows.
TEST_F(ScrollBarTest, ClassicLook)
{
    browser_bar(10, 0);
    int y = kBarTop + 8;
    int trough_x = thumb_left(0, 10) + 40;
    COLORREF a = QuorTestGetPixel(trough_x, y);
    COLORREF b = QuorTestGetPixel(trough_x + 1, y);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a == RGB(255, 255, 255) || a == RGB(192, 192, 192));
    EXPECT_TRUE(b == RGB(255, 255, 255) || b == RGB(192, 192, 192));
    EXPECT_EQ(QuorTestGetPixel(trough_x, y + 1), b);
    // The left arrow's triangle: its tip near the middle, the base wider.
    EXPECT_EQ(QuorTestGetPixel(kBarLeft + 7, kBarTop + 7), RGB(0, 0, 0));
    EXPECT_EQ(QuorTestGetPixel(kBarLeft + 8, kBarTop + 4), RGB(0, 0, 0));
    EXPECT_EQ(QuorTestGetPixel(kBarLeft + 3, kBarTop + 7), RGB(192, 192, 192));
    // The raised edge of the arrow button.
    EXPECT_EQ(QuorTestGetPixel(kBarLeft + 1, kBarTop + 1), RGB(255, 255, 255));
    EXPECT_EQ(QuorTestGetPixel(kBarLeft + 15, kBarTop + 8), RGB(0, 0, 0));
}

// Held down, an arrow repeats; the trough pages until the thumb reaches
// the pointer. The bar lives on a thread of its own, so that the test can
// hold the button while its loop runs.
TEST_F(ScrollBarTest, HeldArrowRepeatsAndHeldTroughStopsUnderThePointer)
{
    OtherApp app;
    HWND bar = nullptr;
    HWND owner = nullptr;
    app.run([&] {
        owner = CreateWindowExA(0, "ScrollTestListener", "Other", WS_POPUP | WS_VISIBLE, 0, 200, 400,
                                100, nullptr, nullptr, nullptr, nullptr);
        bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, kBarLeft, 20,
                              kBarWidth, kBarHeight, owner, nullptr, nullptr, nullptr);
        SetScrollRange(bar, SB_CTL, 0, 100, TRUE);
        UpdateWindow(owner);
    });
    ASSERT_NE(bar, nullptr);
    run();
    g_follow = true;
    forget();

    QuorTestMouseMove(kBarLeft + kBarWidth - 8, 228);
    QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
    run();
    std::vector<int> got = codes();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got.back(), SB_ENDSCROLL);
    got.pop_back();
    EXPECT_EQ(got, std::vector<int>(got.size(), SB_LINERIGHT));
    int after_arrow = 0;
    app.run([&] { after_arrow = GetScrollPos(bar, SB_CTL); });
    EXPECT_EQ(after_arrow, int(got.size()));

    // The pointer at the trough's three-quarter mark: pages of 5 until
    // the thumb covers it, then no more, however long it is held.
    forget();
    int pointer_x = kBarLeft + kArrow + kTravel * 3 / 4 + 8;
    QuorTestMouseMove(pointer_x, 228);
    QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
    run();
    int pos = 0;
    app.run([&] { pos = GetScrollPos(bar, SB_CTL); });
    int thumb = kBarLeft + kArrow + (kTravel * pos + 50) / 100;
    EXPECT_LE(thumb, pointer_x);
    EXPECT_GT(thumb + 16, pointer_x);
    EXPECT_LT(pos, 100);
    app.run([&] { DestroyWindow(owner); });
}

} // namespace
