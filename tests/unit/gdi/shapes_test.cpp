/*
 * Draws GDI shapes on small MemoryDc bitmaps and checks the exact pixels. A test makes a canvas,
 * white unless it passes another fill, selects a pen and brush or hands the brush over directly,
 * calls the shape function, and reads the result with picture, count, ink or pixel. Rectangles
 * include their left and top edges but not their right and bottom ones, which explains many of the
 * expected numbers. The DrawEdge tests compare against GetSysColor rather than fixed values, so
 * they follow the system colours in force.
 */
#include "memory_dc.h"

#include <gtest/gtest.h>

namespace {

// Equal to MemoryDc's default fill, so a pixel of this colour on a default canvas is one that was
// not inked.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(Rectangle, OutlinesWithThePenAndFillsWithTheBrush)
{
    MemoryDc canvas(8, 8);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    SelectObject(canvas.dc(), GetStockObject(GRAY_BRUSH));
    // The right and bottom bounds are exclusive: (1, 1, 6, 5) covers columns 1 to 5 and rows 1 to
    // 4.
    ASSERT_TRUE(Rectangle(canvas.dc(), 1, 1, 6, 5));
    EXPECT_EQ(canvas.picture(RECT{0, 0, 8, 6}, kBlack),
              "........\n"
              ".#####..\n"
              ".#...#..\n"
              ".#...#..\n"
              ".#####..\n"
              "........\n");
    // The outline takes one pixel from each side of the 5 by 4 shape, leaving 3 by 2 for the gray
    // brush.
    EXPECT_EQ(canvas.count(RGB(128, 128, 128), RECT{0, 0, 8, 8}), 3 * 2);
}

TEST(Rectangle, WithoutAPenFillsOnePixelLessEachWay)
{
    MemoryDc canvas(8, 8);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    // With a pen this would cover columns 1 to 4 and rows 1 to 3. Without one the last column and
    // row are lost as well, leaving columns 1 to 3 and rows 1 to 2, so the exclusive ink bounds
    // are 4 and 3.
    Rectangle(canvas.dc(), 1, 1, 5, 4);
    RECT ink = canvas.ink(kWhite);
    EXPECT_EQ(ink.left, 1);
    EXPECT_EQ(ink.top, 1);
    EXPECT_EQ(ink.right, 4);
    EXPECT_EQ(ink.bottom, 3);
}

TEST(LineTo, DrawsUpToButNotIncludingTheEndPoint)
{
    // The pixel count is the larger of the two distances: (0, 7) to (7, 4) moves 7 across and 3
    // up, which gives 7.
    struct Case {
        POINT from, to;
        int pixels;
    } cases[] = {
        {{1, 1}, {6, 1}, 5},  // right
        {{6, 2}, {1, 2}, 5},  // left
        {{2, 6}, {2, 3}, 3},  // up
        {{0, 0}, {7, 7}, 7},  // diagonal
        {{0, 7}, {7, 4}, 7},  // shallow
        {{3, 3}, {3, 3}, 0},  // nothing
    };
    for (const Case& c : cases) {
        MemoryDc canvas(8, 8);
        MoveToEx(canvas.dc(), c.from.x, c.from.y, nullptr);
        ASSERT_TRUE(LineTo(canvas.dc(), c.to.x, c.to.y));
        EXPECT_EQ(canvas.count(kBlack, RECT{0, 0, 8, 8}), c.pixels) << c.from.x << "," << c.from.y;
        // The end point stays unpainted, even when it is also the start.
        EXPECT_EQ(canvas.pixel(c.to.x, c.to.y), kWhite);
        if (c.pixels) {
            EXPECT_EQ(canvas.pixel(c.from.x, c.from.y), kBlack);
        }
        POINT now;
        // MoveToEx hands back the position it replaces, which shows that LineTo moved to the end
        // point although it did not paint it.
        MoveToEx(canvas.dc(), 0, 0, &now);
        EXPECT_EQ(now.x, c.to.x);
        EXPECT_EQ(now.y, c.to.y);
    }
}

TEST(LineTo, DottedPenLeavesGapsThatOpaqueModeFills)
{
    // Three distinct colours keep the cases apart: red for dots, green for untouched canvas and
    // blue for filled gaps.
    MemoryDc canvas(12, 1, RGB(0, 255, 0));
    HPEN dots = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc(), dots);
    SetBkMode(canvas.dc(), TRANSPARENT);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 12, 0);
    int red = canvas.count(RGB(255, 0, 0), RECT{0, 0, 12, 1});
    EXPECT_GT(red, 0);
    EXPECT_LT(red, 12);
    // In transparent mode the gaps keep the canvas colour, so red and green together account for
    // all 12 pixels.
    EXPECT_EQ(canvas.count(RGB(0, 255, 0), RECT{0, 0, 12, 1}), 12 - red);

    // Redraws the same line in opaque mode. The gaps now take the background colour, and there
    // must be as many blue pixels as there were green ones.
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 12, 0);
    EXPECT_EQ(canvas.count(RGB(0, 0, 255), RECT{0, 0, 12, 1}), 12 - red);
    SelectObject(canvas.dc(), old);
    DeleteObject(dots);
}

