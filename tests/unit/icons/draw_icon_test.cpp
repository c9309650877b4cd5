/*
 * Draws icons onto a bitmap and checks single pixels, then takes icons apart into bitmaps and
 * builds new ones. Most tests start from framed_icon(), which registers an XPM resource on its
 * first call and loads it by name, and draw on a Canvas whose fill shows where nothing was
 * painted. Ownership differs by source: the loaded icon is shared and stays alive, copied and
 * built icons are destroyed by the test that made them, and the bitmaps from GetIconInfo are
 * deleted by the caller.
 */
#include "icon_fixtures.h"

#include <gtest/gtest.h>

namespace {

// Differs from the colours the test icons contain, so a pixel that still has it was not painted.
constexpr COLORREF kBackground = RGB(0, 128, 128);

// A memory DC over a 48 by 48 bitmap filled with the background.
class Canvas {
public:
    Canvas()
        : m_dc(CreateCompatibleDC(nullptr))
        , m_bitmap(CreateBitmap(48, 48, 1, 32, nullptr))
    {
        // Must come before fill(), which paints through the DC and so needs the bitmap in place.
        m_old = SelectObject(m_dc, m_bitmap);
        fill(kBackground);
    }
    ~Canvas()
    {
        // The bitmap has to leave the DC first, since a selected object refuses deletion.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }

    HDC dc() const { return m_dc; }
    // Takes logical coordinates, so a viewport origin set on the DC shifts what is read.
    COLORREF at(int x, int y) const { return GetPixel(m_dc, x, y); }

    void fill(COLORREF colour)
    {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all = {0, 0, 48, 48};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// A 32 by 32 icon: a transparent border two pixels wide around a red square
// with a white pixel at (10, 10).
HICON framed_icon()
{
    // Static because `lines` points into these strings and the registered entry points into
    // `lines`; both must outlive this call. A filled `rows` also marks the resource as registered.
    static std::vector<std::string> rows;
    // The XPM header: 32 by 32 pixels, 3 colours, one character per pixel, followed by one line
    // for each colour.
    static std::vector<const char*> lines = {"32 32 3 1", "  c None", "r c red", "w c white"};
    if (rows.empty()) {
        for (int y = 0; y < 32; ++y) {
            std::string row;
            // The border test comes first, so blanks win at x or y below 2 or above 29. That
            // leaves a square from 2 to 29 with one white pixel in it.
            for (int x = 0; x < 32; ++x)
                row += x < 2 || y < 2 || x > 29 || y > 29 ? ' ' : x == 10 && y == 10 ? 'w' : 'r';
            rows.push_back(row);
        }
        // Pointers are taken only after the last row is stored, because a growing vector may move
        // its strings.
        for (const std::string& row : rows)
            lines.push_back(row.c_str());
        QUOR_RESOURCE entry = {RT_ICON_XPM, "Framed", lines.data()};
        EXPECT_TRUE(QuorRegisterResources(GetModuleHandleA(nullptr), &entry, 1));
    }
    return LoadIconA(GetModuleHandleA(nullptr), "Framed");
}

TEST(DrawIcon, PaintsOpaquePixelsAndLeavesTransparentOnes)
{
    Canvas canvas;
    HICON icon = framed_icon();
    ASSERT_NE(icon, nullptr);
    // The icon's pixel (x, y) lands at (x + 5, y + 7): the white one at (15, 17), the first red
    // one at (7, 9) and the last red one at (34, 36).
    ASSERT_TRUE(DrawIcon(canvas.dc(), 5, 7, icon));
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    const Probe probes[] = {
        {4, 7, kBackground},    {5, 7, kBackground},      {6, 8, kBackground},  // border
        {7, 9, RGB(255, 0, 0)}, {15, 17, RGB(255, 255, 255)}, {34, 36, RGB(255, 0, 0)},
        {35, 37, kBackground},  {36, 38, kBackground},    {40, 40, kBackground}, // past the icon
    };
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.at(p.x, p.y), p.expected) << p.x << ", " << p.y;
}

TEST(DrawIcon, HonoursTheViewportOrigin)
{
    Canvas canvas;
    SetViewportOrgEx(canvas.dc(), 10, 0, nullptr);
    ASSERT_TRUE(DrawIcon(canvas.dc(), 0, 0, framed_icon()));
    // The origin goes back to zero before reading, as GetPixel would be shifted too. The icon's
    // first red pixel (2, 2) then shows at (12, 2).
    SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
    EXPECT_EQ(canvas.at(11, 2), kBackground);
    EXPECT_EQ(canvas.at(12, 2), RGB(255, 0, 0));
}

TEST(DrawIcon, DrawIconExScalesFillsAndDrawsParts)
{
    HICON icon = framed_icon();
    {
        Canvas canvas;
        // Scaled to 16 by 16, the icon no longer reaches (20, 20), which it would cover at full
        // size.
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(canvas.at(8, 8), RGB(255, 0, 0));
        EXPECT_EQ(canvas.at(20, 20), kBackground);
    }
    {
        Canvas canvas;
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        // Zero width and height mean the icon's own size here, so (33, 33) is untouched. The brush
        // fills that area first, and the transparent border shows blue instead of the canvas
        // colour.
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, blue, DI_NORMAL));
        DeleteObject(blue);
        EXPECT_EQ(canvas.at(0, 0), RGB(0, 0, 255));
        EXPECT_EQ(canvas.at(16, 16), RGB(255, 0, 0));
        EXPECT_EQ(canvas.at(33, 33), kBackground);
    }
    {
        // The mask alone: black where the icon is opaque, white elsewhere.
        Canvas canvas;
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK));
        EXPECT_EQ(canvas.at(0, 0), RGB(255, 255, 255));
        EXPECT_EQ(canvas.at(16, 16), RGB(0, 0, 0));
    }
    {
        // The image alone: black where the icon is transparent.
        Canvas canvas;
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE));
        EXPECT_EQ(canvas.at(0, 0), RGB(0, 0, 0));
        EXPECT_EQ(canvas.at(16, 16), RGB(255, 0, 0));
    }
}

