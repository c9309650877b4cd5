// The arrange dialog: what it starts with, its spacing bars, its checks of
// the number of lines, and the layouts and lock states it saves.
#include "arrange_fixture.h"

#include "floaters/floaters.h"
#include "resources/quordlg.h"

namespace {

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

std::string ItemText(HWND dialog, int id)
{
    char text[64] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

int BarPosition(HWND dialog, int id)
{
    return GetScrollPos(GetDlgItem(dialog, id), SB_CTL);
}

// What the dialog shows: the corner checked, the number of lines, and each
// spacing bar with the number beside it.
void ExpectShown(HWND dialog, int corner, const char* lines, int x_space, int y_space)
{
    // Relies on the corner buttons having consecutive ids from IDC_ARRANGE_LEFT_TOP to
    // IDC_ARRANGE_LEFT_BOTTOM. Each one must be checked exactly when it is the expected corner, so
    // a second checked button fails as well as a missing one. An id outside the run would never be
    // looked at.
    for (int id = IDC_ARRANGE_LEFT_TOP; id <= IDC_ARRANGE_LEFT_BOTTOM; ++id)
        EXPECT_EQ(Checked(dialog, id), id == corner) << id;
    EXPECT_EQ(ItemText(dialog, IDC_ARRANGE_COLROW), lines);
    EXPECT_EQ(BarPosition(dialog, IDC_ARRANGE_XSPACE), x_space);
    EXPECT_EQ(ItemText(dialog, IDC_ARRANGE_XSPACE_VALUE), std::to_string(x_space));
    EXPECT_EQ(BarPosition(dialog, IDC_ARRANGE_YSPACE), y_space);
    EXPECT_EQ(ItemText(dialog, IDC_ARRANGE_YSPACE_VALUE), std::to_string(y_space));
}

TEST_F(ArrangeTest, StartsFromTheSettingsOrTheirDefaults)
{
    load_floaters({{100, 100}});
    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    ExpectShown(dialog, IDC_ARRANGE_RIGHT_TOP, "1", 2, 2);
    // Cancel ends with 0 and writes nothing.
    const std::string file = floater_file();
    click_item(dialog, IDCANCEL);
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(floater_file(), file);
    EXPECT_EQ(setting("ArrangeColRow"), -999);
}

TEST_F(ArrangeTest, StartsFromStoredSettings)
{
    write_setting("ArrangePos", IDC_ARRANGE_BOTTOM_LEFT);
    // A negative count is shown just as it was stored; the range is checked when OK is pressed,
    // not when the dialog opens.
    write_setting("ArrangeColRow", -5);
    write_setting("ArrangeXSpace", 7);
    // Beyond the bar's range: the bar keeps to 8 and shows what it holds.
    write_setting("ArrangeYSpace", 20);
    load_floaters({{100, 100}});
    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    ExpectShown(dialog, IDC_ARRANGE_BOTTOM_LEFT, "-5", 7, 8);
}

// The cases form one run on a single open dialog, so each starts where the last one for the same
// bar ended, and their order matters. The horizontal bar goes 2, 1, 0, 0, 8, 8, 8, 3, 3, 3 and the
// vertical one 2, 3, 4, 3, 8, 8, 7.
TEST_F(ArrangeTest, SpacingBarsStepWithinTheirRange)
{
    load_floaters({{100, 100}});
    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    // The thumb value counts for the two thumb codes only: SB_ENDSCROLL carries a 6 and the bar
    // still stays at 3. Line and page codes both move by one and stop at 0 and 8. SB_LEFT, which
    // asks for the far end, changes nothing.
    struct Case {
        UINT message;
        WORD code;
        WORD thumb;
        int before;
        int after;
    } cases[] = {
        {WM_HSCROLL, SB_LINELEFT, 0, 2, 1},     {WM_HSCROLL, SB_PAGELEFT, 0, 1, 0},
        {WM_HSCROLL, SB_LINELEFT, 0, 0, 0},     {WM_HSCROLL, SB_THUMBTRACK, 8, 0, 8},
        {WM_HSCROLL, SB_LINERIGHT, 0, 8, 8},    {WM_HSCROLL, SB_PAGERIGHT, 0, 8, 8},
        {WM_HSCROLL, SB_THUMBPOSITION, 3, 8, 3}, {WM_HSCROLL, SB_ENDSCROLL, 6, 3, 3},
        {WM_HSCROLL, SB_LEFT, 0, 3, 3},         {WM_VSCROLL, SB_LINEDOWN, 0, 2, 3},
        {WM_VSCROLL, SB_PAGEDOWN, 0, 3, 4},     {WM_VSCROLL, SB_PAGEUP, 0, 4, 3},
        {WM_VSCROLL, SB_THUMBTRACK, 8, 3, 8},   {WM_VSCROLL, SB_LINEDOWN, 0, 8, 8},
        {WM_VSCROLL, SB_LINEUP, 0, 8, 7},
    };
    for (const Case& c : cases) {
        const bool horizontal = c.message == WM_HSCROLL;
        const int bar = horizontal ? IDC_ARRANGE_XSPACE : IDC_ARRANGE_YSPACE;
        const int value = horizontal ? IDC_ARRANGE_XSPACE_VALUE : IDC_ARRANGE_YSPACE_VALUE;
        const int other = horizontal ? IDC_ARRANGE_YSPACE : IDC_ARRANGE_XSPACE;
        // Read before the message is sent, so that a handler moving the wrong bar, or both, is
        // caught by the last check of the loop.
        const int otherBefore = BarPosition(dialog, other);
        ASSERT_EQ(BarPosition(dialog, bar), c.before) << c.message << " " << c.code;
        SendMessageA(dialog, c.message, MAKEWPARAM(c.code, c.thumb), LPARAM(GetDlgItem(dialog, bar)));
        EXPECT_EQ(BarPosition(dialog, bar), c.after) << c.message << " " << c.code;
        EXPECT_EQ(ItemText(dialog, value), std::to_string(c.after)) << c.message << " " << c.code;
        EXPECT_EQ(BarPosition(dialog, other), otherBefore) << c.message << " " << c.code;
    }
}

// The corner and the number of lines go into the settings the dialog opens with. The expected
// positions are in the order of the floaters vector, with a locked floater listed where it already
// stands.
struct ExampleCase {
    const char* name;
    int corner;
    int lines;
    std::vector<ArrangeTest::Floater> floaters;
    std::string placed;
};

// GoogleTest finds this overload by the argument's type and prints the name in its messages
// instead of the bytes of the struct.
void PrintTo(const ExampleCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArrangeExample : public ArrangeTest, public ::testing::WithParamInterface<ExampleCase> {};

TEST_P(ArrangeExample, PlacesSavesAndRemembers)
{
    const ExampleCase& c = GetParam();
    write_setting("ArrangePos", c.corner);
    write_setting("ArrangeColRow", c.lines);
    load_floaters(c.floaters);
    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    click_item(dialog, IDOK);
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 1);
    // The same text must come from the table in memory, from the icon windows and from the file,
    // so a layout that is worked out but not shown, or not saved, fails here.
    EXPECT_EQ(table_positions(), c.placed);
    EXPECT_EQ(window_positions(), c.placed);
    EXPECT_EQ(saved_positions(), c.placed);
    EXPECT_EQ(setting("ArrangePos"), c.corner);
    EXPECT_EQ(setting("ArrangeColRow"), c.lines);
    EXPECT_EQ(setting("ArrangeXSpace"), 2);
    EXPECT_EQ(setting("ArrangeYSpace"), 2);
}

// Spacing 2 gives a gap of 18 pixels and a step of 36 + 18 = 54. The first column on the right is
// at 640 - 36 - 9 = 595, with rows at 9, 63 and 117. Three floaters in two columns make two rows,
// so the third starts a column at 595 - 54 = 541. From the bottom the first row is at 480 - 36 -
// 18 = 426. A slot taken by a locked floater is passed over, which sends the next two floaters to
// 117 and 171.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ArrangeExample,
    ::testing::Values(
        ExampleCase {"OneColumn", IDC_ARRANGE_RIGHT_TOP, 1, {{10, 10}, {20, 200}, {300, 300}},
                     "(595,9)(595,63)(595,117)"},
        ExampleCase {"TwoColumns", IDC_ARRANGE_RIGHT_TOP, 2, {{10, 10}, {20, 200}, {300, 300}},
                     "(595,9)(595,63)(541,9)"},
        ExampleCase {"AroundALockedFloater", IDC_ARRANGE_RIGHT_TOP, 1,
                     {{10, 10}, {595, 63, true}, {20, 200}, {300, 300}}, "(595,9)(595,63)(595,117)(595,171)"},
        ExampleCase {"UpFromTheBottomRight", IDC_ARRANGE_RIGHT_BOTTOM, 1, {{10, 10}, {20, 200}, {300, 300}},
                     "(595,426)(595,372)(595,318)"}),
    [](const ::testing::TestParamInfo<ExampleCase>& param) { return std::string(param.param.name); });

TEST_F(ArrangeTest, ChosenCornerAndBarsByTheMouse)
{
    load_floaters({{300, 300}, {200, 200}, {100, 100}});
    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    click_item(dialog, IDC_ARRANGE_LEFT_TOP);
    EXPECT_TRUE(Checked(dialog, IDC_ARRANGE_LEFT_TOP));
    EXPECT_FALSE(Checked(dialog, IDC_ARRANGE_RIGHT_TOP));
    // The arrows at the left end of the horizontal bar and the top of the
    // vertical one, twice each, take both spacings from 2 to 0.
    RECT h {}, v {};
    GetWindowRect(GetDlgItem(dialog, IDC_ARRANGE_XSPACE), &h);
    GetWindowRect(GetDlgItem(dialog, IDC_ARRANGE_YSPACE), &v);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(QuorTestClick(h.left + 2, (h.top + h.bottom) / 2, QUOR_TEST_LEFT));
        pump();
        ASSERT_TRUE(QuorTestClick((v.left + v.right) / 2, v.top + 2, QUOR_TEST_LEFT));
        pump();
    }
    EXPECT_EQ(ItemText(dialog, IDC_ARRANGE_XSPACE_VALUE), "0");
    EXPECT_EQ(ItemText(dialog, IDC_ARRANGE_YSPACE_VALUE), "0");
    click_item(dialog, IDOK);
    ASSERT_TRUE(finished());
    // Spacing 0: the floaters touch, 9 pixels from the edges.
    EXPECT_EQ(table_positions(), "(9,9)(9,45)(9,81)");
    EXPECT_EQ(saved_positions(), "(9,9)(9,45)(9,81)");
    EXPECT_EQ(setting("ArrangePos"), IDC_ARRANGE_LEFT_TOP);
    EXPECT_EQ(setting("ArrangeXSpace"), 0);
    EXPECT_EQ(setting("ArrangeYSpace"), 0);
}

