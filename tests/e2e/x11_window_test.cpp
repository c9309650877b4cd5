// Top-level windows on a real X server: where they are, what they show,
// what they tell the window manager, and how they stack and come back.
#include "x11_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <unistd.h>

namespace {

// Each test here runs once without a window manager and once under Openbox, so its expectations
// have to hold for both.
class X11WindowTest : public X11Test, public ::testing::WithParamInterface<Manager> {
protected:
    void SetUp() override { start(GetParam()); }
};

TEST_P(X11WindowTest, AppearsAtItsPlaceShowingItsBackingStore)
{
    HWND window = make_window("Look", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 300, 200);
    sync();
    ::Window x = x_window("Look");
    ASSERT_NE(x, None);
    int left = 0, top = 0, width = 0, height = 0;
    // geometry() translates to root coordinates, so the numbers compare with those given to
    // make_window even if a manager has put the window inside another one.
    ASSERT_TRUE(server().geometry(x, left, top, width, height));
    EXPECT_EQ(left, 100);
    EXPECT_EQ(top, 80);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);

    // Both lists run row by row, 300 pixels to a row: index 10 * 300 + 150 is the point (150, 10)
    // in the caption, and 150 * 300 + 150 is (150, 150) in the client area.
    std::vector<unsigned long> drawn = backing_pixels(window, 300, 200);
    std::vector<unsigned long> shown = server().pixels(100, 80, 300, 200);
    EXPECT_EQ(mismatches(drawn, shown), 0u);
    // The caption and the client area differ: something was drawn at all.
    EXPECT_NE(shown[10 * 300 + 150], shown[150 * 300 + 150]);
}

