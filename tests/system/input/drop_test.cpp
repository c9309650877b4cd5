/*
 * Drops files at screen points and checks which window gets WM_DROPFILES and what its handle
 * tells. DragAcceptFiles opts a window in, QuorTestDropFiles makes the drop, run() lets it be
 * handled, and dropped_on takes the HDROP from the logged message. The handle can be queried until
 * DragFinish ends it.
 */
#include "input_fixture.h"

#include <cstring>

namespace {

class DropTest : public InputTest {
protected:
    // Fails the test unless exactly one drop was logged, but returns null only when there was
    // none, so callers assert on the handle before using it. The caller also has to finish it.
    HDROP dropped_on(HWND window)
    {
        std::vector<Received> drops = seen(WM_DROPFILES, WM_DROPFILES, window);
        EXPECT_EQ(drops.size(), 1u);
        return drops.empty() ? nullptr : reinterpret_cast<HDROP>(drops.front().wParam);
    }
};

TEST_F(DropTest, FilesReachTheAcceptingWindowUnderThePoint)
{
    HWND window = make_window(WS_POPUP | WS_BORDER | WS_VISIBLE, 50, 60, 300, 200);
    // The client area starts at (51, 61) inside the border, so the child covers x 71 to 171 and y
    // 81 to 181 on screen, which includes the point (100, 110).
    HWND child = make_window(WS_CHILD | WS_VISIBLE, 20, 20, 100, 100, false, 0, window);
    HWND elsewhere = make_window(WS_POPUP | WS_VISIBLE, 400, 300, 100, 100);
    DragAcceptFiles(window, TRUE);
    const LPCSTR files[] = { "/tmp/first file.txt", "/usr/bin/program" };

    // On the child, which does not take files: its parent does.
    QuorTestDropFiles(100, 110, files, 2);
    // On a window that takes none: nothing.
    QuorTestDropFiles(450, 350, files, 2);
    run();
    EXPECT_TRUE(seen(WM_DROPFILES, WM_DROPFILES, child).empty());
    EXPECT_TRUE(seen(WM_DROPFILES, WM_DROPFILES, elsewhere).empty());
    HDROP drop = dropped_on(window);
    ASSERT_NE(drop, nullptr);

    POINT point {};
    EXPECT_TRUE(DragQueryPoint(drop, &point));
    // The point is in client coordinates of the accepting window, not of the child: window origin
    // and one pixel of border come off, giving (49, 49).
    EXPECT_EQ(point.x, 100 - 50 - 1);
    EXPECT_EQ(point.y, 110 - 60 - 1);

    // The index 0xFFFFFFFF asks for the number of files; a null buffer with a real index asks for
    // the length without the zero.
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFileA(drop, 0, nullptr, 0), std::strlen(files[0]));
    char name[MAX_PATH];
    EXPECT_EQ(DragQueryFileA(drop, 1, name, sizeof name), std::strlen(files[1]));
    EXPECT_STREQ(name, files[1]);
    // Cut to the buffer, with its zero.
    char short_buffer[6];
    EXPECT_EQ(DragQueryFileA(drop, 0, short_buffer, sizeof short_buffer), 5u);
    EXPECT_STREQ(short_buffer, "/tmp/");
    // Two files have the indices 0 and 1, so 2 is past the end.
    EXPECT_EQ(DragQueryFileA(drop, 2, name, sizeof name), 0u);

    DragFinish(drop);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_FALSE(DragQueryPoint(drop, &point));
    DragFinish(drop);
}

TEST_F(DropTest, DropOnTheFrameIsOutsideTheClientArea)
{
    HWND window = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    DragAcceptFiles(window, TRUE);
    const LPCSTR files[] = { "/tmp/a" };
    QuorTestDropFiles(200, 110, files, 1);
    run();
    HDROP drop = dropped_on(window);
    ASSERT_NE(drop, nullptr);
    POINT point {};
    // False means outside the client area, yet the point is filled in: (96, -13), the negative y
    // lying in the caption.
    EXPECT_FALSE(DragQueryPoint(drop, &point));
    EXPECT_EQ(point.x, 200 - 100 - 4);
    EXPECT_EQ(point.y, 110 - 100 - 23);
    DragFinish(drop);

    // Refusing files again stops the drops.
    DragAcceptFiles(window, FALSE);
    forget_seen();
    // This point is inside the client area, so only the refusal can keep the drop away.
    QuorTestDropFiles(200, 200, files, 1);
    run();
    EXPECT_TRUE(seen(WM_DROPFILES, WM_DROPFILES).empty());
}

} // namespace
