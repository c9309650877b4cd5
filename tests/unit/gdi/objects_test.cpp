/*
 * Exercises GDI objects and device contexts through their handles: creating, selecting,
 * describing, saving and deleting them, and how calls report bad input. The tests build their own
 * DCs, pens, brushes, fonts and bitmaps, while stock objects come ready made. The usual order is
 * to select an object, check the result, put the earlier object back and then delete, because an
 * object that a DC still holds refuses deletion. Where drawing matters, the result is read back
 * with GetPixel, directly or through MemoryDc.
 */
#include "memory_dc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SelectObject, ReturnsThePreviousObjectOfTheSameKind)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    // A fresh DC starts with the stock white brush, black pen and system font, so the first
    // selection of each kind hands back that stock handle. Each kind has its own slot: the brush
    // is still current after the pen and font have changed.
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, GetStockObject(ANSI_VAR_FONT)), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(SelectObject(nullptr, brush), nullptr);
    // Displaces the pen, as BLACK_BRUSH displaced the brush above, so the DC holds neither when
    // they are deleted.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(SelectObject, ABitmapGoesIntoOneMemoryDcAtATime)
{
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(3, 3, 1, 32, nullptr);
    // A new memory DC already holds a bitmap of its own. Keep the returned handle: selecting it
    // again is what frees `bitmap` from `first`.
    HGDIOBJ initial = SelectObject(first, bitmap);
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(GetObjectType(initial), DWORD(OBJ_BITMAP));
    // The bitmap is still in `first`, so `second` refuses it with nullptr. The same call succeeds
    // once `first` has its initial bitmap back.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    SelectObject(first, initial);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    // `second` still holds the bitmap here; deleting the DC lets it go, and the last DeleteObject
    // depends on that.
    DeleteDC(second);
    DeleteDC(first);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(DeleteObject, RefusesSelectedObjectsAndKeepsStockOnes)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
    HGDIOBJ previous = SelectObject(dc, font);
    // A refused deletion leaves the handle alive with its type intact. Once the font is swapped
    // out, deletion succeeds, the type becomes 0 and a second deletion fails.
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(GetObjectType(font), DWORD(OBJ_FONT));
    SelectObject(dc, previous);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_FALSE(DeleteObject(font));

    HGDIOBJ stock = GetStockObject(ANSI_VAR_FONT);
    // Deleting a stock object reports success but changes nothing: the handle keeps its type, and
    // GetStockObject still returns the same one.
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(GetObjectType(stock), DWORD(OBJ_FONT));
    EXPECT_EQ(GetStockObject(ANSI_VAR_FONT), stock);

    // A deleted DC's selections are let go.
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    SelectObject(dc, brush);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(GetStockObject, GivesEveryNamedObjectOfItsKind)
{
    struct Case {
        int index;
        DWORD type;
    } cases[] = {
        {WHITE_BRUSH, OBJ_BRUSH},    {LTGRAY_BRUSH, OBJ_BRUSH},   {GRAY_BRUSH, OBJ_BRUSH},
        {DKGRAY_BRUSH, OBJ_BRUSH},   {BLACK_BRUSH, OBJ_BRUSH},    {NULL_BRUSH, OBJ_BRUSH},
        {WHITE_PEN, OBJ_PEN},        {BLACK_PEN, OBJ_PEN},        {NULL_PEN, OBJ_PEN},
        {ANSI_VAR_FONT, OBJ_FONT},   {ANSI_FIXED_FONT, OBJ_FONT}, {SYSTEM_FONT, OBJ_FONT},
        {DEFAULT_GUI_FONT, OBJ_FONT}, {OEM_FIXED_FONT, OBJ_FONT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetObjectType(GetStockObject(c.index)), c.type) << c.index;
    // Index 9 is a hole in the stock numbering, between NULL_PEN at 8 and OEM_FIXED_FONT at 10.
    EXPECT_EQ(GetStockObject(9), nullptr);
    LOGBRUSH gray;
    // GetObjectA returns the number of bytes it wrote. Asserting the full size first keeps the
    // field checks from reading an unfilled record.
    ASSERT_EQ(GetObjectA(GetStockObject(LTGRAY_BRUSH), sizeof gray, &gray), int(sizeof gray));
    EXPECT_EQ(gray.lbColor, RGB(192, 192, 192));
    // HOLLOW_BRUSH is another name for NULL_BRUSH, hence the BS_NULL style.
    ASSERT_EQ(GetObjectA(GetStockObject(HOLLOW_BRUSH), sizeof gray, &gray), int(sizeof gray));
    EXPECT_EQ(gray.lbStyle, UINT(BS_NULL));
}

TEST(GetObjectA, DescribesFontsAndBitmaps)
{
    // After the weight come italic, underline and strikeout as 1, 0, 1, so a mix-up between
    // neighbouring arguments would show in the fields below.
    HFONT font = CreateFontA(-15, 0, 0, 0, FW_BOLD, 1, 0, 1, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                             "Some Face");
    LOGFONTA logfont{};
    // With a null buffer the call returns the size a buffer would need.
    EXPECT_EQ(GetObjectA(font, 0, nullptr), int(sizeof logfont));
    ASSERT_EQ(GetObjectA(font, sizeof logfont, &logfont), int(sizeof logfont));
    EXPECT_EQ(logfont.lfHeight, -15);
    EXPECT_EQ(logfont.lfWeight, FW_BOLD);
    EXPECT_EQ(logfont.lfItalic, 1);
    EXPECT_EQ(logfont.lfUnderline, 0);
    EXPECT_EQ(logfont.lfStrikeOut, 1);
    EXPECT_EQ(logfont.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
    EXPECT_STREQ(logfont.lfFaceName, "Some Face");
    DeleteObject(font);

    HBITMAP colour = CreateBitmap(7, 3, 1, 32, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(colour, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // Seven pixels of 4 bytes make 28 bytes, already a whole number of 16-bit words, so no padding
    // is added.
    EXPECT_EQ(info.bmWidthBytes, 28);
    DeleteObject(colour);
}

TEST(CreateCompatibleBitmap, IsMonochromeForAFreshMemoryDcAndColourOtherwise)
{
    HDC fresh = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(fresh, 17, 2);
    BITMAP info{};
    GetObjectA(mono, sizeof info, &info);
    // The new bitmap takes its depth from the bitmap selected in the DC, and a fresh memory DC
    // holds a 1-bit one.
    EXPECT_EQ(info.bmBitsPixel, 1);
    // 17 pixels at one bit each need 3 bytes, rounded up to a whole 16-bit word: 4.
    EXPECT_EQ(info.bmWidthBytes, 4);

    // MemoryDc has a 32-bit bitmap selected, so a bitmap compatible with it has 32 bits too.
    MemoryDc colour_dc(1, 1);
    HBITMAP colour = CreateCompatibleBitmap(colour_dc.dc(), 2, 2);
    GetObjectA(colour, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);

    // Drawing on monochrome gives black or white only.
    HGDIOBJ old = SelectObject(fresh, mono);
    HBRUSH light = CreateSolidBrush(RGB(200, 200, 200));
    RECT all{0, 0, 17, 2};
    FillRect(fresh, &all, light);
    EXPECT_EQ(GetPixel(fresh, 3, 1), RGB(255, 255, 255));
    SelectObject(fresh, old);
    DeleteObject(light);
    DeleteDC(fresh);
    DeleteObject(mono);
    DeleteObject(colour);
}

TEST(CreateBitmap, ReadsWordAlignedRows)
{
    // 32 bits per pixel: 0x00RRGGBB; monochrome rows padded to 16 bits.
    const DWORD colour_bits[] = {0x00102030, 0x00405060};
    // The bits carry red in the third byte, while COLORREF carries it in the lowest. 0x00102030
    // therefore reads back as RGB(0x10, 0x20, 0x30), which is a different integer.
    HBITMAP colour = CreateBitmap(2, 1, 1, 32, colour_bits);
    const BYTE mono_bits[] = {0x80, 0x00, 0x40, 0x00};
    // Each row takes two bytes, with the leftmost pixel in the top bit. 0x80 sets pixel 0 of row 0
    // and 0x40 sets pixel 1 of row 1; set bits read as white and clear bits as black.
    HBITMAP mono = CreateBitmap(3, 2, 1, 1, mono_bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, colour);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0x40, 0x50, 0x60));
    SelectObject(dc, mono);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(colour);
    DeleteObject(mono);
    // A zero width is refused, and so is a depth of 8 bits per pixel.
    EXPECT_EQ(CreateBitmap(0, 5, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(5, 5, 1, 8, nullptr), nullptr);
}

TEST(SaveDC, RestoreBringsBackColoursObjectsOriginAndClip)
{
    MemoryDc canvas(6, 6);
    HDC dc = canvas.dc();
    SetTextColor(dc, RGB(1, 1, 1));
    // SaveDC returns the depth of the saved state, counted from 1, and RestoreDC accepts that
    // number.
    int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    HBRUSH brush = CreateSolidBrush(RGB(50, 60, 70));
    SelectObject(dc, brush);
    SetTextColor(dc, RGB(2, 2, 2));
    SetBkMode(dc, TRANSPARENT);
    SetViewportOrgEx(dc, 2, 2, nullptr);
    IntersectClipRect(dc, 0, 0, 1, 1);
    EXPECT_EQ(SaveDC(dc), 2);
    // The brush is held by a saved state, so it is still selected.
    ASSERT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    RECT all{0, 0, 6, 6};
    // This fill checks origin and clip together. Had the origin (2, 2) and the 1 by 1 clip
    // survived, a single pixel would turn black instead of all 36.
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.count(RGB(0, 0, 0), all), 36);
    // Restoring to level 1 also discarded level 2, so no saved state is left for the relative -1.
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(DeviceContexts, BadHandlesFailCleanly)
{
    // No create call returned this value. Each function reports the bad handle in its own way:
    // nullptr, FALSE, CLR_INVALID or 0.
    HDC made_up = reinterpret_cast<HDC>(uintptr_t(0x1234));
    EXPECT_EQ(CreateCompatibleDC(made_up), nullptr);
    EXPECT_FALSE(DeleteDC(made_up));
    EXPECT_EQ(SetTextColor(made_up, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(made_up, 0, 0), CLR_INVALID);
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(made_up, &r, HBRUSH(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(DrawTextA(made_up, "x", 1, &r, 0), 0);
    // Belongs to the DrawTextA call just above; a call placed between the two could overwrite the
    // error.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
}

} // namespace
