#include "wm_test.h"

namespace {

using Painting = WmTest;

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF white = RGB(255, 255, 255);

// Windows that fill their client area with a colour of their own in WM_PAINT.
struct Fills {
    std::vector<std::pair<HWND, COLORREF>> colours;
    std::vector<std::pair<HWND, RECT>> painted;  // rcPaint of each WM_PAINT
};

Fills& fills()
{
    static Fills all;
    return all;
}

void paint_in_colour(HWND hwnd, COLORREF colour)
{
    fills().colours.emplace_back(hwnd, colour);
}

bool fill_handler(HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result)
{
    if (message != WM_PAINT)
        return false;
    for (auto& [window, colour] : fills().colours) {
        if (window != hwnd)
            continue;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        fills().painted.emplace_back(hwnd, ps.rcPaint);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &client, brush);  // the DC's clip keeps it where it may paint
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        result = 0;
        return true;
    }
    return false;
}

int paints_of(HWND hwnd)
{
    int n = 0;
    for (auto& [window, rect] : fills().painted)
        n += window == hwnd;
    return n;
}

TEST_F(Painting, UpdateRegionsAccumulateAndPaintWaitsForAnEmptyQueue)
{
    handle(fill_handler);
    HWND w = make_popup({ 0, 0, 200, 200 });
    paint_in_colour(w, red);
    pump();
    fills().painted.clear();
    MessageLog::clear();

    RECT a { 10, 10, 20, 20 };
    RECT b { 50, 60, 70, 80 };
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, TRUE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update, (RECT { 10, 10, 70, 80 }));

    PostMessageA(w, WM_USER, 0, 0);
    PostMessageA(w, WM_USER + 1, 0, 0);
    MSG msg;
    std::vector<UINT> order;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT> { WM_USER, WM_USER + 1, WM_PAINT }));
    ASSERT_EQ(fills().painted.size(), 1u);
    EXPECT_EQ(fills().painted[0].second, (RECT { 10, 10, 70, 80 }));
    EXPECT_EQ(MessageLog::count(w, WM_ERASEBKGND), 1);  // one of them asked for erasing
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update, (RECT { 0, 0, 0, 0 }));
}

TEST_F(Painting, UnpaintedWindowsAreValidatedOnlyByTheDefault)
{
    HWND lazy = make_popup({ 0, 0, 50, 50 });
    HWND stubborn = make_popup({ 100, 0, 150, 50 });
    pump();
    EXPECT_EQ(MessageLog::count(lazy, WM_PAINT), 1);

    // One that answers WM_PAINT without BeginPaint is asked again and again.
    handle([&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = 0;
        return hwnd == stubborn && message == WM_PAINT;
    });
    InvalidateRect(stubborn, nullptr, FALSE);
    for (int i = 0; i < 3; ++i) {
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, UINT(WM_PAINT));
        EXPECT_EQ(msg.hwnd, stubborn);
        DispatchMessageA(&msg);
    }
    // Running until idle gives up on it after its few seconds.
    EXPECT_FALSE(QuorTestRunUntilIdle());
    ValidateRect(stubborn, nullptr);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Painting, BackgroundReachesTheScreen)
{
    HWND w = make_popup({ 100, 100, 200, 150 });
    pump();
    EXPECT_EQ(QuorTestGetPixel(150, 120), white);  // the class brush, COLOR_WINDOW
    EXPECT_EQ(QuorTestGetPixel(50, 50), GetSysColor(COLOR_BACKGROUND));

    // The stacking order shows on the screen.
    handle(fill_handler);
    HWND over = make_popup({ 150, 120, 250, 200 });
    paint_in_colour(over, red);
    pump();
    EXPECT_EQ(QuorTestGetPixel(160, 130), red);
    BringWindowToTop(w);
    pump();
    EXPECT_EQ(QuorTestGetPixel(160, 130), white);
    ShowWindow(w, SW_HIDE);
    pump();
    EXPECT_EQ(QuorTestGetPixel(160, 130), red);
    EXPECT_EQ(QuorTestGetPixel(120, 110), GetSysColor(COLOR_BACKGROUND));

    // A moved top-level window takes its pixels along without repainting.
    fills().painted.clear();
    MoveWindow(over, 300, 300, 100, 80, TRUE);
    pump();
    EXPECT_EQ(QuorTestGetPixel(310, 310), red);
    EXPECT_EQ(paints_of(over), 0);
}

