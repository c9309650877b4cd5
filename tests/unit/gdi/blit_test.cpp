/*
 * Pixel-level checks of the GDI fill, blit, stretch and single-pixel calls, run on small in-memory
 * bitmaps. A test paints through a device context, then reads back pixels, counts or the bounds of
 * the ink and compares them with values worked out independently. The tests share two colour
 * constants and no state, so each builds its own canvases. A brush or bitmap that a test creates
 * and selects is swapped out again before it is deleted.
 */
#include "memory_dc.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(FillRect, FillsExactlyTheRectangleWithRightAndBottomExcluded)
{
    MemoryDc canvas(10, 10);
    HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
    RECT area{2, 3, 5, 7};
    EXPECT_NE(FillRect(canvas.dc(), &area, brush), 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Half-open bounds mirror the RECT: columns 2 to 4 and rows 3 to 6 take the brush, so
            // 3 * 4 = 12 pixels change while column 5 and row 7 stay white.
            bool inside = x >= 2 && x < 5 && y >= 3 && y < 7;
            ASSERT_EQ(canvas.pixel(x, y), inside ? RGB(12, 34, 56) : kWhite) << x << "," << y;
        }
    }
    DeleteObject(brush);
}

TEST(FillRect, TakesSystemColourIndexesAsBrushes)
{
    MemoryDc canvas(4, 4);
    RECT area{0, 0, 4, 4};
    // FillRect accepts a system colour index plus one in place of a brush handle; the one added
    // keeps index 0 apart from a null handle. No object is created, so none is deleted.
    FillRect(canvas.dc(), &area, HBRUSH(COLOR_BTNSHADOW + 1));
    EXPECT_EQ(canvas.pixel(3, 3), GetSysColor(COLOR_BTNSHADOW));
}

TEST(FillRect, HonoursViewportOriginAndClip)
{
    MemoryDc canvas(10, 10);
    // The saved state has neither the moved origin nor the clip, so after the restore the ink is
    // measured in plain device coordinates.
    int saved = SaveDC(canvas.dc());
    SetViewportOrgEx(canvas.dc(), 3, 2, nullptr);
    EXPECT_EQ(IntersectClipRect(canvas.dc(), 0, 0, 2, 2), SIMPLEREGION);
    // The rectangle overshoots the clip on all four sides, so the ink's edges come from the clip
    // alone.
    RECT area{-5, -5, 20, 20};
    FillRect(canvas.dc(), &area, HBRUSH(GetStockObject(BLACK_BRUSH)));
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
    // The clip box is reported in logical coordinates: device columns 3 to 5 less the origin 3
    // give 0 to 2.
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 2);
    // Outside the clip GetPixel sees nothing; the saved state has no clip.
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 5), CLR_INVALID);
    RestoreDC(canvas.dc(), saved);
    // The clip was set in logical coordinates: device (3,2)-(5,4).
    RECT ink = canvas.ink(kWhite);
    EXPECT_EQ(ink.left, 3);
    EXPECT_EQ(ink.top, 2);
    EXPECT_EQ(ink.right, 5);
    EXPECT_EQ(ink.bottom, 4);
}

// The raster operations of BitBlt and PatBlt on one pixel: pattern
// (brush), source and destination chosen so that every bit combination
// shows.
struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF expected;
};