TEST_P(X11WindowTest, HiddenWindowLeavesTheScreenAndComesBackWhole)
{
    HWND window = make_window("Shy", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 240, 160);
    sync();
    ::Window x = x_window("Shy");
    ASSERT_NE(x, None);
    std::vector<unsigned long> before = server().pixels(200, 150, 240, 160);

    app().run([&] { ShowWindow(window, SW_HIDE); });
    sync();
    XWindowAttributes attributes {};
    // The call must succeed: hiding keeps the X window, and the same id is used again after the
    // window is shown.
    ASSERT_TRUE(XGetWindowAttributes(server().probe(), x, &attributes));
    // Anything but IsViewable will do, because a window is also not viewable when only an ancestor
    // of it is unmapped.
    EXPECT_NE(attributes.map_state, IsViewable);

    app().run([&] { ShowWindow(window, SW_SHOWNORMAL); });
    sync();
    ASSERT_TRUE(XGetWindowAttributes(server().probe(), x, &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(mismatches(before, server().pixels(200, 150, 240, 160)), 0u);
}

TEST_P(X11WindowTest, TheActiveWindowComesToTheTop)
{
    // The windows cover (100, 100)-(400, 300) and (250, 110)-(550, 310). Their overlap is 150 by
    // 190 pixels; it starts at (0, 0) in the upper window and at (150, 10) in the lower one.
    HWND lower = make_window("Lower", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    HWND upper = make_window("Upper", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 250, 110, 300, 200);
    // A window manager gives the focus to the windows it maps in its own
    // time, and may end on either; once both are shown, the upper one is
    // made the active one.
    ASSERT_TRUE(wait_for([&] {
        sync();
        ::Window x_lower = x_window("Lower"), x_upper = x_window("Upper");
        // The None checks come first, so the server is not asked about a window that does not
        // exist yet.
        return x_lower != None && x_upper != None && server().viewable(x_lower) && server().viewable(x_upper);
    }));
    app().run([&] { SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); });
    sync();
    // The overlap, (250, 110)-(400, 300), shows the window on top.
    auto part_of = [](const std::vector<unsigned long>& whole, int dx, int dy) {
        // Cuts the overlap out of a picture 300 pixels wide. For the lower window the first index
        // is 10 * 300 + 150 = 3150 and the last 199 * 300 + 299 = 59999, the very end of its 60000
        // pixels; a larger offset would run past it.
        std::vector<unsigned long> part;
        for (int y = 0; y < 190; ++y)
            for (int x = 0; x < 150; ++x)
                part.push_back(whole[size_t(y + dy) * 300 + size_t(x + dx)]);
        return part;
    };
    // Read after the raise, because SetWindowPos without SWP_NOACTIVATE also activates the window,
    // and an active caption may look different.
    std::vector<unsigned long> upper_part = part_of(backing_pixels(upper, 300, 200), 0, 0);
    // A window manager stacks the windows it takes in in its own time.
    auto overlap_shows = [&](const std::vector<unsigned long>& part) {
        return wait_for([&] {
            sync();
            return mismatches(server().pixels(250, 110, 150, 190), part) == 0;
        });
    };
    EXPECT_TRUE(overlap_shows(upper_part));

    app().run([&] { SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); });
    sync();
    // Taken from the lower window once it is the raised one. More than 100 of the 28500 pixels
    // must differ from the upper part, otherwise both overlap checks could pass whichever window
    // is on top.
    std::vector<unsigned long> lower_part = part_of(backing_pixels(lower, 300, 200), 150, 10);
    EXPECT_TRUE(overlap_shows(lower_part));
    // The two differ there (a caption lies over a client area).
    EXPECT_GT(mismatches(upper_part, lower_part), 100u);
}

TEST_P(X11WindowTest, CloseRequestClosesTheWindow)
{
    HWND window = make_window("Closing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    sync();
    ::Window x = x_window("Closing");
    ASSERT_NE(x, None);
    // This is the message a window manager sends when the user asks to close a window:
    // WM_PROTOCOLS as the type, the protocol's atom in the first long and a time in the second.
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = x;
    event.xclient.message_type = server().atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(server().atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(server().probe(), x, False, NoEventMask, &event);
    // The probe's request has to be handled by the server before the application is synced, or the
    // application could be looked at before the message exists.
    server().sync();
    sync();

    std::vector<Logged> commands = logged(WM_SYSCOMMAND, WM_SYSCOMMAND, window);
    ASSERT_EQ(commands.size(), 1u);
    // Windows uses the low four bits of an SC_ command for itself, so they are masked off before
    // comparing.
    EXPECT_EQ(commands[0].wParam & 0xFFF0, WPARAM(SC_CLOSE));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(x_window("Closing"), None);
}

INSTANTIATE_TEST_SUITE_P(Managers, X11WindowTest, ::testing::Values(Manager::Without, Manager::Openbox),
                         manager_name);

// These tests run once each; the one that needs a window manager starts it in its own body.
class X11WindowLookTest : public X11Test {
protected:
    void SetUp() override { start(); }
};

class X11PlainImageTest : public X11Test {
protected:
    void SetUp() override
    {
        // Must come before start(): the extension is switched off on the server's command line and
        // cannot be taken away from a running server.
        use_server_without_shared_memory();
        start();
    }
};

TEST_F(X11PlainImageTest, WindowsShowTheirPixelsWithoutSharedMemory)
{
    // If the server still offered the extension, the test could pass without ever using the plain
    // path.
    ASSERT_FALSE(XShmQueryExtension(server().probe()));
    HWND window = make_window("Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 90, 260, 180);
    sync();
    EXPECT_EQ(mismatches(backing_pixels(window, 260, 180), server().pixels(120, 90, 260, 180)), 0u);
    // A change of part of the window travels as that part.
    app().run([&] {
        HDC dc = GetDC(window);
        // In client coordinates, with right and bottom exclusive: 40 by 30 pixels are filled.
        RECT part { 20, 20, 60, 50 };
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &part, red);
        DeleteObject(red);
        ReleaseDC(window, dc);
    });
    sync();
    // The whole window is compared again, so a partial update that lands in the wrong place or
    // spoils its surroundings is noticed too.
    EXPECT_EQ(mismatches(backing_pixels(window, 260, 180), server().pixels(120, 90, 260, 180)), 0u);
    // A point inside the red part, still in client coordinates; pixel() wants root coordinates,
    // hence the conversion.
    POINT inside { 30, 30 };
    ClientToScreen(window, &inside);
    // On the screen red is the high byte of 0xRRGGBB, whereas RGB(255, 0, 0) keeps it in the low
    // byte.
    EXPECT_EQ(server().pixel(inside.x, inside.y), 0xFF0000u);
}

TEST_F(X11WindowLookTest, PropertiesTellWhatEachWindowIs)
{
    HWND main = make_window("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
    make_window("Owned dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 80, 90, 200, 120, main);
    make_window("Popup", WS_POPUP | WS_VISIBLE, 400, 300, 50, 40);
    sync();
    ::Window x_main = x_window("Main");
    ::Window x_dialog = x_window("Owned dialog");
    ::Window x_popup = x_window("Popup");
    ASSERT_NE(x_main, None);
    ASSERT_NE(x_dialog, None);
    ASSERT_NE(x_popup, None);
    Display* probe = server().probe();

    XClassHint hint {};
    ASSERT_TRUE(XGetClassHint(probe, x_main, &hint));
    // The same name that our_class() in x_server.cpp looks for to recognise these windows.
    EXPECT_STREQ(hint.res_name, "quorvel");
    EXPECT_STREQ(hint.res_class, "X11TestLogClass");
    // XGetClassHint allocates both strings and leaves it to the caller to free them.
    XFree(hint.res_name);
    XFree(hint.res_class);

    Atom type = None;
    EXPECT_EQ(server().property_text(x_main, "_NET_WM_NAME", &type), "Main");
    EXPECT_EQ(type, server().atom("UTF8_STRING"));
    EXPECT_EQ(server().property_text(x_main, "WM_NAME"), "Main");
    // The windows belong to the test process itself, so the id is its own.
    EXPECT_EQ(server().property_values(x_main, "_NET_WM_PID"), std::vector<long> { long(getpid()) });

    std::vector<long> protocols = server().property_values(x_main, "WM_PROTOCOLS");
    EXPECT_NE(std::find(protocols.begin(), protocols.end(), long(server().atom("WM_DELETE_WINDOW"))),
              protocols.end());

    // Our own frame: the window manager draws none.
    std::vector<long> motif = server().property_values(x_main, "_MOTIF_WM_HINTS");
    // The first value holds flags and the third the decorations. Bit 2 of the flags says that the
    // decorations field counts, and 0 there asks for none.
    ASSERT_GE(motif.size(), 3u);
    EXPECT_TRUE(motif[0] & 2);
    EXPECT_EQ(motif[2], 0);

    XSizeHints size {};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(probe, x_main, &size, &supplied));
    // These flags mark place and size as the user's choice, so that a window manager respects them
    // instead of placing the window itself.
    EXPECT_TRUE(size.flags & USPosition);
    EXPECT_TRUE(size.flags & USSize);

    EXPECT_EQ(server().property_values(x_main, "_NET_WM_WINDOW_TYPE"),
              std::vector<long> { long(server().atom("_NET_WM_WINDOW_TYPE_NORMAL")) });
    EXPECT_EQ(server().property_values(x_dialog, "_NET_WM_WINDOW_TYPE"),
              std::vector<long> { long(server().atom("_NET_WM_WINDOW_TYPE_DIALOG")) });
    ::Window owner = None;
    ASSERT_TRUE(XGetTransientForHint(probe, x_dialog, &owner));
    EXPECT_EQ(owner, x_main);

    XWindowAttributes attributes {};
    ASSERT_TRUE(XGetWindowAttributes(probe, x_popup, &attributes));
    // A popup bypasses the window manager; an ordinary top-level window must stay under its
    // control.
    EXPECT_TRUE(attributes.override_redirect);
    ASSERT_TRUE(XGetWindowAttributes(probe, x_main, &attributes));
    EXPECT_FALSE(attributes.override_redirect);

    // A new title, beyond ASCII, reaches both names.
    app().run([&] { SetWindowTextA(main, "Gr\xC3\xBC\xC3\x9F" "e"); });
    sync();
    // The literal is split before the e because a hex escape takes every hex digit that follows,
    // and e is one.
    EXPECT_EQ(server().property_text(x_main, "_NET_WM_NAME"), "Gr\xC3\xBC\xC3\x9F" "e");
}

TEST_F(X11WindowLookTest, AWindowShownWhileAWindowManagerStartsIsShown)
{
    // The shell starts the window manager a moment before its own windows.
    ASSERT_TRUE(server().start_openbox(false));
    // start_openbox(false) returned as soon as Openbox owned the screen, without waiting for it to
    // take a window in, so this window appears in the gap.
    make_window("Early", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    ::Window x = None;
    EXPECT_TRUE(wait_for([&] {
        sync();
        x = x_window("Early");
        return x != None && server().viewable(x);
    }));
    // Being viewable could also mean that the window was mapped past the manager; WM_STATE shows
    // that the manager took it in.
    EXPECT_FALSE(server().property_values(x, "WM_STATE").empty());
}

TEST_F(X11WindowLookTest, ExposedPartsAreRepaintedFromTheBackingStore)
{
    make_window("Covered", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    sync();
    std::vector<unsigned long> before = server().pixels(100, 100, 300, 200);

    // Another client's window lies over ours for a moment and leaves black
    // behind: our windows have no background for the server to paint.
    Display* probe = server().probe();
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    attributes.background_pixel = 0;
    ::Window cover = XCreateWindow(probe, server().root(), 150, 150, 120, 80, 0, CopyFromParent,
                                   InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                   &attributes);
    XMapRaised(probe, cover);
    server().sync();
    // (200, 200) lies in the cover, which spans (150, 150)-(270, 230). Black there proves that the
    // window really was hidden for a moment.
    ASSERT_EQ(server().pixel(200, 200), 0u);
    XDestroyWindow(probe, cover);
    // The server must have removed the cover, and so have exposed the part below, before the
    // application is synced and the pixels are read.
    server().sync();
    sync();

    EXPECT_EQ(mismatches(before, server().pixels(100, 100, 300, 200)), 0u);
}

} // namespace
