/*
 * Checks what can be read from the virtual screen as a whole: single pixels, a saved PNG and a
 * text listing of the windows. The pixel test paints overlapping windows and changes their order
 * to see which one shows. The other two compare the file's header and the listing with values
 * worked out from the screen size and the windows made.
 */
#include "input_fixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class ScreenTest : public InputTest {};

TEST_F(ScreenTest, ComposesTheDesktopAndTheWindowsInTheirOrder)
{
    EXPECT_EQ(QuorTestGetPixel(10, 10), RGB(0, 128, 128));
    // Points just outside the screen on either side give CLR_INVALID, not a colour.
    EXPECT_EQ(QuorTestGetPixel(-1, 0), CLR_INVALID);
    EXPECT_EQ(QuorTestGetPixel(kScreenWidth, 0), CLR_INVALID);

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The first two windows share the square from 150 to 200 in both directions. The point 175,
    // 175 lies in it and tells which is on top; 120, 120 and 225, 225 each belong to one window.
    HWND white = make_window(WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
    HWND painted = make_window(WS_POPUP | WS_VISIBLE, 150, 150, 100, 100);
    HWND hidden = make_window(WS_POPUP, 300, 300, 50, 50);
    handle([&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (hwnd != painted || message != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT all { 0, 0, 100, 100 };
        FillRect(dc, &all, red);
        EndPaint(hwnd, &ps);
        result = 0;
        return true;
    });
    run();
    EXPECT_EQ(QuorTestGetPixel(120, 120), RGB(255, 255, 255));
    EXPECT_EQ(QuorTestGetPixel(175, 175), RGB(255, 0, 0));
    EXPECT_EQ(QuorTestGetPixel(320, 320), RGB(0, 128, 128));

    // Raising the white window must bring back the part that was covered, while the red one keeps
    // the area outside the overlap.
    SetWindowPos(white, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    run();
    EXPECT_EQ(QuorTestGetPixel(175, 175), RGB(255, 255, 255));
    EXPECT_EQ(QuorTestGetPixel(225, 225), RGB(255, 0, 0));
    (void)hidden;
    DeleteObject(red);
}

TEST_F(ScreenTest, SavesThePngOfTheScreen)
{
    TempDir dir;
    std::string path = dir.file("screen.png");
    ASSERT_TRUE(QuorTestSaveScreen(path.c_str()));
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A PNG begins with an 8 byte signature, then the header chunk's length and type, 4 bytes
    // each. The width follows at 16 and the height at 20, so 24 bytes are needed for the reads
    // below.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto big_endian = [&](size_t at) {
        // The casts to uint8_t keep bytes above 127 from being sign-extended into the upper bits.
        return (unsigned(uint8_t(bytes[at])) << 24) | (unsigned(uint8_t(bytes[at + 1])) << 16)
            | (unsigned(uint8_t(bytes[at + 2])) << 8) | unsigned(uint8_t(bytes[at + 3]));
    };
    EXPECT_EQ(big_endian(16), unsigned(kScreenWidth));
    EXPECT_EQ(big_endian(20), unsigned(kScreenHeight));
    EXPECT_FALSE(QuorTestSaveScreen(dir.file("no/such/dir/screen.png").c_str()));
}

TEST_F(ScreenTest, DumpsTheWindowTree)
{
    HWND top = make_window(WS_POPUP | WS_VISIBLE, 10, 20, 200, 100);
    SetWindowTextA(top, "Top window");
    // The parent has no frame, so the child's 5, 6 becomes 15, 26 on the screen. It has no
    // WS_VISIBLE and is listed as hidden.
    HWND child = make_window(WS_CHILD, 5, 6, 30, 40, true, 0, top);
    SetWindowTextA(child, "Inner");

    char dump[1024];
    int length = QuorTestDumpWindows(dump, sizeof dump);
    ASSERT_GT(length, 0);
    EXPECT_EQ(length, int(std::string(dump).size()));
    char expected[256];
    std::snprintf(expected, sizeof expected,
                  "0x%04lx \"InputTestWClass\" \"Top window\" (10,20)-(210,120) visible\n"
                  "  0x%04lx \"InputTestDblClkWClass\" \"Inner\" (15,26)-(45,66) hidden\n",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(top)),
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(child)));
    EXPECT_EQ(std::string(dump), expected);

    char small[8];
    // A short buffer gets 7 characters and the terminator, while the return value is still the
    // full length, so a caller can tell that the text was cut.
    EXPECT_EQ(QuorTestDumpWindows(small, sizeof small), length);
    EXPECT_EQ(std::string(small), std::string(expected).substr(0, 7));
}

} // namespace