TEST(BitBlt, RasterOperationsCombinePatternSourceAndDestination)
{
    // The red bytes 0xF0, 0xCC and 0xAA hold the eight combinations of pattern, source and
    // destination bits once each, so the red result equals the operation's index: SRCAND gives
    // 0xCC & 0xAA = 0x88.
    const COLORREF pattern = RGB(0xF0, 0x0F, 0x33);
    const COLORREF source = RGB(0xCC, 0xAA, 0x55);
    const COLORREF dest = RGB(0xAA, 0xCC, 0x0F);
    // The mask keeps the low byte of an inverted constant: ~0xCC is 0xFFFFFF33 as unsigned, and
    // just 0x33 belongs in the channel.
    auto rgb = [](unsigned r, unsigned g, unsigned b) { return RGB(r & 0xFF, g & 0xFF, b & 0xFF); };
    const RopCase cases[] = {
        {"SRCCOPY", SRCCOPY, source},
        {"SRCAND", SRCAND, rgb(0xCC & 0xAA, 0xAA & 0xCC, 0x55 & 0x0F)},
        {"SRCPAINT", SRCPAINT, rgb(0xCC | 0xAA, 0xAA | 0xCC, 0x55 | 0x0F)},
        {"SRCINVERT", SRCINVERT, rgb(0xCC ^ 0xAA, 0xAA ^ 0xCC, 0x55 ^ 0x0F)},
        {"SRCERASE", SRCERASE, rgb(0xCC & ~0xAA, 0xAA & ~0xCC, 0x55 & ~0x0F)},
        {"NOTSRCCOPY", NOTSRCCOPY, rgb(~0xCC, ~0xAA, ~0x55)},
        {"MERGECOPY", MERGECOPY, rgb(0xF0 & 0xCC, 0x0F & 0xAA, 0x33 & 0x55)},
        {"PATCOPY", PATCOPY, pattern},
        {"PATINVERT", PATINVERT, rgb(0xF0 ^ 0xAA, 0x0F ^ 0xCC, 0x33 ^ 0x0F)},
        {"DSTINVERT", DSTINVERT, rgb(~0xAA, ~0xCC, ~0x0F)},
        {"BLACKNESS", BLACKNESS, kBlack},
        {"WHITENESS", WHITENESS, kWhite},
        // Index 0xB8, the destination where the source is set and the
        // pattern elsewhere: no operation with a name of its own.
        {"0xB8", 0x00B8074A, rgb((0xCC & 0xAA) | (~0xCC & 0xF0), (0xAA & 0xCC) | (~0xAA & 0x0F),
                                      (0x55 & 0x0F) | (~0x55 & 0x33))},
    };
    MemoryDc from(1, 1, source);
    for (const RopCase& c : cases) {
        // A fresh destination for each case, since the previous operation overwrote the pixel that
        // the expected value is computed from.
        MemoryDc to(1, 1, dest);
        HBRUSH brush = CreateSolidBrush(pattern);
        // BitBlt takes its pattern from the brush selected in the destination DC, not the source
        // DC.
        HGDIOBJ old = SelectObject(to.dc(), brush);
        EXPECT_TRUE(BitBlt(to.dc(), 0, 0, 1, 1, from.dc(), 0, 0, c.rop)) << c.name;
        EXPECT_EQ(to.pixel(0, 0), c.expected) << c.name;
        SelectObject(to.dc(), old);
        DeleteObject(brush);
    }
}

TEST(BitBlt, CopiesExactPixelsBetweenOffsets)
{
    MemoryDc from(8, 8);
    // Each source pixel encodes its own position, at most 7 * 30 = 210 per channel, so a copy that
    // is off by one in either direction shows.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            SetPixel(from.dc(), x, y, RGB(x * 30, y * 30, 7));
    }
    MemoryDc to(8, 8, kBlack);
    ASSERT_TRUE(BitBlt(to.dc(), 1, 2, 4, 3, from.dc(), 3, 4, SRCCOPY));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 1 && x < 5 && y >= 2 && y < 5;
            // Source origin (3, 4) less destination origin (1, 2) is (2, 2): target pixel (1, 2)
            // must hold source pixel (3, 4), RGB(90, 120, 7).
            COLORREF want = inside ? RGB((x + 2) * 30, (y + 2) * 30, 7) : kBlack;
            ASSERT_EQ(to.pixel(x, y), want) << x << "," << y;
        }
    }
}

TEST(BitBlt, OverlappingCopyWithinOneBitmapReadsTheOldPixels)
{
    MemoryDc canvas(6, 1);
    for (int x = 0; x < 6; ++x)
        SetPixel(canvas.dc(), x, 0, RGB(x, 0, 0));
    // Shifts the row right by one within itself. Copying in place from left to right would reread
    // pixels just written and smear pixel 0 along the row; the right result is 0 0 1 2 3 4.
    ASSERT_TRUE(BitBlt(canvas.dc(), 1, 0, 5, 1, canvas.dc(), 0, 0, SRCCOPY));
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(canvas.pixel(x, 0), RGB(x - 1, 0, 0)) << x;
}

TEST(BitBlt, SourceOutsideItsBitmapLeavesTheDestination)
{
    MemoryDc from(2, 2, RGB(1, 2, 3));
    MemoryDc to(4, 1, kWhite);
    // Four columns are asked of a source that has two, so columns 2 and 3 have no source pixel and
    // must keep their white.
    BitBlt(to.dc(), 0, 0, 4, 1, from.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(to.pixel(1, 0), RGB(1, 2, 3));
    EXPECT_EQ(to.pixel(2, 0), kWhite);
}

TEST(BitBlt, MonochromeSourceTakesTheDestinationsTextAndBackgroundColours)
{
    // One row of 1 0 1 0: white, black, white, black.
    const BYTE bits[2] = {0xA0, 0x00};
    // Monochrome rows are padded to 16 bits, hence two bytes for four pixels, with the leftmost
    // pixel in the highest bit.
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, bits);
    HDC mono = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mono, mask);
    MemoryDc to(4, 1);
    SetTextColor(to.dc(), RGB(200, 0, 0));
    SetBkColor(to.dc(), RGB(0, 0, 200));
    // Set bits take the destination's background colour and clear bits its text colour, so both
    // colours must be set before the blit.
    BitBlt(to.dc(), 0, 0, 4, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(to.pixel(0, 0), RGB(0, 0, 200));
    EXPECT_EQ(to.pixel(1, 0), RGB(200, 0, 0));
    EXPECT_EQ(to.pixel(2, 0), RGB(0, 0, 200));
    SelectObject(mono, old);
    DeleteDC(mono);
    DeleteObject(mask);
}

