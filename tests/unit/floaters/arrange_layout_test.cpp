#include "floaters/arrange_layout.h"

#include "resources/quordlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Spot {
    LONG x;
    LONG y;
};

ArrangeItem Movable(LONG captionDepth = 0)
{
    // Somewhere the grid never puts a floater, so that a floater left alone shows.
    return {333, 222, false, captionDepth};
}

ArrangeItem Locked(LONG x, LONG y, LONG captionDepth = 0)
{
    return {x, y, true, captionDepth};
}

ArrangeRequest Request(int corner, int lines, LONG width = 640, LONG height = 480, int xSpace = 2, int ySpace = 2)
{
    return {width, height, corner, lines, xSpace, ySpace};
}

std::string Positions(const std::vector<ArrangeItem>& items)
{
    std::string text;
    for (const ArrangeItem& item : items)
        text += "(" + std::to_string(item.Left) + "," + std::to_string(item.Top) + ")";
    return text;
}

std::string Positions(const std::vector<Spot>& spots)
{
    std::string text;
    for (const Spot& spot : spots)
        text += "(" + std::to_string(spot.x) + "," + std::to_string(spot.y) + ")";
    return text;
}

// Lays out the items and answers where they all are.
std::string Arrange(const ArrangeRequest& request, std::vector<ArrangeItem>& items, int expectedLeftOver = 0)
{
    EXPECT_EQ(ArrangeLayout(&request, items.data(), int(items.size())), expectedLeftOver);
    return Positions(items);
}

TEST(ArrangeLayout, EveryCornerStartsThereAndFillsItsWay)
{
    // Three floaters in one line: the 640 by 480 screen holds them, the 150
    // by 150 one takes two to a line, so the third starts the next line.
    struct Case {
        int corner;
        std::vector<Spot> wide;
        std::vector<Spot> small;
    } cases[] = {
        {IDC_ARRANGE_LEFT_TOP, {{9, 9}, {9, 63}, {9, 117}}, {{9, 9}, {9, 63}, {63, 9}}},
        {IDC_ARRANGE_TOP_LEFT, {{9, 9}, {63, 9}, {117, 9}}, {{9, 9}, {63, 9}, {9, 63}}},
        {IDC_ARRANGE_TOP_RIGHT, {{595, 9}, {541, 9}, {487, 9}}, {{105, 9}, {51, 9}, {105, 63}}},
        {IDC_ARRANGE_RIGHT_TOP, {{595, 9}, {595, 63}, {595, 117}}, {{105, 9}, {105, 63}, {51, 9}}},
        {IDC_ARRANGE_RIGHT_BOTTOM, {{595, 426}, {595, 372}, {595, 318}}, {{105, 96}, {105, 42}, {51, 96}}},
        {IDC_ARRANGE_BOTTOM_RIGHT, {{595, 426}, {541, 426}, {487, 426}}, {{105, 96}, {51, 96}, {105, 42}}},
        {IDC_ARRANGE_BOTTOM_LEFT, {{9, 426}, {63, 426}, {117, 426}}, {{9, 96}, {63, 96}, {9, 42}}},
        {IDC_ARRANGE_LEFT_BOTTOM, {{9, 426}, {9, 372}, {9, 318}}, {{9, 96}, {9, 42}, {63, 96}}},
    };
    for (const Case& c : cases) {
        std::vector<ArrangeItem> items(3, Movable());
        EXPECT_EQ(Arrange(Request(c.corner, 1), items), Positions(c.wide)) << c.corner;
        items.assign(3, Movable());
        EXPECT_EQ(Arrange(Request(c.corner, 1, 150, 150), items), Positions(c.small)) << c.corner;
    }
}

TEST(ArrangeLayout, LinesDivideTheMovableFloaters)
{
    std::vector<ArrangeItem> items(3, Movable());
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_RIGHT_TOP, 2), items), "(595,9)(595,63)(541,9)");
    // Seven floaters in three rows: three to a row.
    items.assign(7, Movable());
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_TOP_LEFT, 3), items),
              "(9,9)(63,9)(117,9)(9,63)(63,63)(117,63)(9,117)");
}

TEST(ArrangeLayout, LockedFloatersStayAndTheirSlotsAreSkipped)
{
    std::vector<ArrangeItem> items {Movable(), Locked(595, 63), Movable(), Movable()};
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_RIGHT_TOP, 1), items), "(595,9)(595,63)(595,117)(595,171)");

    // A locked square that only touches a slot's edge leaves it free; the
    // next slot, which it overlaps by a pixel row, is taken.
    items = {Movable(), Movable(), Locked(595, 99), Movable()};
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_RIGHT_TOP, 1), items), "(595,9)(595,63)(595,99)(595,171)");

    // A skipped slot does not count towards the line: the column of two
    // still holds two floaters.
    items = {Locked(600, 10), Movable(), Movable(), Movable(), Movable()};
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_RIGHT_TOP, 2), items), "(600,10)(595,63)(595,117)(541,9)(541,63)");
}