TEST_F(Painting, ChildrenAndSiblingsClip)
{
    handle(fill_handler);
    HWND parent = make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, { 0, 0, 200, 200 });
    HWND child = make(WS_CHILD | WS_VISIBLE, { 20, 20, 80, 80 }, parent);
    HWND above = make(WS_CHILD | WS_VISIBLE, { 60, 60, 120, 120 }, parent);
    paint_in_colour(parent, red);
    paint_in_colour(child, blue);
    paint_in_colour(above, white);
    SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    pump();
    EXPECT_EQ(QuorTestGetPixel(10, 10), red);
    EXPECT_EQ(QuorTestGetPixel(30, 30), blue);
    EXPECT_EQ(QuorTestGetPixel(70, 70), white);  // the sibling above wins the overlap
    EXPECT_EQ(QuorTestGetPixel(110, 110), white);

    // The parent repaints all of itself; its children keep their pixels.
    fills().painted.clear();
    InvalidateRect(parent, nullptr, TRUE);
    pump();
    EXPECT_EQ(paints_of(parent), 1);
    EXPECT_EQ(paints_of(child), 0);
    EXPECT_EQ(QuorTestGetPixel(30, 30), blue);
    EXPECT_EQ(QuorTestGetPixel(70, 70), white);

    // Without WS_CLIPCHILDREN, invalidating a parent takes the children along.
    SetWindowLongA(parent, GWL_STYLE, GetWindowLongA(parent, GWL_STYLE) & ~WS_CLIPCHILDREN);
    fills().painted.clear();
    InvalidateRect(parent, nullptr, TRUE);
    pump();
    EXPECT_EQ(paints_of(child), 1);

    // Lowered below its sibling, a child lets the sibling show what it covered.
    SetWindowPos(above, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    pump();
    EXPECT_EQ(QuorTestGetPixel(70, 70), blue);
    EXPECT_EQ(QuorTestGetPixel(110, 110), white);

    // What a hidden child uncovers is painted by the parent and the sibling under it.
    fills().painted.clear();
    ShowWindow(above, SW_HIDE);
    pump();
    EXPECT_EQ(paints_of(parent), 1);
    EXPECT_EQ(paints_of(child), 1);
    EXPECT_EQ(QuorTestGetPixel(70, 70), blue);
    EXPECT_EQ(QuorTestGetPixel(110, 110), red);
}

TEST_F(Painting, UpdateNowAndRedraw)
{
    HWND parent = make_popup({ 0, 0, 200, 200 });
    HWND child = make(WS_CHILD | WS_VISIBLE | WS_BORDER, { 10, 10, 60, 60 }, parent);
    pump();
    MessageLog::clear();

    UpdateWindow(parent);  // nothing to paint
    EXPECT_EQ(MessageLog::count(parent, WM_PAINT), 0);
    InvalidateRect(parent, nullptr, FALSE);
    UpdateWindow(parent);  // at once, without the queue
    EXPECT_EQ(MessageLog::count(parent, WM_PAINT), 1);

    MessageLog::clear();
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The background is erased from inside WM_PAINT, by BeginPaint.
    EXPECT_EQ(MessageLog::of(child, { WM_NCPAINT, WM_ERASEBKGND, WM_PAINT }),
              (std::vector<UINT> { WM_NCPAINT, WM_PAINT, WM_ERASEBKGND }));
    EXPECT_EQ(MessageLog::count(parent, WM_PAINT), 1);

    MessageLog::clear();
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    RedrawWindow(parent, nullptr, nullptr, RDW_VALIDATE);
    pump();
    EXPECT_EQ(MessageLog::count(parent, WM_PAINT), 0);
    EXPECT_EQ(MessageLog::count(child, WM_PAINT), 0);
}

TEST_F(Painting, FramesArePaintedOnShowAndResize)
{
    HWND framed = make(WS_POPUP | WS_CAPTION | WS_THICKFRAME, { 10, 10, 210, 160 }, nullptr, 0, "Framed");
    HWND plain = make(WS_POPUP, { 300, 10, 350, 60 });
    ShowWindow(framed, SW_SHOWNA);
    ShowWindow(plain, SW_SHOWNA);
    pump();
    EXPECT_EQ(MessageLog::count(framed, WM_NCPAINT), 1);
    EXPECT_EQ(MessageLog::count(plain, WM_NCPAINT), 0);
    // The caption is drawn: the pixel there is not the desktop's.
    EXPECT_NE(QuorTestGetPixel(100, 20), GetSysColor(COLOR_BACKGROUND));

    MessageLog::clear();
    SetWindowPos(framed, nullptr, 0, 0, 250, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    EXPECT_EQ(MessageLog::count(framed, WM_NCPAINT), 1);
    EXPECT_EQ(MessageLog::count(framed, WM_PAINT), 1);
}

TEST_F(Painting, DeviceContexts)
{
    HWND w = make_popup({ 0, 0, 100, 100 });
    pump();
    HDC screen = GetDC(nullptr);
    ASSERT_TRUE(screen);
    SIZE extent {};
    EXPECT_TRUE(GetTextExtentPoint32A(screen, "Measure", 7, &extent));
    EXPECT_GT(extent.cx, 0);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

    // Drawing through GetDC reaches the screen once the queue is idle.
    HDC dc = GetDC(w);
    ASSERT_TRUE(dc);
    RECT r { 0, 0, 10, 10 };
    HBRUSH brush = CreateSolidBrush(blue);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    EXPECT_EQ(ReleaseDC(w, dc), 0);  // once only
    pump();
    EXPECT_EQ(QuorTestGetPixel(5, 5), blue);

    // A whole-window DC starts at the frame.
    HWND framed = make(WS_POPUP | WS_VISIBLE | WS_BORDER, { 200, 0, 300, 100 });
    pump();
    HDC window_dc = GetWindowDC(framed);
    brush = CreateSolidBrush(red);
    RECT corner { 0, 0, 1, 1 };
    FillRect(window_dc, &corner, brush);
    DeleteObject(brush);
    ReleaseDC(framed, window_dc);
    pump();
    EXPECT_EQ(QuorTestGetPixel(200, 0), red);
}

} // namespace