TEST(FrameRect, DrawsAOnePixelBorder)
{
    MemoryDc canvas(5, 4);
    RECT frame{0, 0, 5, 4};
    FrameRect(canvas.dc(), &frame, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.picture(frame, kBlack),
              "#####\n"
              "#...#\n"
              "#...#\n"
              "#####\n");
}

TEST(DrawFocusRect, InvertsEveryOtherPixelAndASecondCallRestores)
{
    MemoryDc canvas(6, 5);
    RECT focus{0, 0, 6, 5};
    // The rectangle is drawn by inversion, so white turns black. The marked border pixels are
    // those where x + y is even: 0, 2 and 4 in row 0, then 5 in row 1.
    ASSERT_TRUE(DrawFocusRect(canvas.dc(), &focus));
    EXPECT_EQ(canvas.picture(focus, kBlack),
              "#.#.#.\n"
              ".....#\n"
              "#.....\n"
              ".....#\n"
              "#.#.#.\n");
    // Inverting the same pixels again undoes the first call, bringing back all 6 * 5 = 30 white
    // pixels.
    DrawFocusRect(canvas.dc(), &focus);
    EXPECT_EQ(canvas.count(kWhite, focus), 30);
}

TEST(InvertRect, InvertsTheColours)
{
    MemoryDc canvas(2, 1, RGB(10, 200, 30));
    RECT area{1, 0, 2, 1};
    InvertRect(canvas.dc(), &area);
    EXPECT_EQ(canvas.pixel(0, 0), RGB(10, 200, 30));
    // Each channel becomes 255 minus itself: 10 to 245, 200 to 55, 30 to 225.
    EXPECT_EQ(canvas.pixel(1, 0), RGB(245, 55, 225));
}

// The classic raised and sunken edges, read along the diagonal from the
// top left corner and from the bottom right one.
TEST(DrawEdge, DrawsTheClassicColoursAndAdjustsTheRectangle)
{
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The colours are listed in the order a diagonal walk meets them, from the top left corner
    // inwards and then out to the bottom right.
    struct Case {
        const char* name;
        UINT edge;
        COLORREF outer_top_left, inner_top_left, inner_bottom_right, outer_bottom_right;
    } cases[] = {
        {"raised", EDGE_RAISED, light, highlight, shadow, dark},
        {"sunken", EDGE_SUNKEN, shadow, dark, light, highlight},
        {"etched", EDGE_ETCHED, shadow, highlight, shadow, highlight},
        {"bump", EDGE_BUMP, light, dark, light, dark},
    };
    for (const Case& c : cases) {
        MemoryDc canvas(10, 8, RGB(1, 2, 3));
        RECT rect{0, 0, 10, 8};
        // BF_MIDDLE fills the inside with the face colour, and BF_ADJUST shrinks the rectangle
        // past the two one-pixel lines on each side: {0, 0, 10, 8} becomes {2, 2, 8, 6}.
        ASSERT_TRUE(DrawEdge(canvas.dc(), &rect, c.edge, BF_RECT | BF_MIDDLE | BF_ADJUST)) << c.name;
        EXPECT_EQ(canvas.pixel(0, 0), c.outer_top_left) << c.name;
        EXPECT_EQ(canvas.pixel(1, 1), c.inner_top_left) << c.name;
        EXPECT_EQ(canvas.pixel(8, 6), c.inner_bottom_right) << c.name;
        EXPECT_EQ(canvas.pixel(9, 7), c.outer_bottom_right) << c.name;
        // The bottom and right lines own the other two corners.
        EXPECT_EQ(canvas.pixel(9, 0), c.outer_bottom_right) << c.name;
        EXPECT_EQ(canvas.pixel(0, 7), c.outer_bottom_right) << c.name;
        EXPECT_EQ(canvas.pixel(5, 4), face) << c.name;
        EXPECT_EQ(rect.left, 2);
        EXPECT_EQ(rect.top, 2);
        EXPECT_EQ(rect.right, 8);
        EXPECT_EQ(rect.bottom, 6);
    }
}

TEST(DrawEdge, DrawsOnlyTheSidesAsked)
{
    MemoryDc canvas(6, 6, RGB(1, 2, 3));
    RECT rect{0, 0, 6, 6};
    // A single outer edge on one side paints just row 5; the other five rows keep all 30 pixels of
    // the fill.
    DrawEdge(canvas.dc(), &rect, BDR_SUNKENOUTER, BF_BOTTOM);
    EXPECT_EQ(canvas.count(GetSysColor(COLOR_BTNHIGHLIGHT), RECT{0, 5, 6, 6}), 6);
    EXPECT_EQ(canvas.count(RGB(1, 2, 3), RECT{0, 0, 6, 5}), 30);
    // Diagonal edges are refused with FALSE.
    EXPECT_FALSE(DrawEdge(canvas.dc(), &rect, EDGE_RAISED, BF_DIAGONAL));
}

} // namespace