TEST(ArrangeLayout, SpacingZeroPacksTheFloatersWithinTheMinimumMargin)
{
    std::vector<ArrangeItem> items(3, Movable());
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_LEFT_TOP, 1, 640, 480, 0, 0), items), "(9,9)(9,45)(9,81)");
    items.assign(3, Movable());
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_BOTTOM_RIGHT, 1, 640, 480, 0, 0), items), "(595,444)(559,444)(523,444)");
    // Eight steps of 9 pixels: gaps of 72 and margins of 36.
    items.assign(2, Movable());
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_LEFT_TOP, 2, 640, 480, 8, 8), items), "(36,36)(144,36)");
}

TEST(ArrangeLayout, TheDeepestMovableCaptionSetsTheRowStep)
{
    // One floater's two-line caption reaches 27 pixels below its square: the
    // rows are 63 pixels apart for every floater, the top margin is 13 and
    // a bottom row keeps room for the caption.
    std::vector<ArrangeItem> items {Movable(), Movable(27), Movable()};
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_TOP_LEFT, 3), items), "(9,13)(9,76)(9,139)");
    items = {Movable(), Movable(27), Movable()};
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_LEFT_BOTTOM, 1), items), "(9,417)(9,354)(9,291)");
    // A caption shallower than the spacing changes nothing.
    items = {Movable(), Movable(13), Movable()};
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_TOP_LEFT, 3), items), "(9,9)(9,63)(9,117)");
    // A locked floater's caption is not made room for.
    items = {Movable(), Locked(300, 300, 40), Movable()};
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_TOP_LEFT, 2), items), "(9,9)(300,300)(9,63)");
}

TEST(ArrangeLayout, FloatersBeyondTheScreenPileUpOnItsEdge)
{
    // Two to a column on a 200 by 150 screen: the fourth column lies past
    // the left edge and everything from there on clamps onto it.
    std::vector<ArrangeItem> items(10, Movable());
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_RIGHT_TOP, 1, 200, 150), items),
              "(155,9)(155,63)(101,9)(101,63)(47,9)(47,63)(0,9)(0,63)(0,9)(0,63)");
    // Rows upwards from the bottom clamp onto the top edge.
    items.assign(6, Movable());
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_BOTTOM_LEFT, 1, 150, 150), items),
              "(9,96)(63,96)(9,42)(63,42)(9,0)(63,0)");
}

TEST(ArrangeLayout, ALockedFloaterOnTheEdgeEndsThePlacement)
{
    // One slot to a column: after three columns every slot clamps onto
    // (0, 9), where the locked floater lies. The last two movable floaters
    // are left there.
    std::vector<ArrangeItem> items {Movable(), Locked(0, 9), Movable(), Movable(), Movable(), Movable()};
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_RIGHT_TOP, 1, 200, 100), items, 2),
              "(155,9)(0,9)(101,9)(47,9)(0,9)(0,9)");

    // A locked floater that takes only one of the clamped slots is passed.
    items = {Movable(), Movable(), Movable(), Movable(), Movable(), Movable(), Locked(0, 63), Movable(), Movable()};
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_RIGHT_TOP, 1, 200, 150), items),
              "(155,9)(155,63)(101,9)(101,63)(47,9)(47,63)(0,63)(0,9)(0,9)");

    // A screen narrower than a floater: every slot clamps onto the same spot.
    items = {Locked(0, 0), Movable(), Movable()};
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_LEFT_TOP, 1, 36, 36), items, 2), "(0,0)(0,0)(0,0)");
}

TEST(ArrangeLayout, NothingToPlace)
{
    std::vector<ArrangeItem> items {Locked(10, 20), Locked(30, 40)};
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_LEFT_TOP, 1), items), "(10,20)(30,40)");

    items = {Movable(), Locked(10, 20)};
    const std::string before = Positions(items);
    for (int corner : {IDC_ARRANGE_LEFT_TOP - 1, IDC_ARRANGE_LEFT_BOTTOM + 1, 12})
        EXPECT_EQ(Arrange(Request(corner, 1), items, -1), before) << corner;
    EXPECT_EQ(Arrange(Request(IDC_ARRANGE_LEFT_TOP, 0), items, -1), before);
}

} // namespace
