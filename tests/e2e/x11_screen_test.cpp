// The X screen as the window system sees it: its size and resolution, a
// change of size, and the server going away.
#include "x11_fixture.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

namespace {

// Has no SetUp, because some tests must choose the screen or prepare the server first; each one
// calls start() itself.
class X11ScreenTest : public X11Test {};

int logical_dpi()
{
    // A null window gives the device context of the whole screen, which has to be released the
    // same way.
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

TEST_F(X11ScreenTest, SizeOfTheRootAndTheStandardResolution)
{
    start();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    // Xvfb claims about 100 pixels an inch by its millimetres; that is not
    // what the desktop's settings say.
    EXPECT_EQ(logical_dpi(), 96);
}

TEST_F(X11ScreenTest, TheResolutionOfTheDesktopSettings)
{
    // The property is written in the `before` step, so it is already there when the program
    // connects.
    start(Manager::Without, [&] {
        // The resolution is the second entry, so it has to be looked up by name. The terminating
        // zero is left out of the length passed below.
        const char resources[] = "Xft.antialias:\t1\nXft.dpi:\t120\n";
        XChangeProperty(server().probe(), server().root(), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(resources),
                        int(sizeof resources - 1));
        server().sync();
    });
    EXPECT_EQ(logical_dpi(), 120);
}

TEST_F(X11ScreenTest, ANewScreenSizeReachesTheWindows)
{
    // Must precede start(), which creates the server from this setting.
    use_resizable_screen();
    start();
    HWND window = make_window("Watcher", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100);
    sync();
    forget_logged();
    Display* probe = server().probe();
    XRRScreenConfiguration* config = XRRGetScreenInfo(probe, server().root());
    ASSERT_NE(config, nullptr);
    int count = 0;
    XRRScreenSize* sizes = XRRConfigSizes(config, &count);
    // Stays -1 when the server does not offer 800x600, and the assertion below then ends the test.
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
        if (sizes[i].width == 800 && sizes[i].height == 600)
            chosen = i;
    }
    ASSERT_GE(chosen, 0);
    // The size is chosen by its index in the list. The list belongs to the configuration, which is
    // therefore freed only afterwards.
    EXPECT_EQ(XRRSetScreenConfig(probe, config, server().root(), chosen, RR_Rotate_0, CurrentTime), Success);
    XRRFreeScreenConfigInfo(config);
    server().sync();
    ASSERT_TRUE(wait_for([&] {
        sync();
        return GetSystemMetrics(SM_CXSCREEN) == 800;
    }));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    std::vector<Logged> changes = logged(WM_DISPLAYCHANGE, WM_DISPLAYCHANGE, window);
    // One change of size must be announced exactly once.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].lParam, MAKELPARAM(800, 600));
}

TEST_F(X11ScreenTest, TheServerGoingAwayEndsTheMessageLoops)
{
    start();
    // Created on the test's own thread, so that a second message loop besides the application's is
    // covered. It starts hidden, which is why ShowWindow below has to return FALSE: it reports the
    // earlier visibility.
    HWND own = CreateWindowExA(0, "Static", "Main thread", WS_OVERLAPPEDWINDOW, 10, 10, 100, 50,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(own, nullptr);
    server().kill_server();
    bool quit = false;
    ASSERT_TRUE(wait_for([&] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // PeekMessageA returns WM_QUIT like any other message, so the loop has to look for it.
            if (msg.message == WM_QUIT)
                quit = true;
            DispatchMessageA(&msg);
        }
        return quit;
    }));
    // The window system goes on without a screen.
    EXPECT_FALSE(ShowWindow(own, SW_SHOW));
    EXPECT_TRUE(SetWindowPos(own, nullptr, 20, 20, 120, 60, SWP_NOZORDER));
    EXPECT_TRUE(DestroyWindow(own));
}

} // namespace
