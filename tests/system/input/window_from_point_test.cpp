#include "input_fixture.h"

namespace {

class WindowFromPointTest : public InputTest {};

// A window that answers HTTRANSPARENT lets the point through to the window
// underneath, for WindowFromPoint and for the mouse alike.
TEST_F(WindowFromPointTest, TransparentWindowOnTopPassesThePointOn)
{
    HWND below = make_window(WS_POPUP | WS_VISIBLE, 50, 50, 200, 200);
    HWND above = make_window(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    EXPECT_EQ(WindowFromPoint(POINT { 150, 150 }), above);

    handle([&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (hwnd == above && message == WM_NCHITTEST) {
            result = HTTRANSPARENT;
            return true;
        }
        return false;
    });
    EXPECT_EQ(WindowFromPoint(POINT { 150, 150 }), below);
    // Where nothing lies underneath, the point is on the desktop.
    EXPECT_EQ(WindowFromPoint(POINT { 280, 280 }), GetDesktopWindow());

    QuorTestClick(150, 150, QUOR_TEST_LEFT);
    run();
    EXPECT_EQ(seen(WM_LBUTTONDOWN, WM_LBUTTONDOWN, below).size(), 1u);
    EXPECT_TRUE(seen(WM_LBUTTONDOWN, WM_LBUTTONDOWN, above).empty());
}

TEST_F(WindowFromPointTest, ChildrenResolveAsDocumented)
{
    HWND parent = make_window(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND shown = make_window(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, false, 0, parent);
    HWND grandchild = make_window(WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, false, 0, shown);
    HWND disabled = make_window(WS_CHILD | WS_VISIBLE | WS_DISABLED, 100, 10, 50, 50, false, 0, parent);
    HWND hidden = make_window(WS_CHILD, 200, 10, 50, 50, false, 0, parent);
    // A child lying beyond its parent's client area is not under the point.
    HWND outside = make_window(WS_CHILD | WS_VISIBLE, 280, 280, 50, 50, false, 0, parent);

    struct Case {
        int x, y;
        HWND window;
    } cases[] = {
        { 50, 50, shown }, { 18, 18, grandchild }, { 120, 20, parent }, { 220, 20, parent },
        { 250, 250, parent }, { 310, 310, GetDesktopWindow() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(WindowFromPoint(POINT { c.x, c.y }), c.window);
    }
    // ChildWindowFromPoint takes hidden and disabled children as they are.
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT { 220, 20 }), hidden);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT { 120, 20 }), disabled);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT { 18, 18 }), shown);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT { 250, 150 }), parent);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT { 400, 400 }), nullptr);
    (void)outside;
}

} // namespace