TEST(BitBlt, ColourSourceOnMonochromeMakesTheSourceBackgroundWhite)
{
    MemoryDc from(2, 1, RGB(10, 20, 30));
    SetPixel(from.dc(), 1, 0, RGB(99, 99, 99));
    // The source DC's background colour decides which pixels turn white: pixel 0 equals it, pixel
    // 1 differs and turns black.
    SetBkColor(from.dc(), RGB(10, 20, 30));
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(mono, 2, 1);  // monochrome, like the DC
    HGDIOBJ old = SelectObject(mono, bitmap);
    BitBlt(mono, 0, 0, 2, 1, from.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mono, 1, 0), kBlack);
    SelectObject(mono, old);
    DeleteDC(mono);
    DeleteObject(bitmap);
}

TEST(StretchBlt, DoublesWithNearestPixels)
{
    MemoryDc from(2, 1, RGB(1, 1, 1));
    SetPixel(from.dc(), 1, 0, RGB(2, 2, 2));
    MemoryDc to(4, 2);
    ASSERT_TRUE(StretchBlt(to.dc(), 0, 0, 4, 2, from.dc(), 0, 0, 2, 1, SRCCOPY));
    const COLORREF row[] = {RGB(1, 1, 1), RGB(1, 1, 1), RGB(2, 2, 2), RGB(2, 2, 2)};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(to.pixel(x, y), row[x]) << x << "," << y;
    }
    // A negative width reaches back from the corner and mirrors.
    ASSERT_TRUE(StretchBlt(to.dc(), 4, 0, -4, 1, from.dc(), 0, 0, 2, 1, SRCCOPY));
    // Width -4 from x = 4 covers columns 3 down to 0, with source column 0 at the right, so the
    // row reads 2 2 1 1.
    EXPECT_EQ(to.pixel(0, 0), RGB(2, 2, 2));
    EXPECT_EQ(to.pixel(3, 0), RGB(1, 1, 1));
}

TEST(PatBlt, UsesTheSelectedBrushAndRefusesSourceOperations)
{
    MemoryDc canvas(4, 4);
    SelectObject(canvas.dc(), GetStockObject(GRAY_BRUSH));
    ASSERT_TRUE(PatBlt(canvas.dc(), 1, 1, 2, 2, PATCOPY));
    EXPECT_EQ(canvas.count(RGB(128, 128, 128), RECT{0, 0, 4, 4}), 4);
    ASSERT_TRUE(PatBlt(canvas.dc(), 0, 0, 4, 4, DSTINVERT));
    EXPECT_EQ(canvas.pixel(0, 0), kBlack);
    // Inverting the gray gives 255 - 128 = 127, while the white around it turns black.
    EXPECT_EQ(canvas.pixel(1, 1), RGB(127, 127, 127));
    // A negative size reaches back from the corner.
    ASSERT_TRUE(PatBlt(canvas.dc(), 4, 4, -1, -1, WHITENESS));
    EXPECT_EQ(canvas.pixel(3, 3), kWhite);
    // PatBlt has no source DC, so an operation that needs source pixels has to fail.
    EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 1, 1, SRCCOPY));
}

TEST(PixelCalls, OutsideTheClipGiveInvalidColour)
{
    MemoryDc canvas(4, 4);
    EXPECT_EQ(SetPixel(canvas.dc(), 1, 1, RGB(5, 6, 7)), RGB(5, 6, 7));
    EXPECT_EQ(canvas.pixel(1, 1), RGB(5, 6, 7));
    EXPECT_EQ(GetPixel(canvas.dc(), 4, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.dc(), -1, 0, kBlack), CLR_INVALID);
    ExcludeClipRect(canvas.dc(), 0, 0, 2, 2);
    // This pixel still holds the colour written above, but it now lies in the excluded corner and
    // cannot be read.
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), kWhite);
}

} // namespace