TEST(DrawIcon, RefusesStaleIconsAndBadDCs)
{
    Canvas canvas;
    HICON copy = CopyIcon(framed_icon());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, framed_icon());
    EXPECT_TRUE(DrawIcon(canvas.dc(), 0, 0, copy));
    EXPECT_TRUE(DestroyIcon(copy));
    // Clears the error so that the code read below can only come from the DrawIcon call on the
    // destroyed copy.
    SetLastError(0);
    EXPECT_FALSE(DrawIcon(canvas.dc(), 0, 0, copy));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ICON_HANDLE));
    EXPECT_FALSE(DestroyIcon(copy));
    EXPECT_FALSE(DrawIcon(canvas.dc(), 0, 0, nullptr));
    EXPECT_FALSE(DrawIcon(reinterpret_cast<HDC>(0x4444), 0, 0, framed_icon()));
    EXPECT_FALSE(CopyIcon(copy));
    // The shared original still draws.
    EXPECT_TRUE(DrawIcon(canvas.dc(), 0, 0, framed_icon()));
}

TEST(IconInfo, TakesAnIconApartAndPutsItTogetherAgain)
{
    ICONINFO info;
    // Hands out a mask and a colour bitmap that the caller must delete; they are needed until
    // CreateIconIndirect has run.
    ASSERT_TRUE(GetIconInfo(framed_icon(), &info));
    EXPECT_TRUE(info.fIcon);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmMask);
    // In the mask, white stands for transparent and black for opaque.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0));
    SelectObject(dc, info.hbmColor);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255));
    // Takes the colour bitmap out of the DC, leaving both bitmaps free for building the icon and
    // for deletion.
    SelectObject(dc, old);
    DeleteDC(dc);

    HICON rebuilt = CreateIconIndirect(&info);
    ASSERT_NE(rebuilt, nullptr);
    IconPixels pixels = icon_pixels(rebuilt, kBackground);
    EXPECT_EQ(pixels.at(1, 1), kBackground);
    EXPECT_EQ(pixels.at(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(pixels.at(10, 10), RGB(255, 255, 255));
    EXPECT_TRUE(DestroyIcon(rebuilt));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST(IconInfo, OpaqueColourBitmapTakesItsTransparencyFromTheMask)
{
    // Rows of 16 bits, the first pixel white (transparent), the second black.
    const BYTE mask_rows[4] = {0x80, 0, 0x80, 0};
    // The top byte of each value is zero, so the image carries no alpha and the mask alone
    // decides. The top row is red, the bottom row green.
    const DWORD colours[4] = {0x00FF0000, 0x00FF0000, 0x0000FF00, 0x0000FF00};
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, mask_rows);
    HBITMAP colour = CreateBitmap(2, 2, 1, 32, colours);
    // FALSE asks for a cursor, with its hotspot at (1, 0).
    ICONINFO info = {FALSE, 1, 0, mask, colour};
    HCURSOR cursor = CreateIconIndirect(&info);
    ASSERT_NE(cursor, nullptr);
    ICONINFO back;
    ASSERT_TRUE(GetIconInfo(cursor, &back));
    EXPECT_FALSE(back.fIcon);
    EXPECT_EQ(back.xHotspot, 1u);
    // These two are separate from `mask` and `colour`, which are deleted further down.
    DeleteObject(back.hbmColor);
    DeleteObject(back.hbmMask);
    Canvas canvas;
    // Drawn at its own 2 by 2 size: column 0 is transparent and leaves the canvas, column 1 shows
    // red above green.
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, cursor, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.at(0, 0), kBackground);
    EXPECT_EQ(canvas.at(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.at(0, 1), kBackground);
    EXPECT_EQ(canvas.at(1, 1), RGB(0, 255, 0));
    EXPECT_TRUE(DestroyCursor(cursor));
    DeleteObject(mask);
    DeleteObject(colour);

    // An icon needs bitmaps, so a description without them is refused, as is a null pointer.
    ICONINFO empty = {TRUE, 0, 0, nullptr, nullptr};
    EXPECT_EQ(CreateIconIndirect(&empty), nullptr);
    EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
}

} // namespace