TEST_F(ArrangeTest, ATwoLineCaptionWidensEveryRowStep)
{
    write_setting("ArrangePos", IDC_ARRANGE_TOP_LEFT);
    write_setting("ArrangeColRow", 3);
    // The doubled backslash writes a backslash and an n into the file. A real line feed there
    // would end the title early and shift the fields after it.
    load_floaters({{300, 300, false, "One"}, {200, 200, false, "Two\\nlines"}, {100, 100}});
    // How far the two-line caption reaches below its square.
    LONG depth = 0;
    app().run([&] {
        RECT caption {};
        GetWindowRect(Floaters[1].CaptionWindow, &caption);
        depth = caption.bottom - (Floaters[1].IconRect.top + FloaterHeight);
    });
    // 18 is the gap that the default spacing of 2 gives. A shallower caption would leave the row
    // step to the spacing, and the checks below would say nothing about captions.
    ASSERT_GT(depth, 18) << "the caption is not deeper than the spacing";

    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    click_item(dialog, IDOK);
    ASSERT_TRUE(finished());
    std::vector<RECT> icons(3), captions(3);
    app().run([&] {
        for (int i = 0; i < 3; ++i) {
            icons[size_t(i)] = Floaters[i].IconRect;
            GetWindowRect(Floaters[i].CaptionWindow, &captions[size_t(i)]);
        }
    });
    // One floater to a row, each row the caption's depth and a square apart,
    // and the top margin half the caption's depth.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(icons[size_t(i)].left, 9) << i;
        // With a depth of 30, for example, the tops would be 15, 81 and 147: half the depth first,
        // then steps of 30 + 36.
        EXPECT_EQ(icons[size_t(i)].top, depth / 2 + i * (depth + FloaterHeight)) << i;
    }
    // No caption reaches into the next row.
    for (int i = 0; i < 2; ++i)
        EXPECT_LE(captions[size_t(i)].bottom, icons[size_t(i) + 1].top) << i;
}

