// The program's images: the button face pixel by pixel, the icons and the
// drag cursor as they load, and all four drawn on the screen. The picture
// is saved as resources.png into $QUORVEL_SCREENSHOT_DIR when that is set.
#include "resources/resources.h"
#include "shell/font_metrics.h"

#include <windows.h>
#include <win/testing.h>

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDark = RGB(128, 128, 128);
constexpr COLORREF kLight = RGB(192, 192, 192);
constexpr COLORREF kDesktop = RGB(0, 128, 128);

class Images : public ::testing::Test {
protected:
    void SetUp() override
    {
        QuorTestUseHeadless(kScreenWidth, kScreenHeight);
        ASSERT_TRUE(RegisterQuorvelResources(GetModuleHandleA(nullptr)));
        LoadFontAndMetrics();
    }

    static constexpr int kScreenWidth = 656;
    static constexpr int kScreenHeight = 224;

private:
    TempWindowsDir m_windows;
};

struct IconInfo {
    BOOL isIcon = FALSE;
    POINT hotSpot {};
    SIZE size {};
    HBITMAP color = nullptr;
    HBITMAP mask = nullptr;
};

IconInfo info_of(HICON icon)
{
    IconInfo result;
    ICONINFO info {};
    if (!GetIconInfo(icon, &info))
        return result;
    BITMAP bitmap {};
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    result = {info.fIcon, {LONG(info.xHotspot), LONG(info.yHotspot)}, {bitmap.bmWidth, bitmap.bmHeight},
              info.hbmColor, info.hbmMask};
    return result;
}

// The colour of one pixel of a bitmap.
COLORREF pixel_of(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return color;
}

TEST_F(Images, ButtonFaceIsARaisedSquare)
{
    HBITMAP face = LoadBitmapA(GetModuleHandleA(nullptr), "ButtonBmp");
    ASSERT_NE(face, nullptr);
    BITMAP bitmap {};
    ASSERT_TRUE(GetObjectA(face, sizeof bitmap, &bitmap));
    EXPECT_EQ(bitmap.bmWidth, 36);
    EXPECT_EQ(bitmap.bmHeight, 36);

    struct Point {
        int x, y;
        COLORREF color;
    };
    const Point points[] = {
        // The black frame: corners and the middle of each side.
        {0, 0, kBlack}, {35, 0, kBlack}, {0, 35, kBlack}, {35, 35, kBlack},
        {17, 0, kBlack}, {0, 17, kBlack}, {35, 17, kBlack}, {17, 35, kBlack},
        // White along the top and the left, to their far ends at 34.
        {1, 1, kWhite}, {17, 1, kWhite}, {33, 1, kWhite}, {34, 1, kWhite},
        {1, 17, kWhite}, {1, 33, kWhite}, {1, 34, kWhite},
        // Dark grey along the bottom and the right, from 2 to 34.
        {2, 34, kDark}, {17, 34, kDark}, {34, 34, kDark}, {34, 2, kDark}, {34, 17, kDark},
        // The light grey face from 2 to 33.
        {2, 2, kLight}, {33, 2, kLight}, {2, 33, kLight}, {33, 33, kLight}, {17, 17, kLight},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, face);
    for (const Point& p : points)
        EXPECT_EQ(GetPixel(dc, p.x, p.y), p.color) << p.x << ", " << p.y;

    // Nothing else anywhere: each colour covers exactly its lines.
    std::map<COLORREF, int> counts;
    for (int y = 0; y < 36; ++y) {
        for (int x = 0; x < 36; ++x)
            ++counts[GetPixel(dc, x, y)];
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts[kBlack], 4 * 35);
    EXPECT_EQ(counts[kWhite], 34 + 33);
    EXPECT_EQ(counts[kDark], 33 + 32);
    EXPECT_EQ(counts[kLight], 32 * 32);
    DeleteObject(face);
}

