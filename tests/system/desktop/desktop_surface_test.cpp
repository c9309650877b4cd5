// The desktop surface itself: where it lies and stays, what clicks do to the
// active window, telling clicks from drags, and how the program ends.
#include "desktop_fixture.h"

#include "floaters/floaters.h"
#include "shell/desktop_surface.h"
#include "shell/font_metrics.h"
#include "shell/show_error.h"

#include <chrono>
#include <thread>

namespace {

bool covers_screen(HWND window)
{
    RECT rect {};
    GetWindowRect(window, &rect);
    return rect.left == 0 && rect.top == 0 && rect.right == DesktopTest::kScreenWidth
        && rect.bottom == DesktopTest::kScreenHeight;
}

// Having no next sibling means being last in the z-order of the top-level windows.
bool at_bottom(HWND window)
{
    return GetWindow(window, GW_HWNDNEXT) == nullptr;
}

// Another program's plain window.
HWND make_popup(int x, int y, bool caption = false)
{
    // The initialiser of a static local runs once, so the class is registered by the first call
    // and later popups reuse it.
    static ATOM registered = [] {
        WNDCLASSA wc {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "OtherWindow";
        return RegisterClassA(&wc);
    }();
    EXPECT_NE(registered, 0);
    DWORD style = WS_POPUP | WS_VISIBLE | (caption ? WS_CAPTION : 0);
    return CreateWindowExA(0, "OtherWindow", "Other", style, x, y, 120, 90, nullptr, nullptr, nullptr, nullptr);
}

bool quit_waiting(int* code = nullptr)
{
    MSG msg {};
    // The filter covers WM_QUIT alone, so other messages stay queued. The quit is removed, so a
    // second call reports only a new one. Without a quit, code is left untouched, which is why
    // callers start it at a value they do not expect.
    if (!PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return false;
    if (code)
        *code = int(msg.wParam);
    return true;
}

TEST_F(DesktopTest, TheSurfaceCoversTheScreenAtTheBottomAndStaysThere)
{
    start();
    char name[32] {};
    GetClassNameA(DesktopSurface, name, sizeof name);
    EXPECT_STREQ(name, "QuorMainWClass");
    EXPECT_TRUE(IsWindowVisible(DesktopSurface));
    // Visibility and sibling clipping are masked out, and what is left must be exactly WS_POPUP:
    // no caption, border or child style.
    EXPECT_EQ(DWORD(GetWindowLongA(DesktopSurface, GWL_STYLE)) & ~DWORD(WS_VISIBLE | WS_CLIPSIBLINGS),
              DWORD(WS_POPUP));
    EXPECT_TRUE(GetWindowLongA(DesktopSurface, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    EXPECT_TRUE(covers_screen(DesktopSurface));
    EXPECT_TRUE(at_bottom(DesktopSurface));

    // Asked to move, size and rise, it stays where it is.
    HWND other = make_popup(50, 50);
    // With no flags set, this asks for a new position, size and z-order all at once, and each of
    // them must be refused.
    SetWindowPos(DesktopSurface, HWND_TOP, 30, 40, 100, 100, 0);
    EXPECT_TRUE(covers_screen(DesktopSurface));
    EXPECT_TRUE(at_bottom(DesktopSurface));
    BringWindowToTop(DesktopSurface);
    EXPECT_TRUE(at_bottom(DesktopSurface));

    // Another window put below it is pushed back up by the timer.
    SetWindowPos(other, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(at_bottom(DesktopSurface));
    auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // run() returns as soon as nothing is pending and does not wait for a timer to fall due, so
    // the loop sleeps between tries. The bound of three seconds turns a timer that never acts into
    // a failure and not a hang.
    while (!at_bottom(DesktopSurface) && std::chrono::steady_clock::now() < bound) {
        run();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(at_bottom(DesktopSurface));
    EXPECT_TRUE(covers_screen(DesktopSurface));
}

TEST_F(DesktopTest, ClicksOnTheSurfaceNeverTakeTheActiveWindowsFocus)
{
    for (const char* setting : { "0", "1" }) {
        SCOPED_TRACE(std::string("LeftClickActivate=") + setting);
        write_settings(std::string("[QuorMenu]\r\nLeftClickActivate=") + setting + "\r\n");
        // The second pass keeps the surface started by the first.
        if (!DesktopSurface)
            start();
        HWND active = make_popup(400, 300, true);
        SetActiveWindow(active);
        run();
        ASSERT_EQ(GetActiveWindow(), active);
        char before[4096] {};
        QuorTestDumpWindows(before, sizeof before);

        QuorTestClick(100, 100, QUOR_TEST_LEFT);
        QuorTestClick(120, 100, QUOR_TEST_RIGHT);
        // Two left clicks on the same spot in quick succession, as in a double click.
        QuorTestClick(140, 100, QUOR_TEST_LEFT);
        QuorTestClick(140, 100, QUOR_TEST_LEFT);
        run();
        EXPECT_EQ(GetActiveWindow(), active);
        EXPECT_EQ(GetFocus(), active);
        EXPECT_TRUE(at_bottom(DesktopSurface));
        // Nothing opened, nothing moved.
        char after[4096] {};
        QuorTestDumpWindows(after, sizeof after);
        EXPECT_STREQ(before, after);
        EXPECT_TRUE(boxes().empty());
        // Each pass makes its own active window, so the old one must be gone before the next
        // window dump.
        DestroyWindow(active);
    }
}

TEST_F(DesktopTest, DetectDragNeedsAMoveOfTwoPixels)
{
    start();
    HWND window = make_popup(200, 150);
    // Each axis is judged by itself: 1,1 moves on both but reaches two pixels on neither, so it
    // remains a click. The sign does not matter, as -2 counts like 2.
    struct Case {
        int dx, dy;
        bool drag;
    } cases[] = {
        { 1, 1, false }, { -1, 1, false }, { 0, -1, false }, { 2, 0, true }, { 0, -2, true }, { -2, 2, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        // The popup lies at 200,150 without a caption, so 230,180 on the screen is the client
        // point 30,30 passed to DetectDrag.
        QuorTestMouseMove(230, 180);
        QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
        // Handles the button press now, so that DetectDrag finds only what follows it.
        run();
        QuorTestMouseMove(230 + c.dx, 180 + c.dy);
        // For a click the release is queued beforehand, since a move that is too short does not
        // end the wait. A drag is decided by the move alone, with the button still down.
        if (!c.drag)
            QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
        EXPECT_EQ(DetectDrag(window, 30, 30), c.drag);
        // After a drag the window keeps the capture and the caller has to release it; after a
        // click nobody holds it.
        EXPECT_EQ(GetCapture(), c.drag ? window : nullptr);
        if (c.drag) {
            QuorTestMouseButton(QUOR_TEST_LEFT, FALSE);
            run();
            ReleaseCapture();
        }
    }
}

TEST_F(DesktopTest, DetectDragLeavesTheQuitForTheMainLoop)
{
    start();
    HWND window = make_popup(200, 150);
    QuorTestMouseMove(230, 180);
    QuorTestMouseButton(QUOR_TEST_LEFT, TRUE);
    run();
    // The code 7 differs from the usual 0, so the check below shows that this very quit is back in
    // the queue with its code intact.
    PostQuitMessage(7);
    EXPECT_FALSE(DetectDrag(window, 30, 30));
    EXPECT_EQ(GetCapture(), nullptr);
    int code = 0;
    EXPECT_TRUE(quit_waiting(&code));
    EXPECT_EQ(code, 7);
}

TEST_F(DesktopTest, TearDownRunsOnceWhenTheSessionEndsAndTheSurfaceGoes)
{
    start();
    ASSERT_NE(CaptionFont, nullptr);
    LOGFONTA font {};
    // GetObjectA returns 0 for a deleted font, so it serves here to tell whether the teardown has
    // run.
    ASSERT_NE(GetObjectA(CaptionFont, sizeof font, &font), 0);

    // A session that does not end changes nothing.
    SendMessageA(DesktopSurface, WM_ENDSESSION, FALSE, 0);
    EXPECT_FALSE(quit_waiting());
    EXPECT_NE(GetObjectA(CaptionFont, sizeof font, &font), 0);

    SendMessageA(DesktopSurface, WM_ENDSESSION, TRUE, 0);
    int code = -1;
    EXPECT_TRUE(quit_waiting(&code));
    EXPECT_EQ(code, 0);
    // KillTimer fails because the teardown has already stopped the timer.
    EXPECT_FALSE(KillTimer(DesktopSurface, DesktopTimer));
    EXPECT_EQ(GetObjectA(CaptionFont, sizeof font, &font), 0);

    // The surface going afterwards tears nothing down a second time.
    EXPECT_TRUE(DestroyWindow(DesktopSurface));
    EXPECT_FALSE(quit_waiting());
}

TEST_F(DesktopTest, TheCloseRequestEndsTheProgramAndADisplayChangeDoesNot)
{
    write_floater_file(2);
    start();
    ASSERT_EQ(FloaterCount, 2);
    // The handle is saved now so that it can be checked after the surface and its floaters are
    // gone.
    HWND floater = Floaters[0].IconWindow;
    SendMessageA(DesktopSurface, WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
    run();
    EXPECT_TRUE(IsWindow(DesktopSurface));
    EXPECT_FALSE(quit_waiting());

    PostMessageA(DesktopSurface, WM_CLOSEREQUEST, 0, 0);
    run();
    EXPECT_FALSE(IsWindow(DesktopSurface));
    // The floaters are owned by the surface and go with it.
    EXPECT_FALSE(IsWindow(floater));
    int code = -1;
    EXPECT_TRUE(quit_waiting(&code));
    EXPECT_EQ(code, 0);
}

// A timer without a window is known only by the id passed in here. Killing it first makes the
// request go out once.
void CALLBACK request_close(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    PostMessageA(DesktopSurface, WM_CLOSEREQUEST, 0, 0);
}

TEST_F(DesktopTest, TheProgramRunsUntilClosedAndASecondStartLeavesAtOnce)
{
    // Set before QuorvelMain, which does not return until the program ends. Its message loop
    // dispatches the timer, which then asks for the close.
    SetTimer(nullptr, 0, 50, request_close);
    EXPECT_EQ(QuorvelMain(GetModuleHandleA(nullptr)), 0);
    EXPECT_FALSE(IsWindow(DesktopSurface));

    // Stands in for a running copy, with the class name and title of the real surface.
    HWND first = CreateWindowExA(0, "QuorMainWClass", "Quorvel", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(first, nullptr);
    HWND surface_before = DesktopSurface;
    // No timer is pending this time, so a second start that entered its message loop would never
    // return.
    EXPECT_EQ(QuorvelMain(GetModuleHandleA(nullptr)), 0);
    // No second surface, and the first untouched.
    EXPECT_EQ(DesktopSurface, surface_before);
    EXPECT_TRUE(IsWindow(first));
    EXPECT_TRUE(boxes().empty());
}

} // namespace