TEST_F(ArrangeTest, FloatersBeyondTheScreenPileUpOnItsEdge)
{
    // Spacing 8: four to a column and six columns, the sixth at x = 28; the
    // seventh runs past the left edge and clamps onto it.
    write_setting("ArrangeXSpace", 8);
    // Spacing 8 makes a gap of 72 and a step of 108, so the first column is at 640 - 36 - 36 = 568
    // and the first row at 36. A fifth row at 468 would end at 504, below the 480 pixels of the
    // screen.
    write_setting("ArrangeYSpace", 8);
    // They all start on one spot, which overlaps the slot at (352,252). That slot is still
    // expected to be filled, so the old place of a free floater blocks nothing.
    std::vector<Floater> floaters(30, Floater {320, 240});
    load_floaters(floaters);
    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    click_item(dialog, IDOK);
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 1);
    std::vector<POINT> expected;
    for (int x : {568, 460, 352, 244, 136, 28})
        for (int y : {36, 144, 252, 360})
            expected.push_back({x, y});
    // The seventh column would be at 28 - 108 = -80 and is moved to 0, and so is the eighth. The
    // last six floaters therefore take the four rows once and then the first two again, on top of
    // others.
    for (int y : {36, 144, 252, 360, 36, 144})
        expected.push_back({0, y});
    EXPECT_EQ(table_positions(), PositionText(expected));
    EXPECT_EQ(saved_positions(), PositionText(expected));
}

