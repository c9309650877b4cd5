/*
 * Checks how a window's frame answers the user: which part a point hits, how thick the frame is,
 * and what dragging, double clicks, the window menu and activation do to it. Most tests create a
 * captioned window, queue pointer or key events and then call run(), which lets the window system
 * work through them. The result is read back as a window rectangle, as recorded messages or as
 * screen pixels. Move and Size from the menu need a second step, because their keys must arrive
 * while the tracking loop is running; a message handler supplies them when WM_ENTERSIZEMOVE comes.
 */
#include "input_fixture.h"

#include <functional>

namespace {

// Screen points here are the window's origin plus an offset in the window. For the usual window at
// 100, 100 with size 300 by 200, the point 250, 110 is offset 150, 10, which lies on the caption.
// Moving a window or changing its size means working these points out again.
class NonClientTest : public InputTest {
protected:
    // A full-screen window at the bottom, as the desktop surface is, so that
    // pointer events beside a dragged window always land on one of ours.
    void lay_desktop()
    {
        HWND desktop = make_window(WS_POPUP | WS_VISIBLE, 0, 0, kScreenWidth, kScreenHeight);
        // The position and size zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE, so this
        // changes the stacking order and leaves the activation alone.
        SetWindowPos(desktop, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    HWND captioned(int x, int y, int width, int height)
    {
        HWND window = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height);
        // Activation is asked for explicitly because the window menu tests send Alt+Space, which
        // has to reach this window, and the caption colour test depends on which window is active.
        SetActiveWindow(window);
        return window;
    }

    // Answers the window's WM_GETMINMAXINFO with tracking limits of 200 by
    // 150 to 350 by 260, and notes that it was asked.
    static Handler limits_of(HWND window, bool* asked)
    {
        // The handler keeps the pointer and writes through it on a later message, so the flag must
        // stay valid for as long as the handler can be called. Returning true with a result of 0
        // replaces the default answer; other windows and messages fall through with false.
        return [window, asked](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            if (hwnd != window || message != WM_GETMINMAXINFO)
                return false;
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = POINT { 200, 150 };
            info->ptMaxTrackSize = POINT { 350, 260 };
            *asked = true;
            result = 0;
            return true;
        };
    }

    static RECT rect_of(HWND window)
    {
        RECT rect {};
        GetWindowRect(window, &rect);
        return rect;
    }

    // Presses the left button at one point, moves through the others and
    // releases it at the last.
    static void drag(std::initializer_list<POINT> path)
    {
        // The path needs at least one point, since the first is read unconditionally. With exactly
        // one, the button goes down and up at the same place. The events are queued here, and the
        // caller then calls run() before it looks at the window.
        const POINT* point = path.begin();
        QuorTestMouseMove(point->x, point->y);
        QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
        for (++point; point != path.end(); ++point)
            QuorTestMouseMove(point->x, point->y);
        QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
    }
};

// Compares side by side, so that a failure names the side that is off.
void expect_rect(const RECT& actual, LONG left, LONG top, LONG right, LONG bottom)
{
    EXPECT_EQ(actual.left, left);
    EXPECT_EQ(actual.top, top);
    EXPECT_EQ(actual.right, right);
    EXPECT_EQ(actual.bottom, bottom);
}

// The frame is 4 pixels thick, so offset 1 lies on it and offset 295 of 300 is still inside it, on
// the strip of caption to the right of the maximise button. The far edges are exclusive: 298 hits
// the right frame, while 300 is already outside.
TEST_F(NonClientTest, HitTestCodesOfACaptionedSizableWindow)
{
    HWND window = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    struct Case {
        int x, y;  // window coordinates
        LRESULT code;
    } cases[] = {
        { 150, 10, HTCAPTION },     { 10, 10, HTSYSMENU },      { 270, 12, HTMINBUTTON },
        { 285, 12, HTMAXBUTTON },   { 295, 12, HTCAPTION },     { 150, 100, HTCLIENT },
        { 1, 100, HTLEFT },         { 298, 100, HTRIGHT },      { 150, 1, HTTOP },
        { 150, 198, HTBOTTOM },     { 1, 1, HTTOPLEFT },        { 298, 1, HTTOPRIGHT },
        { 1, 198, HTBOTTOMLEFT },   { 298, 198, HTBOTTOMRIGHT },
        // The corners reach a caption button's width along each edge.
        { 1, 21, HTTOPLEFT },       { 1, 22, HTLEFT },          { 21, 1, HTTOPLEFT },
        { 22, 1, HTTOP },           { 298, 180, HTBOTTOMRIGHT },
        { -1, 50, HTNOWHERE },      { 300, 50, HTNOWHERE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // WM_NCHITTEST takes screen coordinates, so the window's origin of 100, 100 is added to
        // the offsets in the table.
        EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, point_param(100 + c.x, 100 + c.y)), c.code);
    }
}

TEST_F(NonClientTest, FixedFramesAndBarsAnswerTheirCodes)
{
    HWND dialog = make_window(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VSCROLL | WS_VISIBLE, 100, 100,
                              200, 150);
    // A frame that can't be sized answers HTBORDER where a sizable one would give HTLEFT.
    EXPECT_EQ(SendMessageA(dialog, WM_NCHITTEST, 0, point_param(101, 150)), HTBORDER);
    // The bar is 16 pixels wide and ends at the 3 pixel frame, so it covers x from 281 up to 297.
    // The point 289 is in its middle, and 280 on the next line is the last client pixel beside it.
    EXPECT_EQ(SendMessageA(dialog, WM_NCHITTEST, 0, point_param(100 + 200 - 3 - 8, 150)), HTVSCROLL);
    EXPECT_EQ(SendMessageA(dialog, WM_NCHITTEST, 0, point_param(100 + 200 - 3 - 17, 150)), HTCLIENT);
    RECT client {};
    GetClientRect(dialog, &client);
    // Two 3 pixel frames and the bar leave 178 of the 200 pixels across; two frames and the 19
    // pixel caption leave 125 of the 150 down.
    expect_rect(client, 0, 0, 200 - 6 - 16, 150 - 6 - 19);
}

// Since the input rectangle is 0, 0, 100, 100, the negative left and top are the frame's thickness
// directly. A sizable caption window gives -23 at the top, 4 of frame and 19 of caption;
// WS_EX_CLIENTEDGE adds 2 on each side, which makes it -25.
TEST_F(NonClientTest, FrameMeasuresFollowTheStyles)
{
    struct Case {
        DWORD style;
        DWORD ex_style;
        RECT frame;  // AdjustWindowRectEx of 0, 0, 100, 100
    } cases[] = {
        { WS_OVERLAPPEDWINDOW, 0, { -4, -23, 104, 104 } },
        { WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, { -3, -22, 103, 103 } },
        { WS_POPUP | WS_DLGFRAME, 0, { -3, -3, 103, 103 } },
        { WS_POPUP | WS_BORDER, 0, { -1, -1, 101, 101 } },
        { WS_POPUP, 0, { 0, 0, 100, 100 } },
        { WS_POPUP, WS_EX_CLIENTEDGE, { -2, -2, 102, 102 } },
        { WS_OVERLAPPEDWINDOW, WS_EX_CLIENTEDGE, { -6, -25, 106, 106 } },
        { WS_POPUP, WS_EX_DLGMODALFRAME, { -3, -3, 103, 103 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style << " " << c.ex_style);
        RECT rect { 0, 0, 100, 100 };
        ASSERT_TRUE(AdjustWindowRectEx(&rect, c.style, FALSE, c.ex_style));
        expect_rect(rect, c.frame.left, c.frame.top, c.frame.right, c.frame.bottom);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kScreenWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), kScreenHeight);
    // A maximised window is larger than the screen by its 4 pixel frame on both sides.
    EXPECT_EQ(GetSystemMetrics(SM_CXMAXIMIZED), kScreenWidth + 8);
    // The double click cases in the mouse tests wait 400 and 600 milliseconds, one on each side of
    // this limit.
    EXPECT_EQ(GetDoubleClickTime(), 500u);
}

TEST_F(NonClientTest, DraggingTheCaptionMovesTheWindow)
{
    lay_desktop();
    HWND window = captioned(100, 100, 300, 200);
    forget_seen();
    // The pointer travels 30 right and 20 down in total, so the window goes from 100, 100 to 130,
    // 120 and keeps its size.
    drag({ { 250, 110 }, { 251, 111 }, { 280, 130 } });
    run();
    expect_rect(rect_of(window), 130, 120, 430, 320);
    // The two message codes are neighbours, so this range holds nothing else and the comparison
    // shows that the loop was entered and left exactly once.
    std::vector<UINT> loop = seen_messages(WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, window);
    EXPECT_EQ(loop, (std::vector<UINT> { WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE }));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(NonClientTest, EscapePutsTheWindowBack)
{
    lay_desktop();
    HWND window = captioned(100, 100, 300, 200);
    QuorTestMouseMove(250, 110);
    QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
    QuorTestMouseMove(300, 150);
    // By now the pointer has gone 50 right and 40 down. Escape has to undo that move, and the
    // release that follows must not apply it again.
    QuorTestKeyPress(VK_ESCAPE, 0);
    QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
    run();
    expect_rect(rect_of(window), 100, 100, 400, 300);
}

struct Sizing {
    const char* name;
    POINT from;        // on the screen; the window lies at 100, 100, 400, 300
    POINT to;
    RECT result;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct. It then prints the case's name in place of the raw bytes.
void PrintTo(const Sizing& s, std::ostream* out)
{
    *out << s.name;
}

class FrameDragTest : public NonClientTest, public ::testing::WithParamInterface<Sizing> {};

// The window keeps to its WM_GETMINMAXINFO limits (200 by 150 to 350 by 260)
// and hears WM_SIZE while the user drags.
TEST_P(FrameDragTest, SizesWithinTheLimits)
{
    // In RightEdgeStopsAtTheLeast the pointer goes 248 pixels left, which would leave a width of
    // 52; the limit holds it at 200, so the right side stops at 300. TopLeftMovesItsEdges moves by
    // 30 and 20 and shifts the left and top sides while the opposite ones stay.
    const Sizing& c = GetParam();
    lay_desktop();
    HWND window = captioned(100, 100, 300, 200);
    bool asked = false;
    handle(limits_of(window, &asked));
    forget_seen();
    // A first small step inside the limits, then on to the end.
    auto toward = [](LONG from, LONG to) { return from + (to > from ? 10 : to < from ? -10 : 0); };
    // The intermediate step moves 10 pixels along each axis that changes. It makes a size of its
    // own before the end point, which is why two WM_SIZE messages can be expected between entering
    // and leaving the loop.
    POINT step { toward(c.from.x, c.to.x), toward(c.from.y, c.to.y) };
    drag({ c.from, step, c.to });
    run();
    EXPECT_TRUE(asked);
    expect_rect(rect_of(window), c.result.left, c.result.top, c.result.right, c.result.bottom);

    std::vector<UINT> loop = seen_messages(WM_SIZE, WM_EXITSIZEMOVE, window);
    // WM_SIZE and WM_EXITSIZEMOVE are far apart in value, so the range also picks up unrelated
    // messages, which are dropped before the order is checked.
    std::erase_if(loop, [](UINT m) {
        return m != WM_SIZE && m != WM_ENTERSIZEMOVE && m != WM_EXITSIZEMOVE;
    });
    ASSERT_GE(loop.size(), 4u);
    EXPECT_EQ(loop.front(), UINT(WM_ENTERSIZEMOVE));
    EXPECT_EQ(loop[1], UINT(WM_SIZE));
    EXPECT_EQ(loop[2], UINT(WM_SIZE));
    EXPECT_EQ(loop.back(), UINT(WM_EXITSIZEMOVE));
    std::vector<Received> sizes = seen(WM_SIZE, WM_SIZE, window);
    RECT client {};
    GetClientRect(window, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height that the
    // last WM_SIZE must carry.
    EXPECT_EQ(sizes.back().lParam, MAKELPARAM(client.right, client.bottom));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, FrameDragTest,
    ::testing::Values(
        Sizing { "RightEdgeStopsAtTheLeast", { 398, 200 }, { 150, 200 }, { 100, 100, 300, 300 } },
        Sizing { "CornerStopsAtTheMost", { 398, 298 }, { 600, 470 }, { 100, 100, 450, 360 } },
        Sizing { "TopLeftMovesItsEdges", { 101, 101 }, { 131, 121 }, { 130, 120, 400, 300 } },
        Sizing { "BottomEdge", { 250, 298 }, { 250, 278 }, { 100, 100, 400, 280 } }),
    [](const auto& test) { return std::string(test.param.name); });

void press(UINT key, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QuorTestKeyPress(key, 0);
}

// Chooses Move or Size from the window menu by its letter; `then` plays
// the user once the loop has started, with the pointer where it put it.
class KeyboardTrackTest : public NonClientTest {
protected:
    // The events are queued first and run() then plays the menu and the tracking loop to the end
    // before this returns, so `then` may safely refer to the caller's local variables.
    void choose(char letter, std::function<void(POINT)> then)
    {
        m_then = std::move(then);
        // The test's own answers come first, so m_also has to be set before the loop needs them,
        // as the size tests do with their limits.
        handle([this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (m_also && m_also(hwnd, message, wParam, lParam, result))
                return true;
            if (message == WM_ENTERSIZEMOVE && m_then) {
                POINT pointer {};
                GetCursorPos(&pointer);
                m_pointers.push_back(pointer);
                // The callback is taken out and the member cleared before the call, because the
                // callback may send messages that come back through this handler. A later
                // WM_ENTERSIZEMOVE can't replay it either.
                auto then_now = std::move(m_then);
                m_then = nullptr;
                then_now(pointer);
            }
            // False lets the default handling go on; the keys just queued are read by the loop
            // afterwards.
            return false;
        });
        QuorTestKeyPress(VK_SPACE, MOD_ALT);
        char text[] = { letter, '\0' };
        QuorTestType(text);
        run();
    }

    // Gains one entry for each loop that ran a callback, and keeps them across calls to choose().
    std::vector<POINT> m_pointers;
    Handler m_also;  // the test's own answers

private:
    std::function<void(POINT)> m_then;
};

// Arrows move by 8 pixels, the mouse moves too, Enter keeps the place and
// Escape puts the window back; the pointer starts on the caption.
TEST_F(KeyboardTrackTest, MoveFromTheWindowMenu)
{
    lay_desktop();
    HWND window = captioned(100, 100, 300, 200);
    forget_seen();
    LRESULT start_hit = HTNOWHERE;
    choose('m', [&](POINT start) {
        start_hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(start.x, start.y));
        press(VK_RIGHT, 3);
        press(VK_DOWN, 2);
        // The arrows have moved the window by 24 and 16. The mouse position counts from the
        // starting pointer and is not added to them, so the window ends at 134, 116 and not at
        // 158, 132.
        QuorTestMouseMove(start.x + 34, start.y + 16);
        press(VK_RETURN);
    });
    expect_rect(rect_of(window), 134, 116, 434, 316);
    ASSERT_EQ(m_pointers.size(), 1u);
    EXPECT_EQ(start_hit, HTCAPTION);
    // The middle of a window that reaches from 100 to 400.
    EXPECT_EQ(m_pointers[0].x, 250);
    std::vector<UINT> loop = seen_messages(WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, window);
    EXPECT_EQ(loop, (std::vector<UINT> { WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE }));
    EXPECT_EQ(GetCapture(), nullptr);

    forget_seen();
    choose('m', [](POINT) {
        press(VK_LEFT, 5);
        press(VK_ESCAPE);
    });
    // It went 40 pixels left before it came back.
    std::vector<Received> moves = seen(WM_MOVE, WM_MOVE, window);
    // Five steps of 8 pixels and one jump back. The entry at index 4 is the farthest left and
    // index 5 is the restored place; comparing the two keeps the frame's offset out of the sum, as
    // WM_MOVE reports the client origin.
    ASSERT_EQ(moves.size(), 6u);
    EXPECT_EQ(GET_X_LPARAM(moves[4].lParam), GET_X_LPARAM(moves[5].lParam) - 40);
    EXPECT_EQ(GET_Y_LPARAM(moves[4].lParam), GET_Y_LPARAM(moves[5].lParam));
    expect_rect(rect_of(window), 134, 116, 434, 316);
    EXPECT_EQ(m_pointers.size(), 2u);
    EXPECT_EQ(GetCapture(), nullptr);
}

struct KeySizing {
    const char* name;
    UINT first;        // chooses the edge
    UINT then;
    int times;
    RECT result;       // the window lies at 100, 100, 400, 300
};

void PrintTo(const KeySizing& s, std::ostream* out)
{
    *out << s.name;
}

// The first arrow picks the edge without sizing anything: in BottomEdge one Down and two more give
// 316, which is 300 plus two steps of 8. In LeftEdgeStopsAtTheLeast 20 steps would take 160 pixels
// off the width of 300, but the limit of 200 stops the left side at 200.
class KeySizeTest : public KeyboardTrackTest, public ::testing::WithParamInterface<KeySizing> {};

// Within WM_GETMINMAXINFO's limits (200 by 150 to 350 by 260), with the
// edge chosen by the first arrow.
TEST_P(KeySizeTest, SizesWithinTheLimits)
{
    const KeySizing& c = GetParam();
    lay_desktop();
    HWND window = captioned(100, 100, 300, 200);
    bool asked = false;
    m_also = limits_of(window, &asked);
    choose('s', [&](POINT start) {
        // Size starts with the pointer at the centre of the window, on none of its edges.
        EXPECT_EQ(start.x, 250);
        EXPECT_EQ(start.y, 200);
        press(c.first);
        press(c.then, c.times);
        press(VK_RETURN);
    });
    EXPECT_TRUE(asked);
    expect_rect(rect_of(window), c.result.left, c.result.top, c.result.right, c.result.bottom);
    RECT client {};
    GetClientRect(window, &client);
    // Sizes from creating the window are in this list as well, so the last entry is the one
    // compared.
    std::vector<Received> sizes = seen(WM_SIZE, WM_SIZE, window);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().lParam, MAKELPARAM(client.right, client.bottom));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, KeySizeTest,
    ::testing::Values(
        KeySizing { "RightEdgeStopsAtTheMost", VK_RIGHT, VK_RIGHT, 10, { 100, 100, 450, 300 } },
        KeySizing { "LeftEdgeStopsAtTheLeast", VK_LEFT, VK_RIGHT, 20, { 200, 100, 400, 300 } },
        KeySizing { "BottomEdge", VK_DOWN, VK_DOWN, 2, { 100, 100, 400, 316 } },
        KeySizing { "TopEdgeUp", VK_UP, VK_UP, 3, { 100, 76, 400, 300 } }),
    [](const auto& test) { return std::string(test.param.name); });

// The point 370, 112 is offset 270, 12, the minimise button in the hit test table, and 300, 150 is
// in the client area.
TEST_F(NonClientTest, MinimizeButtonActsOnReleaseOverIt)
{
    lay_desktop();
    HWND window = captioned(100, 100, 300, 200);
    // Pressed, then moved off the button before the release: nothing.
    drag({ { 370, 112 }, { 300, 150 } });
    run();
    EXPECT_FALSE(IsIconic(window));
    // At once again, so that this press is the second of a double click.
    drag({ { 370, 112 }, { 371, 113 } });
    run();
    EXPECT_TRUE(IsIconic(window));
}

TEST_F(NonClientTest, DoubleClickOnTheCaptionMaximizesAndRestores)
{
    HWND window = captioned(100, 100, 300, 200);
    // This window lies below the other one's restored bottom of 300, so the first clicks can't
    // land on it.
    HWND fixed = make_window(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 350, 300, 100);
    QuorTestClick(250, 110, QUOR_TEST_LEFT);
    QuorTestClick(250, 110, QUOR_TEST_LEFT);
    run();
    EXPECT_TRUE(IsZoomed(window));
    // The maximised caption lies along the top of the screen.
    QuorTestClick(300, 8, QUOR_TEST_LEFT);
    QuorTestClick(300, 8, QUOR_TEST_LEFT);
    run();
    EXPECT_FALSE(IsZoomed(window));
    expect_rect(rect_of(window), 100, 100, 400, 300);

    // Without a maximise box the caption has nothing to do with it.
    QuorTestClick(250, 360, QUOR_TEST_LEFT);
    QuorTestClick(250, 360, QUOR_TEST_LEFT);
    run();
    EXPECT_FALSE(IsZoomed(fixed));
    expect_rect(rect_of(fixed), 100, 350, 400, 450);
}

TEST_F(NonClientTest, DoubleClickOnTheSystemBoxCloses)
{
    HWND window = captioned(100, 100, 300, 200);
    forget_seen();
    // Sent directly, without the pointer, so the command is carried out before the call returns
    // and no run() is needed.
    SendMessageA(window, WM_NCLBUTTONDBLCLK, HTSYSMENU, point_param(110, 110));
    std::vector<Received> commands = seen(WM_SYSCOMMAND, WM_SYSCOMMAND, window);
    ASSERT_EQ(commands.size(), 1u);
    // The system uses the low four bits of a WM_SYSCOMMAND code itself, so they are masked off
    // before comparing.
    EXPECT_EQ(commands[0].wParam & 0xFFF0, WPARAM(SC_CLOSE));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(NonClientTest, CaptionShowsTheActivation)
{
    HWND first = captioned(20, 20, 200, 100);
    run();
    EXPECT_EQ(QuorTestGetPixel(120, 30), GetSysColor(COLOR_ACTIVECAPTION));
    HWND second = captioned(300, 20, 200, 100);
    // Each change of activation is followed by a run, so that both captions are repainted before
    // their pixels are read.
    run();
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(QuorTestGetPixel(120, 30), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(QuorTestGetPixel(400, 30), GetSysColor(COLOR_ACTIVECAPTION));
    // The frame's outer edge is the raised classic edge.
    EXPECT_EQ(QuorTestGetPixel(20, 60), GetSysColor(COLOR_3DLIGHT));
    // The edge is two pixels deep. The first window covers x from 20 up to 220, so 20 and 21 are
    // its light left side, and 219 and 218 its dark right side from the outside in.
    EXPECT_EQ(QuorTestGetPixel(21, 60), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(QuorTestGetPixel(219, 60), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(QuorTestGetPixel(218, 60), GetSysColor(COLOR_3DSHADOW));
    (void)first;
}

} // namespace