TEST_F(Images, IconsAndCursorLoadAtTheirSizes)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    struct Case {
        const char* name;
        bool cursor;
        POINT opaque;      // a pixel the image covers
        POINT transparent; // a pixel it leaves to the background
    };
    const Case cases[] = {
        {"QuorIcon", false, {16, 15}, {0, 0}},
        {"WhatIcon", false, {12, 16}, {0, 0}},
        {"FloaterDragCursor", true, {0, 0}, {16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HICON image = c.cursor ? LoadCursorA(instance, c.name) : LoadIconA(instance, c.name);
        ASSERT_NE(image, nullptr);
        IconInfo info = info_of(image);
        EXPECT_EQ(info.isIcon, c.cursor ? FALSE : TRUE);
        EXPECT_EQ(info.size.cx, 32);
        EXPECT_EQ(info.size.cy, 32);
        EXPECT_EQ(info.hotSpot.x, 16);
        EXPECT_EQ(info.hotSpot.y, 16);
        // The mask is black where the image is opaque, white where it is not.
        EXPECT_EQ(pixel_of(info.mask, c.opaque.x, c.opaque.y), kBlack);
        EXPECT_EQ(pixel_of(info.mask, c.transparent.x, c.transparent.y), kWhite);
        DeleteObject(info.color);
        DeleteObject(info.mask);
    }
    // The blank page is white inside its outline.
    IconInfo page = info_of(LoadIconA(instance, "WhatIcon"));
    EXPECT_EQ(pixel_of(page.color, 12, 16), kWhite);
    DeleteObject(page.color);
    DeleteObject(page.mask);
}

// Where the picture puts each image: its own size in the top row, four
// times as large below it.
constexpr int kCell = 160;
constexpr int kMargin = 16;
constexpr int kLargeTop = kMargin + 36 + 12;

POINT small_at(int index, int size)
{
    return {kMargin + index * kCell + (144 - size) / 2, kMargin + (36 - size) / 2};
}

POINT large_at(int index, int size)
{
    return {kMargin + index * kCell + (144 - 4 * size) / 2, kLargeTop + (144 - 4 * size) / 2};
}

LRESULT CALLBACK picture_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH desktop = CreateSolidBrush(kDesktop);
    FillRect(dc, &client, desktop);
    DeleteObject(desktop);

    HICON images[] = {LoadIconA(instance, "QuorIcon"), LoadIconA(instance, "WhatIcon"),
                      LoadCursorA(instance, "FloaterDragCursor")};
    for (int i = 0; i < 3; ++i) {
        POINT small = small_at(i, 32);
        DrawIconEx(dc, small.x, small.y, images[i], 0, 0, 0, nullptr, DI_NORMAL);
    }
    HBITMAP face = LoadBitmapA(instance, "ButtonBmp");
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, face);
    POINT small = small_at(3, 36);
    BitBlt(dc, small.x, small.y, 36, 36, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(face);

    // The large copies repeat each drawn pixel as a block of four by four,
    // so they show the pixels exactly as the small ones came out.
    for (int i = 0; i < 4; ++i) {
        int size = i == 3 ? 36 : 32;
        POINT from = small_at(i, size);
        POINT to = large_at(i, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                HBRUSH brush = CreateSolidBrush(GetPixel(dc, from.x + x, from.y + y));
                RECT block = {to.x + 4 * x, to.y + 4 * y, to.x + 4 * x + 4, to.y + 4 * y + 4};
                FillRect(dc, &block, brush);
                DeleteObject(brush);
            }
        }
    }
    EndPaint(window, &paint);
    return 0;
}

TEST_F(Images, DrawnOnTheScreen)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = picture_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ResourcePictureWClass";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, kScreenWidth,
                                  kScreenHeight, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QuorTestRunUntilIdle());

    struct Sample {
        const char* what;
        POINT at;
        COLORREF color;
    };
    auto in = [](POINT origin, int x, int y) { return POINT{origin.x + x, origin.y + y}; };
    const Sample samples[] = {
        {"desktop corner around the icon", in(small_at(0, 32), 0, 0), kDesktop},
        {"icon's screen frame", in(small_at(0, 32), 0, 1), kBlack},
        {"page", in(small_at(1, 32), 12, 16), kWhite},
        {"around the page", in(small_at(1, 32), 2, 16), kDesktop},
        {"cursor's dotted corner", in(small_at(2, 32), 0, 0), kBlack},
        {"cursor's next dot", in(small_at(2, 32), 1, 0), kWhite},
        {"inside the cursor", in(small_at(2, 32), 16, 16), kDesktop},
        {"large cursor's dot, four pixels wide", in(large_at(2, 32), 3, 0), kBlack},
        {"large cursor's next dot", in(large_at(2, 32), 4, 0), kWhite},
        {"button's top right end of white", in(small_at(3, 36), 34, 1), kWhite},
        {"button's shadow corner", in(small_at(3, 36), 34, 34), kDark},
        {"large button's face", in(large_at(3, 36), 72, 72), kLight},
        {"large button's white line", in(large_at(3, 36), 4 * 17 + 2, 4 + 2), kWhite},
        {"large button's frame", in(large_at(3, 36), 143, 143), kBlack},
    };
    for (const Sample& s : samples)
        EXPECT_EQ(QuorTestGetPixel(s.at.x, s.at.y), s.color) << s.what;

    const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR");
    if (dir && *dir) {
        EXPECT_TRUE(QuorTestSaveScreen((std::string(dir) + "/resources.png").c_str()));
    }
    DestroyWindow(window);
}

} // namespace