TEST_F(ArrangeTest, LockedFloatersOnTheEdgeEndThePlacement)
{
    // Locked floaters at x = 0 take every slot of the column at x = 28 and
    // of every column clamped onto the edge. The twenty free slots are
    // filled; the last two floaters stay where their last try put them.
    write_setting("ArrangeXSpace", 8);
    write_setting("ArrangeYSpace", 8);
    std::vector<Floater> floaters;
    // A floater is 36 pixels wide, so one locked at x = 0 covers 0 to 35 and reaches into the
    // column at 28.
    for (int y : {36, 144, 252, 360})
        floaters.push_back({0, y, true});
    std::vector<POINT> expected {{0, 36}, {0, 144}, {0, 252}, {0, 360}};
    for (int x : {568, 460, 352, 244, 136})
        for (int y : {36, 144, 252, 360})
            expected.push_back({x, y});
    // The last row of a column on the edge is the final try. Both floaters keep that position
    // although a locked one is already there.
    expected.push_back({0, 360});
    expected.push_back({0, 360});
    floaters.resize(expected.size(), Floater {320, 240});
    load_floaters(floaters);
    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    click_item(dialog, IDOK);
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 1);
    EXPECT_EQ(table_positions(), PositionText(expected));
    EXPECT_EQ(saved_positions(), PositionText(expected));
}

