// Focus moved by a window manager: the user's click on another client
// deactivates our window, and the manager activating ours again makes it
// the active window with the focus, as the platform's messages say.
#include "client_program.h"
#include "x11_fixture.h"

namespace {

constexpr const char* kClass = "QvFocusProbe";

class X11FocusTest : public X11Test {
protected:
    void SetUp() override { start(Manager::Openbox); }

    void TearDown() override
    {
        m_xterm.stop();
        X11Test::TearDown();
    }

    bool start_xterm() { return m_xterm.start(std::string("xterm -class ") + kClass + " -geometry 40x10+500+300"); }

    // The active and focus windows as the application's thread sees them.
    std::pair<HWND, HWND> active_and_focus()
    {
        std::pair<HWND, HWND> out;
        app().run([&] { out = { GetActiveWindow(), GetFocus() }; });
        return out;
    }

    bool logged_activate(HWND window, WORD state)
    {
        for (const Logged& entry : logged(WM_ACTIVATE, WM_ACTIVATE, window)) {
            if (LOWORD(entry.wParam) == state)
                return true;
        }
        return false;
    }

    ClientProgram m_xterm;
};

TEST_F(X11FocusTest, ActivationFollowsTheWindowManager)
{
    HWND mine = make_window("Mine", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 300, 200);
    sync();
    ASSERT_EQ(active_and_focus(), std::make_pair(mine, mine));
    ::Window x = x_window("Mine");
    ASSERT_NE(x, None);

    // Openbox gives a new client the focus.
    forget_logged();
    ASSERT_TRUE(start_xterm());
    // The messages go out once the state has changed: wait for them too.
    EXPECT_TRUE(wait_for([&] { return !logged(WM_KILLFOCUS, WM_KILLFOCUS, mine).empty(); },
                         std::chrono::milliseconds(10000)));
    EXPECT_TRUE(logged_activate(mine, WA_INACTIVE));
    EXPECT_EQ(active_and_focus(), std::make_pair(HWND(nullptr), HWND(nullptr)));

    // A pager asks Openbox to activate ours.
    forget_logged();
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = x;
    event.xclient.message_type = server().atom("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(server().probe(), server().root(), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &event);
    server().sync();
    EXPECT_TRUE(wait_for([&] { return !logged(WM_SETFOCUS, WM_SETFOCUS, mine).empty(); }));
    EXPECT_TRUE(logged_activate(mine, WA_ACTIVE));
    EXPECT_EQ(active_and_focus(), std::make_pair(mine, mine));
}

} // namespace
