// Another client's window (xterm) as a handle: found under the pointer,
// named by its class, measured and moved by the frame the user sees, and a
// stale handle once it is gone; with and without a window manager.
#include "client_program.h"
#include "x11_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>


namespace {

constexpr const char* kClass = "QvForeignProbe";

class ForeignWindowsTest : public X11Test, public ::testing::WithParamInterface<Manager> {
protected:
    void SetUp() override { start(GetParam()); }

    void TearDown() override
    {
        stop_xterm();
        X11Test::TearDown();
    }

    bool start_xterm() { return m_xterm.start(std::string("xterm -class ") + kClass + " -geometry 40x10+100+120"); }
    void stop_xterm() { m_xterm.stop(); }

    // The root's child that holds the window, border included.
    RECT frame(::Window window)
    {
        Display* probe = server().probe();
        for (;;) {
            ::Window root = None, parent = None;
            ::Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(probe, window, &root, &parent, &children, &count))
                return {};
            if (children)
                XFree(children);
            if (parent == root)
                break;
            window = parent;
        }
        XWindowAttributes a {};
        if (!XGetWindowAttributes(probe, window, &a))
            return {};
        return { a.x, a.y, a.x + a.width + 2 * a.border_width, a.y + a.height + 2 * a.border_width };
    }

    // The frame once it has stopped changing for a moment.
    RECT settled_frame(::Window window)
    {
        RECT last = frame(window);
        for (int same = 0, round = 0; same < 5 && round < 100; ++round) {
            Sleep(20);
            RECT now = frame(window);
            same = EqualRect(&now, &last) ? same + 1 : 0;
            last = now;
        }
        return last;
    }

    ClientProgram m_xterm;
};

std::string text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + ","
        + std::to_string(r.bottom);
}

TEST_P(ForeignWindowsTest, FoundNamedMeasuredMovedAndStaleWhenGone)
{
    ASSERT_TRUE(start_xterm());
    ::Window xterm = None;
    ASSERT_TRUE(wait_for(
        [&] { return (xterm = server().window_of_class(kClass)) != None && server().viewable(xterm); },
        std::chrono::milliseconds(10000)));
    RECT seen = settled_frame(xterm);
    ASSERT_GT(seen.right - seen.left, 50);

    POINT inside { (seen.left + seen.right) / 2, (seen.top + seen.bottom) / 2 };
    HWND handle = WindowFromPoint(inside);
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle, GetDesktopWindow());
    EXPECT_TRUE(IsWindow(handle));
    char name[64] {};
    EXPECT_EQ(GetClassNameA(handle, name, sizeof name), int(strlen(kClass)));
    EXPECT_STREQ(name, kClass);
    RECT rect {};
    ASSERT_TRUE(GetWindowRect(handle, &rect));
    EXPECT_TRUE(EqualRect(&rect, &seen)) << text(rect) << " seen " << text(seen);
    // The same window keeps its handle.
    EXPECT_EQ(WindowFromPoint(POINT { seen.left + 5, seen.bottom - 5 }), handle);

    // Moved by its frame, keeping its size.
    ASSERT_TRUE(SetWindowPos(handle, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    RECT moved = seen;
    OffsetRect(&moved, 300 - seen.left, 200 - seen.top);
    EXPECT_TRUE(wait_for([&] {
        RECT now = frame(xterm);
        return EqualRect(&now, &moved);
    })) << text(frame(xterm));

    // Sized by whole character cells, which every window manager keeps.
    std::vector<long> hints = server().property_values(xterm, "WM_NORMAL_HINTS");
    ASSERT_GE(hints.size(), 11u);
    LONG cell_width = (hints[0] & PResizeInc) ? LONG(hints[9]) : 1;
    LONG cell_height = (hints[0] & PResizeInc) ? LONG(hints[10]) : 1;
    RECT sized { 250, 150, 250 + (moved.right - moved.left) + 3 * cell_width,
                 150 + (moved.bottom - moved.top) + 2 * cell_height };
    ASSERT_TRUE(MoveWindow(handle, sized.left, sized.top, sized.right - sized.left,
                           sized.bottom - sized.top, TRUE));
    EXPECT_TRUE(wait_for([&] {
        RECT now = frame(xterm);
        return EqualRect(&now, &sized);
    })) << text(frame(xterm)) << " wanted " << text(sized);
    ASSERT_TRUE(GetWindowRect(handle, &rect));
    EXPECT_TRUE(EqualRect(&rect, &sized)) << text(rect);

    // A window of ours on top of it is ours at the point, it stays the
    // other client's beside it.
    HWND cover = make_window("cover", WS_POPUP | WS_VISIBLE, sized.left + 10, sized.top + 10, 40, 40);
    sync();
    EXPECT_TRUE(wait_for([&] { return WindowFromPoint(POINT { sized.left + 20, sized.top + 20 }) == cover; }));
    EXPECT_EQ(WindowFromPoint(POINT { sized.right - 10, sized.bottom - 10 }), handle);

    // Gone: the handle names nothing, and nothing crashes.
    stop_xterm();
    EXPECT_TRUE(wait_for([&] { return !IsWindow(handle); }));
    SetLastError(0);
    EXPECT_FALSE(GetWindowRect(handle, &rect));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(MoveWindow(handle, 0, 0, 100, 100, TRUE));
    EXPECT_EQ(GetClassNameA(handle, name, sizeof name), 0);
    POINT where { (sized.left + sized.right) / 2, (sized.top + sized.bottom) / 2 + 30 };
    EXPECT_NE(WindowFromPoint(where), handle);
}

INSTANTIATE_TEST_SUITE_P(Managers, ForeignWindowsTest,
                         ::testing::Values(Manager::Without, Manager::Openbox), manager_name);

} // namespace