struct RefusalCase {
    const char* name;
    const char* text;
    std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArrangeRefusal : public ArrangeTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused number must leave everything as it was: the dialog open, the setting unwritten, the
// floaters and their file untouched. The focus goes back to the field with its whole text
// selected, so that typing replaces it.
TEST_P(ArrangeRefusal, SaysWhyAndSelectsTheNumber)
{
    const RefusalCase& c = GetParam();
    load_floaters({{100, 100}, {200, 200}, {300, 300, true}});
    const std::string file = floater_file();
    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    HWND edit = GetDlgItem(dialog, IDC_ARRANGE_COLROW);
    SetWindowTextA(edit, c.text);
    click_item(dialog, IDOK);
    EXPECT_EQ(answer_error(), c.message);
    EXPECT_FALSE(finished());
    EXPECT_EQ(focus(), edit);
    DWORD start = 0, end = 0;
    // EM_GETSEL writes both ends through the pointers. For "1a" they are 0 and 2, and for the
    // empty text both are 0.
    SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, DWORD(std::string(c.text).size()));
    EXPECT_EQ(setting("ArrangeColRow"), -999);
    EXPECT_EQ(table_positions(), "(100,100)(200,200)(300,300)");
    EXPECT_EQ(floater_file(), file);
}

// Text that is not an integer and an integer out of range get different messages. The test loads
// three floaters, which makes 3 the upper bound and 4 the first number above it.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ArrangeRefusal,
    ::testing::Values(RefusalCase {"Letters", "1a", "\"1a\" is not a valid integer"},
                      RefusalCase {"Empty", "", "\"\" is not a valid integer"},
                      RefusalCase {"Blank", " ", "\" \" is not a valid integer"},
                      RefusalCase {"Zero", "0", "The numbers of columns/rows should be in the range 1 to 3"},
                      RefusalCase {"Negative", "-2", "The numbers of columns/rows should be in the range 1 to 3"},
                      // The bound is every floater, the locked one too.
                      RefusalCase {"MoreThanFloaters", "4",
                                   "The numbers of columns/rows should be in the range 1 to 3"}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

TEST_F(ArrangeTest, TheNumberTakesFourDigits)
{
    load_floaters({{100, 100}});
    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    HWND edit = GetDlgItem(dialog, IDC_ARRANGE_COLROW);
    // The click gives the field the focus. Selecting all comes after it, because a click places
    // the caret and drops a selection; the typed digits then replace the old text, and the fifth
    // is not taken.
    click(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    type("12345");
    EXPECT_EQ(ItemText(dialog, IDC_ARRANGE_COLROW), "1234");
    click_item(dialog, IDOK);
    EXPECT_EQ(answer_error(), "The numbers of columns/rows should be in the range 1 to 1");
}

TEST_F(ArrangeTest, WithoutFloatersNoNumberIsInRange)
{
    load_floaters({});
    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    // The field still holds the default of 1, but with no floaters the upper bound is 0, so even
    // that number is refused.
    click_item(dialog, IDOK);
    EXPECT_EQ(answer_error(), "The numbers of columns/rows should be in the range 1 to 0");
    EXPECT_FALSE(finished());
}

TEST_F(ArrangeTest, AllLockedLeavesTheDialogOpen)
{
    write_setting("ArrangeColRow", 1);
    load_floaters({{100, 100, true}, {200, 200, true}});
    const std::string file = floater_file();
    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    // Locked floaters count towards the bound, so 2 lies in the range 1 to 2 and OK gets as far as
    // looking for moveable floaters.
    SetDlgItemTextA(dialog, IDC_ARRANGE_COLROW, "2");
    click_item(dialog, IDOK);
    EXPECT_EQ(answer_error(), "There are no moveable floaters to arrange.  You will need to free some of the "
                              "floaters before they can be arranged.");
    EXPECT_FALSE(finished());
    // The number was taken before the floaters were counted; nothing else was.
    EXPECT_EQ(setting("ArrangeColRow"), 2);
    EXPECT_EQ(setting("ArrangeXSpace"), -999);
    EXPECT_EQ(table_positions(), "(100,100)(200,200)");
    EXPECT_EQ(floater_file(), file);
}

TEST_F(ArrangeTest, NoCornerCheckedSavesTheNumbersAndMovesNothing)
{
    write_setting("ArrangePos", 12);
    load_floaters({{100, 100}, {200, 200}});
    const std::string file = floater_file();
    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    for (int id = IDC_ARRANGE_LEFT_TOP; id <= IDC_ARRANGE_LEFT_BOTTOM; ++id)
        EXPECT_FALSE(Checked(dialog, id)) << id;
    SetDlgItemTextA(dialog, IDC_ARRANGE_COLROW, "2");
    // No bar handle is passed. The 5 expected in ArrangeXSpace below shows that the message alone
    // decides which bar moves.
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5), 0);
    click_item(dialog, IDOK);
    // Without a corner OK stops silently, after the numbers have been stored: no box comes up and
    // the dialog stays open.
    EXPECT_EQ(answer_error(), "");
    EXPECT_FALSE(finished());
    EXPECT_EQ(setting("ArrangeColRow"), 2);
    EXPECT_EQ(setting("ArrangeXSpace"), 5);
    EXPECT_EQ(setting("ArrangeYSpace"), 2);
    EXPECT_EQ(setting("ArrangePos"), 12);
    EXPECT_EQ(table_positions(), "(100,100)(200,200)");
    EXPECT_EQ(floater_file(), file);
    click_item(dialog, IDCANCEL);
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 0);
}

