#include "input_fixture.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

class MouseTest : public InputTest {};

// A press, a move of one pixel and a release arrive in that order; while
// the window holds the capture, a move and the release far outside it still
// reach it, in its client coordinates, and not the window under the pointer.
TEST_F(MouseTest, PressMoveReleaseReachTheCapturingWindowInOrder)
{
    HWND window = make_window(WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
    HWND other = make_window(WS_POPUP | WS_VISIBLE, 400, 300, 100, 100);
    handle([&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (hwnd == window && message == WM_LBUTTONDOWN)
            SetCapture(hwnd);
        return false;
    });

    QuorTestMouseMove(150, 150);
    run();
    QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
    run();
    EXPECT_EQ(GetCapture(), window);
    QuorTestMouseMove(151, 150);
    run();
    QuorTestMouseMove(450, 350);
    QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
    run();

    std::vector<Received> mouse = seen(WM_MOUSEFIRST, WM_MOUSELAST);
    ASSERT_EQ(mouse.size(), 5u);
    struct Expected {
        UINT message;
        WPARAM keys;
        int x, y;
    } expected[] = {
        { WM_MOUSEMOVE, 0, 50, 50 },
        { WM_LBUTTONDOWN, MK_LBUTTON, 50, 50 },
        { WM_MOUSEMOVE, MK_LBUTTON, 51, 50 },
        { WM_MOUSEMOVE, MK_LBUTTON, 350, 250 },
        { WM_LBUTTONUP, 0, 350, 250 },
    };
    for (size_t i = 0; i < mouse.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mouse[i].window, window);
        EXPECT_EQ(mouse[i].message, expected[i].message);
        EXPECT_EQ(mouse[i].wParam, expected[i].keys);
        EXPECT_EQ(mouse[i].lParam, point_param(expected[i].x, expected[i].y));
    }
    EXPECT_TRUE(seen(WM_MOUSEFIRST, WM_MOUSELAST, other).empty());
    // The last pointer event went to the capture, so the other window was
    // never asked about the cursor either.
    EXPECT_TRUE(seen(WM_SETCURSOR, WM_SETCURSOR, other).empty());

    forget_seen();
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    std::vector<Received> lost = seen(WM_CAPTURECHANGED, WM_CAPTURECHANGED, window);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].lParam, 0);
    QuorTestMouseMove(451, 350);
    run();
    EXPECT_EQ(seen(WM_MOUSEMOVE, WM_MOUSEMOVE, other).size(), 1u);
}

std::atomic<LPARAM> g_other_press { -1 };
std::atomic<bool> g_other_done { false };

LRESULT other_thread_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) {
        g_other_press = lParam;
        // Running until idle waits for this to end.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        g_other_done = true;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The pointer reaches a window of another thread through that thread's
// queue; asking it where the point lies does not block either side.
TEST_F(MouseTest, AnotherThreadsWindowGetsItsInput)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = other_thread_proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "OtherThreadWClass";
    ASSERT_NE(RegisterClassA(&wc), 0);
    std::promise<DWORD> started;
    std::thread other([&] {
        CreateWindowExA(0, "OtherThreadWClass", "", WS_POPUP | WS_VISIBLE, 300, 300, 100, 100,
                        nullptr, nullptr, nullptr, nullptr);
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        started.set_value(GetCurrentThreadId());
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
    });
    DWORD thread = started.get_future().get();

    QuorTestClick(350, 320, QUOR_TEST_LEFT);
    run();
    EXPECT_TRUE(g_other_done);
    EXPECT_EQ(g_other_press, point_param(50, 20));
    EXPECT_EQ(WindowFromPoint(POINT { 350, 320 }), WindowFromPoint(POINT { 399, 399 }));

    PostThreadMessageA(thread, WM_QUIT, 0, 0);
    other.join();
}

