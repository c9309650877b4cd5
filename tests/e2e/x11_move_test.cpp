// Moving our frameless windows: by the window system's own caption drag,
// and by someone else (the window manager, another client), with and
// without a window manager.
#include "x11_fixture.h"

namespace {

class X11MoveTest : public X11Test, public ::testing::WithParamInterface<Manager> {
protected:
    void SetUp() override { start(GetParam()); }

    // Presses the left button at (x, y) on the window's frame, moves by
    // (dx, dy) a step at a time and lets go. A window manager may hold a
    // press back for a moment (to focus on a click) before it lets it
    // through: the press is waited for.
    void drag(HWND window, int x, int y, int dx, int dy, int steps)
    {
        server().move_pointer(x, y);
        server().button(1, true);
        ASSERT_TRUE(wait_for([&] {
            sync();
            return !logged(WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, window).empty();
        }));
        for (int step = 1; step <= steps; ++step) {
            server().move_pointer(x + dx * step / steps, y + dy * step / steps);
            sync();
        }
        server().button(1, false);
    }

    void expect_shown_at(HWND window, const char* title, const RECT& expected)
    {
        RECT rect = window_rect(window);
        EXPECT_EQ(rect.left, expected.left);
        EXPECT_EQ(rect.top, expected.top);
        EXPECT_EQ(rect.right, expected.right);
        EXPECT_EQ(rect.bottom, expected.bottom);
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE(server().geometry(x_window(title), x, y, width, height));
        EXPECT_EQ(x, expected.left);
        EXPECT_EQ(y, expected.top);
        EXPECT_EQ(width, expected.right - expected.left);
        EXPECT_EQ(height, expected.bottom - expected.top);
        EXPECT_EQ(mismatches(backing_pixels(window, width, height),
                             server().pixels(x, y, width, height)),
                  0u);
    }
};

TEST_P(X11MoveTest, DraggingTheCaptionMovesTheWindow)
{
    HWND window = make_window("Mover", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    sync();
    int y = 100 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    drag(window, 200, y, 60, 48, 6);
    ASSERT_TRUE(wait_for([&] {
        sync();
        return window_rect(window).left == 160;
    }));
    expect_shown_at(window, "Mover", RECT { 160, 148, 460, 348 });
}

TEST_P(X11MoveTest, DraggingTheCornerSizesTheWindow)
{
    HWND window = make_window("Sizer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    sync();
    // Just inside the bottom-right corner of the sizing frame.
    drag(window, 398, 298, 40, 30, 5);
    ASSERT_TRUE(wait_for([&] {
        sync();
        return window_rect(window).right == 440;
    }));
    expect_shown_at(window, "Sizer", RECT { 100, 100, 440, 330 });
}

TEST_P(X11MoveTest, AMoveBySomeoneElseIsReadBack)
{
    HWND window = make_window("Moved", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    sync();
    ::Window x = x_window("Moved");
    ASSERT_NE(x, None);
    forget_logged();
    Display* probe = server().probe();
    if (GetParam() == Manager::Openbox) {
        // Asked of the window manager, as a pager would.
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = x;
        event.xclient.message_type = server().atom("_NET_MOVERESIZE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1 | (0xF << 8) | (2 << 12);
        event.xclient.data.l[1] = 300;
        event.xclient.data.l[2] = 250;
        event.xclient.data.l[3] = 320;
        event.xclient.data.l[4] = 210;
        XSendEvent(probe, server().root(), False, SubstructureNotifyMask | SubstructureRedirectMask,
                   &event);
    } else {
        XMoveResizeWindow(probe, x, 300, 250, 320, 210);
    }
    server().sync();
    ASSERT_TRUE(wait_for([&] {
        sync();
        return window_rect(window).left == 300;
    }));
    expect_shown_at(window, "Moved", RECT { 300, 250, 620, 460 });
    // The window hears of its new size as of any other.
    std::vector<Logged> sizes = logged(WM_SIZE, WM_SIZE, window);
    ASSERT_FALSE(sizes.empty());
    RECT client {};
    GetClientRect(window, &client);
    EXPECT_EQ(sizes.back().lParam, MAKELPARAM(client.right, client.bottom));
    EXPECT_GT(client.right, 300);
}

INSTANTIATE_TEST_SUITE_P(Managers, X11MoveTest, ::testing::Values(Manager::Without, Manager::Openbox),
                         manager_name);

} // namespace