struct LockCase {
    const char* name;
    int button;
    int count;
    std::string locks;
};

void PrintTo(const LockCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArrangeLocks : public ArrangeTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ArrangeLocks, SetEveryFloaterAndSave)
{
    const LockCase& c = GetParam();
    // One locked floater between two free ones gives either button at least one state to change.
    std::vector<Floater> floaters {{100, 100}, {200, 200, true}, {300, 300}};
    floaters.resize(size_t(c.count));
    load_floaters(floaters);
    // With the loaded file gone, what is read back below can only have been written by the button.
    remove_floater_file();
    HWND dialog = open_arrange();
    ASSERT_NE(dialog, nullptr);
    click_item(dialog, c.button);
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 1);
    EXPECT_EQ(table_locks(), c.locks);
    EXPECT_EQ(saved_locks(), c.locks);
    // These three characters are the one-digit count and its line end. Without floaters the lock
    // and position texts are empty either way, so this check is the one that shows a file was
    // written.
    EXPECT_EQ(floater_file().substr(0, 3), std::to_string(c.count) + "\r\n");
    std::vector<POINT> unmoved;
    for (const Floater& f : floaters)
        unmoved.push_back({f.x, f.y});
    EXPECT_EQ(saved_positions(), PositionText(unmoved));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ArrangeLocks,
    ::testing::Values(LockCase {"LockAll", IDC_ARRANGE_LOCKALL, 3, "111"},
                      LockCase {"FreeAll", IDC_ARRANGE_FREEALL, 3, "000"},
                      LockCase {"LockAllWithoutFloaters", IDC_ARRANGE_LOCKALL, 0, ""},
                      LockCase {"FreeAllWithoutFloaters", IDC_ARRANGE_FREEALL, 0, ""}),
    [](const ::testing::TestParamInfo<LockCase>& param) { return std::string(param.param.name); });

} // namespace