TEST_F(MouseTest, CursorIsSetBeforeEachMouseMessage)
{
    HWND window = make_window(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
    QuorTestMouseMove(20, 30);
    run();
    QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
    run();
    QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
    run();
    std::vector<Received> all = seen(0, 0xFFFF, window);
    std::vector<UINT> order;
    for (const Received& s : all) {
        if (s.message == WM_SETCURSOR) {
            EXPECT_EQ(s.wParam, reinterpret_cast<WPARAM>(window));
            EXPECT_EQ(LOWORD(s.lParam), HTCLIENT);
            order.push_back(HIWORD(s.lParam));
        } else if (s.message >= WM_MOUSEFIRST && s.message <= WM_MOUSELAST) {
            order.push_back(s.message);
        }
    }
    // Each WM_SETCURSOR names the mouse message that follows it.
    std::vector<UINT> expected { WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONDOWN,
                                 WM_LBUTTONUP, WM_LBUTTONUP };
    EXPECT_EQ(order, expected);
}

class CursorTest : public InputTest {
protected:
    // A sizable captioned window at 100, 100, 400, 300 with a child of a
    // class of its own that shows the text cursor, at 130, 150 to 230, 200.
    void SetUp() override
    {
        InputTest::SetUp();
        WNDCLASSA wc {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
        wc.lpszClassName = "IBeamChildWClass";
        ASSERT_NE(RegisterClassA(&wc), 0);
        m_top = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
        m_child = CreateWindowExA(0, "IBeamChildWClass", "", WS_CHILD | WS_VISIBLE, 26, 27, 100, 50,
                                  m_top, nullptr, nullptr, nullptr);
        ASSERT_NE(m_child, nullptr);
        run();
    }

    // The cursor after the pointer came to x, y from somewhere else.
    HCURSOR cursor_at(int x, int y)
    {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        QuorTestMouseMove(x, y);
        EXPECT_TRUE(QuorTestRunUntilIdle());
        return GetCursor();
    }

    HWND m_top = nullptr;
    HWND m_child = nullptr;
};

TEST_F(CursorTest, FollowsTheWindowAndThePartUnderThePointer)
{
    struct Case {
        int x, y;
        LPCSTR cursor;
    } cases[] = {
        { 150, 170, IDC_IBEAM },     // the child's class cursor, not its parent's
        { 300, 250, IDC_ARROW },     // the parent's client area
        { 250, 110, IDC_ARROW },     // the caption
        { 101, 200, IDC_SIZEWE },    { 398, 200, IDC_SIZEWE },
        { 250, 101, IDC_SIZENS },    { 250, 298, IDC_SIZENS },
        { 101, 101, IDC_SIZENWSE },  { 398, 298, IDC_SIZENWSE },
        { 398, 101, IDC_SIZENESW },  { 101, 298, IDC_SIZENESW },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(cursor_at(c.x, c.y), LoadCursorA(nullptr, c.cursor));
    }
}

TEST_F(CursorTest, AParentMayTakeOverItsChildsCursor)
{
    handle([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (hwnd != m_top || message != WM_SETCURSOR || reinterpret_cast<HWND>(wParam) != m_child)
            return false;
        SetCursor(LoadCursorA(nullptr, IDC_CROSS));
        result = TRUE;
        return true;
    });
    EXPECT_EQ(cursor_at(150, 170), LoadCursorA(nullptr, IDC_CROSS));
    std::vector<Received> asked = seen(WM_SETCURSOR, WM_SETCURSOR, m_top);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(LOWORD(asked.back().lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(asked.back().lParam), WM_MOUSEMOVE);
}

// A window that a modal one disabled refuses presses with the bell, not
// moves.
TEST_F(CursorTest, APressOnADisabledWindowRingsTheBell)
{
    EnableWindow(m_top, FALSE);
    UINT before = QuorTestBellCount();
    EXPECT_EQ(cursor_at(300, 250), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(QuorTestBellCount(), before);
    QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
    QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
    run();
    EXPECT_EQ(QuorTestBellCount(), before + 1);
    EXPECT_TRUE(seen(WM_LBUTTONDOWN, WM_LBUTTONDOWN, m_top).empty());
}

struct SecondPress {
    const char* name;
    bool double_clicks;   // the class has CS_DBLCLKS
    DWORD wait;           // input clock moved on between the first two presses
    int dx;               // the second and third presses this far from the first
    UINT second;          // what the second press gives
    UINT third;           // and the third, right after it at the same place
};

void PrintTo(const SecondPress& c, std::ostream* out)
{
    *out << c.name;
}

class DoubleClickTest : public InputTest, public ::testing::WithParamInterface<SecondPress> {};

TEST_P(DoubleClickTest, Presses)
{
    const SecondPress& c = GetParam();
    HWND window = make_window(WS_POPUP | WS_VISIBLE, 50, 50, 200, 200, c.double_clicks);
    QuorTestClick(100, 100, QUOR_TEST_LEFT);
    QuorTestAdvanceTime(c.wait);
    QuorTestClick(100 + c.dx, 100, QUOR_TEST_LEFT);
    QuorTestClick(100 + c.dx, 100, QUOR_TEST_LEFT);
    run();
    std::vector<UINT> presses;
    for (UINT m : seen_messages(WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, window)) {
        if (m != WM_LBUTTONUP)
            presses.push_back(m);
    }
    std::vector<UINT> expected { WM_LBUTTONDOWN, c.second, c.third };
    EXPECT_EQ(presses, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClickTest,
    ::testing::Values(
        // After a double click the next press starts over.
        SecondPress { "Quick", true, 0, 0, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN },
        SecondPress { "WithinTheArea", true, 400, 2, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN },
        SecondPress { "WithoutClassStyle", false, 0, 0, WM_LBUTTONDOWN, WM_LBUTTONDOWN },
        // A press too late or too far is a first press of its own.
        SecondPress { "TooLate", true, 600, 0, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK },
        SecondPress { "TooFar", true, 0, 3, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK }),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
