// What the user does with a floater: clicks and double clicks that start
// its program, drags that move it (snapping with Shift or Control), files
// dropped on it, and its configuration dialog with editing and deleting.
#include "floater_fixture.h"

#include "resources/quordlg.h"

#include <algorithm>
#include <filesystem>

namespace {

// Puts one known floater at 200, 200 and splits the mouse work into press, move and release, so
// that a test can look at the state in the middle of a drag. Each step pumps until idle before it
// returns, so checks see its result.
class FloaterUse : public FloaterTest {
protected:
    // The floater's middle on the screen.
    static constexpr int kLeft = 200;
    static constexpr int kTop = 200;
    // Half of the 36-pixel icon window. A drop that centres the floater under the pointer
    // therefore places its corner at the pointer minus 18.
    static constexpr int kX = kLeft + 18;
    static constexpr int kY = kTop + 18;

    // One floater that starts the recorder with two arguments in the
    // Windows directory; the file written in a spelling that a save would
    // change, so that an untouched file shows.
    void start_with_recorder(const char* immoveable = "0")
    {
        m_program = recorder();
        // The blank after the count and the plus signs before the coordinates are the telltales: a
        // save writes "1" and "200", so even a save of unchanged values makes file_untouched()
        // false.
        m_untouched = "1 \r\nRecorder\r\n\r\n" + m_program + "\r\none two\r\n" + dir().path() +
                      "\r\n0\r\n48\r\n+200\r\n+200\r\n" + immoveable + "\r\n";
        write_floater_file(m_untouched);
        start_floaters();
        ASSERT_EQ(table().size(), 1u);
    }
    bool file_untouched() const { return read_floater_file() == m_untouched; }
    std::string expected_start() const
    {
        // The recorder logs its directory with symbolic links resolved, so the expected path has
        // to be resolved the same way.
        return std::filesystem::canonical(dir().path()).string() + " [one][two]";
    }

    static void press_at(int x, int y)
    {
        ASSERT_TRUE(QuorTestMouseMove(x, y));
        ASSERT_TRUE(QuorTestMouseButton(QUOR_TEST_LEFT, TRUE));
        pump();
    }
    static void move_to(int x, int y)
    {
        ASSERT_TRUE(QuorTestMouseMove(x, y));
        pump();
    }
    static void release(UINT held = 0)
    {
        // The keys go down only now, just before the button comes up, so the move itself happens
        // without them. With held at 0 neither key matches.
        for (UINT key : { UINT(VK_SHIFT), UINT(VK_CONTROL) }) {
            if (held == key || held == 0xFFFF) {
                ASSERT_TRUE(QuorTestKey(key, TRUE));
            }
        }
        ASSERT_TRUE(QuorTestMouseButton(QUOR_TEST_LEFT, FALSE));
        pump();
        // Let go only after the pump above: the floater must handle the button release while the
        // keys are still down, or the snapping cases would see no key.
        for (UINT key : { UINT(VK_SHIFT), UINT(VK_CONTROL) }) {
            if (held == key || held == 0xFFFF) {
                ASSERT_TRUE(QuorTestKey(key, FALSE));
            }
        }
        pump();
    }
    // A press on the floater and a move that leaves the dead zone.
    void start_drag()
    {
        press_at(kX, kY);
        // Three pixels each way is enough to begin a drag, while a move of one pixel still counts
        // as a click.
        move_to(kX + 3, kY + 3);
    }
    HWND capture()
    {
        HWND held = nullptr;
        // GetCapture answers only for the calling thread, so asking from the test thread would
        // give null even during a drag.
        on_shell([&] { held = GetCapture(); });
        return held;
    }
    // Reads the table rather than the window, so tests can check the two against each other. An
    // empty table makes at() throw.
    POINT place() { return { table().at(0).IconRect.left, table().at(0).IconRect.top }; }

    // Opens the floater's configuration dialog with a right click.
    HWND configure(int x = kX, int y = kY)
    {
        // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
        // The result is null when no dialog opened, which callers have to check.
        EXPECT_TRUE(QuorTestClick(x, y, QUOR_TEST_RIGHT));
        pump();
        return FindWindowA("#32770", "Configure");
    }
    void press_button(HWND dialog, int id)
    {
        // Posted so that the test thread is not held up when the button leads to another box, as
        // deleting does. Whether the dialog closed is left to the caller.
        ASSERT_TRUE(PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id))));
        pump();
    }

    std::string m_program;
    std::string m_untouched;
};

struct ClickCase {
    const char* name;
    const char* single_clicks;
    bool double_click;
    size_t starts;
};

// gtest finds this overload by argument type and prints the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << c.name;
}

class FloaterClick : public FloaterUse, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(FloaterClick, StartsTheProgramOnTheClickThatSingleClicksAsksFor)
{
    const ClickCase& c = GetParam();
    setting("QuorMenu", "SingleClicks", c.single_clicks);
    start_with_recorder();
    ASSERT_TRUE(QuorTestClick(kX, kY, QUOR_TEST_LEFT));
    // The second click follows at the same point with no pump in between, so that the two are
    // close enough in time to form a double click.
    if (c.double_click) {
        ASSERT_TRUE(QuorTestClick(kX, kY, QUOR_TEST_LEFT));
    }
    pump();
    // For a case with no starts this only waits out the settling time, which gives an unwanted
    // start the chance to appear. The same wait would reveal a second start from a double click
    // where one is expected.
    std::vector<std::string> starts = wait_for_starts(c.starts);
    ASSERT_EQ(starts.size(), c.starts);
    for (const std::string& start : starts)
        EXPECT_EQ(start, expected_start());
    EXPECT_EQ(find_box(), nullptr);
    EXPECT_TRUE(file_untouched());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FloaterClick,
    ::testing::Values(ClickCase { "SingleClickWithSingleClicks", "1", false, 1 },
                      ClickCase { "DoubleClickWithSingleClicksStartsOnce", "1", true, 1 },
                      ClickCase { "SingleClickWithDoubleClicks", "0", false, 0 },
                      ClickCase { "DoubleClickWithDoubleClicks", "0", true, 1 }),
    [](const ::testing::TestParamInfo<ClickCase>& param) { return std::string(param.param.name); });

TEST_F(FloaterUse, AOnePixelMoveIsStillAClick)
{
    start_with_recorder();
    press_at(kX, kY);
    move_to(kX + 1, kY - 1);
    // No SingleClicks setting is written in this test, so the start expected below also shows that
    // a single click is enough by default.
    release();
    EXPECT_EQ(wait_for_starts(1).size(), 1u);
    EXPECT_EQ(place().x, kLeft);
    EXPECT_EQ(capture(), nullptr);
}

struct DragCase {
    const char* name;
    UINT key;  // held at the release; 0xFFFF: both
    POINT release;
    POINT place;
};

void PrintTo(const DragCase& c, std::ostream* out)
{
    *out << c.name;
}

class FloaterDrag : public FloaterUse, public ::testing::WithParamInterface<DragCase> {};

TEST_P(FloaterDrag, PutsTheFloatersMiddleUnderThePointerOrOnTheGrid)
{
    const DragCase& c = GetParam();
    start_with_recorder();
    press_at(kX, kY);
    // Taken after the press but before the move, so it is the cursor that the end of the drag has
    // to bring back.
    HCURSOR before = GetCursor();
    move_to(kX + 3, kY + 3);
    HWND icon = table().at(0).IconWindow;
    EXPECT_EQ(capture(), icon);
    EXPECT_NE(FloaterDragCursor, nullptr);
    EXPECT_EQ(GetCursor(), FloaterDragCursor);
    // Only the cursor shows the drag.
    EXPECT_EQ(place().x, kLeft);
    move_to(c.release.x, c.release.y);
    release(c.key);

    EXPECT_EQ(place().x, c.place.x);
    EXPECT_EQ(place().y, c.place.y);
    RECT window = rect_of(icon);
    EXPECT_EQ(window.left, c.place.x);
    EXPECT_EQ(window.top, c.place.y);
    // The icon window is 36 pixels high and the caption lies one pixel below it, hence 37.
    EXPECT_EQ(rect_of(table().at(0).CaptionWindow).top, c.place.y + 37);
    EXPECT_EQ(capture(), nullptr);
    EXPECT_EQ(GetCursor(), before);
    // The dropped position must already be on disk, written without the plus signs of the original
    // file. Searching from the 48 line ties the two numbers to the floater's coordinates.
    std::string saved = read_floater_file();
    EXPECT_NE(saved.find("\r\n48\r\n" + std::to_string(c.place.x) + "\r\n" + std::to_string(c.place.y) + "\r\n"),
              std::string::npos)
        << saved;
    // A drag starts nothing.
    EXPECT_TRUE(wait_for_starts(0).empty());
}

// The pointer is snapped first and 18 taken off afterwards. With Shift, 100 goes to 99, the
// nearest multiple of 9, and gives 81; with Control it goes to 108, a multiple of 36, and gives
// 90. In HalvesGoUp 103 goes down to 99 and 104 up to 108. Near the edge 1020 - 18 = 1002 is held
// at 1024 - 36 = 988, and 742 at 768 - 36 = 732.
INSTANTIATE_TEST_SUITE_P(
    Releases, FloaterDrag,
    ::testing::Values(DragCase { "NoKey", 0, { 100, 100 }, { 82, 82 } },
                      DragCase { "ShiftSnapsToNine", VK_SHIFT, { 100, 100 }, { 81, 81 } },
                      DragCase { "ControlSnapsToThirtySix", VK_CONTROL, { 100, 100 }, { 90, 90 } },
                      DragCase { "ControlWinsOverShift", 0xFFFF, { 100, 100 }, { 90, 90 } },
                      DragCase { "HalvesGoUp", VK_SHIFT, { 103, 104 }, { 81, 90 } },
                      DragCase { "NearTheRightEdge", 0, { 1020, 760 }, { 988, 732 } }),
    [](const ::testing::TestParamInfo<DragCase>& param) { return std::string(param.param.name); });

struct StayCase {
    const char* name;
    // Written as the last line of the floater's record in the file.
    const char* immoveable;
    bool disabled_before;
    bool disabled_at_release;
    bool back_to_start;
};

void PrintTo(const StayCase& c, std::ostream* out)
{
    *out << c.name;
}

class FloaterStays : public FloaterUse, public ::testing::WithParamInterface<StayCase> {};

TEST_P(FloaterStays, WhenItMayNotMoveOrIsLetGoWhereTheDragBegan)
{
    const StayCase& c = GetParam();
    if (c.disabled_before)
        setting("Restrictions", "DisableMoveFloater", "1");
    start_with_recorder(c.immoveable);
    start_drag();
    // Set while the drag is under way: the restriction has to hold at the release too, not just
    // when the drag begins.
    if (c.disabled_at_release)
        setting("Restrictions", "DisableMoveFloater", "1");
    // With back_to_start the pointer stays where start_drag left it, at 221, 221. Centring the
    // floater there would put it at 203, but it has to remain at 200.
    if (!c.back_to_start)
        move_to(400, 400);
    release();
    EXPECT_EQ(place().x, kLeft);
    EXPECT_EQ(place().y, kTop);
    EXPECT_EQ(rect_of(table().at(0).IconWindow).left, kLeft);
    EXPECT_EQ(capture(), nullptr);
    EXPECT_TRUE(file_untouched());
    // A drag that ends without a move must not turn into a click either.
    EXPECT_TRUE(wait_for_starts(0).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FloaterStays,
    ::testing::Values(StayCase { "Immoveable", "1", false, false, false },
                      StayCase { "DisableMoveFloater", "0", true, false, false },
                      StayCase { "DisabledDuringTheDrag", "0", false, true, false },
                      StayCase { "ReleasedAtTheStartPoint", "0", false, false, true }),
    [](const ::testing::TestParamInfo<StayCase>& param) { return std::string(param.param.name); });

TEST_F(FloaterUse, FilesDroppedOnAFloaterStartItsProgramOncePerFile)
{
    start_with_recorder();
    std::string first = dir().file("letter.txt");
    std::string second = dir().file("my notes.txt");
    const char* files[] = { first.c_str(), second.c_str() };
    ASSERT_TRUE(QuorTestDropFiles(kX, kY, files, 2));
    pump();
    std::vector<std::string> starts = wait_for_starts(2);
    // The two programs run independently and may log in either order, so both lists are sorted
    // before they are compared.
    std::sort(starts.begin(), starts.end());
    std::string in = std::filesystem::canonical(dir().path()).string() + " ";
    // The floater's own arguments are not used; a name with a blank stays
    // one argument.
    std::vector<std::string> expected = { in + "[" + first + "]", in + "[" + second + "]" };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(starts, expected);
    EXPECT_TRUE(file_untouched());
}

TEST_F(FloaterUse, ConfigurationOkWritesTheEditedFieldsAndABlankTitleMeansNoCaption)
{
    start_with_recorder();
    HWND dialog = configure();
    ASSERT_NE(dialog, nullptr);
    // Opened with no owner, on a copy of the floater.
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), nullptr);
    char title[64] {};
    GetDlgItemTextA(dialog, IDC_CONF_TITLE, title, sizeof title);
    EXPECT_STREQ(title, "Recorder");
    // A single blank, not an empty text: the table and the file below must both hold an empty
    // title, so the blank is stripped on OK.
    ASSERT_TRUE(SetDlgItemTextA(dialog, IDC_CONF_TITLE, " "));
    ASSERT_TRUE(SetDlgItemTextA(dialog, IDC_CONF_ARGUMENTS, "three"));
    SendDlgItemMessageA(dialog, IDC_CONF_IMMOVEABLE, BM_SETCHECK, BST_CHECKED, 0);
    press_button(dialog, IDOK);
    EXPECT_FALSE(IsWindow(dialog));

    AppEntry f = table().at(0);
    EXPECT_STREQ(f.Title, "");
    EXPECT_STREQ(f.Arguments, "three");
    EXPECT_EQ(f.Immoveable, 1);
    EXPECT_FALSE(IsWindowVisible(f.CaptionWindow));
    // A complete rewrite in the saved spelling: "1" and "200" without the extra characters, an
    // empty title line, and 1 at the end for the checked box.
    EXPECT_EQ(read_floater_file(), "1\r\n\r\n\r\n" + m_program + "\r\nthree\r\n" + dir().path() +
                                       "\r\n0\r\n48\r\n200\r\n200\r\n1\r\n");
    // The new arguments are what a click starts.
    ASSERT_TRUE(QuorTestClick(kX, kY, QUOR_TEST_LEFT));
    pump();
    std::vector<std::string> starts = wait_for_starts(1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], std::filesystem::canonical(dir().path()).string() + " [three]");
}

TEST_F(FloaterUse, ConfigurationOkRenamesBothWindows)
{
    start_with_recorder();
    HWND dialog = configure();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(SetDlgItemTextA(dialog, IDC_CONF_TITLE, "Renamed"));
    press_button(dialog, IDOK);
    ASSERT_FALSE(IsWindow(dialog));

    AppEntry f = table().at(0);
    // The title is the window text of both windows, so a rename has to reach each of them, not
    // just the painted caption.
    for (HWND window : { f.IconWindow, f.CaptionWindow }) {
        char text[64] {};
        GetWindowTextA(window, text, sizeof text);
        EXPECT_STREQ(text, "Renamed");
    }
}

TEST_F(FloaterUse, ConfigurationCancelChangesNothing)
{
    start_with_recorder();
    HWND dialog = configure();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(SetDlgItemTextA(dialog, IDC_CONF_TITLE, "Changed"));
    ASSERT_TRUE(SetDlgItemTextA(dialog, IDC_CONF_PROGRAM, "/bin/other"));
    press_button(dialog, IDCANCEL);
    EXPECT_FALSE(IsWindow(dialog));
    AppEntry f = table().at(0);
    EXPECT_STREQ(f.Title, "Recorder");
    EXPECT_EQ(std::string(f.Program), m_program);
    EXPECT_TRUE(IsWindowVisible(f.CaptionWindow));
    // Stronger than comparing fields: writing the same values back would also show, because a save
    // spells them differently.
    EXPECT_TRUE(file_untouched());
}

TEST_F(FloaterUse, DisableEditFloaterOpensNoDialog)
{
    setting("Restrictions", "DisableEditFloater", "1");
    start_with_recorder();
    EXPECT_EQ(configure(), nullptr);
    EXPECT_TRUE(file_untouched());
}

struct DeleteCase {
    const char* name;
    const char* confirm;
    int answer;  // 0: no question expected
    bool deleted;
};

void PrintTo(const DeleteCase& c, std::ostream* out)
{
    *out << c.name;
}

class FloaterDelete : public FloaterUse, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(FloaterDelete, RemovesTheFloaterFromTheTableAndTheFileOnceConfirmed)
{
    const DeleteCase& c = GetParam();
    setting("QuorMenu", "ConfirmDelete", c.confirm);
    start_floaters();
    // Places the three at left 100, 200 and 300, in table order, so that B is the middle entry and
    // its removal has to close a gap.
    for (const char* title : { "A", "B", "C" })
        ASSERT_TRUE(add(entry(title, 100 + 100 * (title[0] - 'A'), 100)));
    const std::string before = read_floater_file();
    // Kept from before the deletion, because afterwards the table no longer holds the handles
    // needed to check that B's windows are gone.
    AppEntry b = table().at(1);

    // The middle of B: 200 + 18 across and 100 + 18 down.
    HWND dialog = configure(218, 118);
    ASSERT_NE(dialog, nullptr);
    press_button(dialog, IDC_CONF_DELETE);
    // The dialog is already gone when the question is up. The two cannot be confused, as find_box
    // looks for the title "Quorvel" and not "Configure".
    EXPECT_FALSE(IsWindow(dialog));
    HWND question = find_box();
    if (c.answer) {
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(box_text(question), "Are you sure you want to delete B?");
        EXPECT_NE(GetDlgItem(question, IDYES), nullptr);
        EXPECT_NE(GetDlgItem(question, IDNO), nullptr);
        answer(question, c.answer);
    } else {
        EXPECT_EQ(question, nullptr);
    }

    std::vector<AppEntry> t = table();
    // A refusal must leave the entry, its window and the file as they were; the checks after this
    // block hold only for a deletion.
    if (!c.deleted) {
        ASSERT_EQ(t.size(), 3u);
        EXPECT_STREQ(t[1].Title, "B");
        EXPECT_TRUE(IsWindow(b.IconWindow));
        EXPECT_EQ(read_floater_file(), before);
        return;
    }
    ASSERT_EQ(t.size(), 2u);
    EXPECT_STREQ(t[0].Title, "A");
    EXPECT_STREQ(t[1].Title, "C");
    EXPECT_FALSE(IsWindow(b.IconWindow));
    EXPECT_FALSE(IsWindow(b.CaptionWindow));
    std::string after = read_floater_file();
    EXPECT_EQ(after.substr(0, 6), "2\r\nA\r\n");
    EXPECT_EQ(after.find("B\r\n"), std::string::npos);
    EXPECT_LT(after.find("A\r\n"), after.find("C\r\n"));
    // The floater after it answers at its own place still.
    HWND next = configure(318, 118);
    // C has moved from index 2 to index 1, so its window must lead to the entry at the new index
    // and not to a remembered one.
    ASSERT_NE(next, nullptr);
    char title[8] {};
    GetDlgItemTextA(next, IDC_CONF_TITLE, title, sizeof title);
    EXPECT_STREQ(title, "C");
    // Closed here because TearDown skips CloseFloaters while a dialog is still open.
    press_button(next, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FloaterDelete,
    ::testing::Values(DeleteCase { "ConfirmedYes", "1", IDYES, true },
                      DeleteCase { "ConfirmedNo", "1", IDNO, false },
                      DeleteCase { "WithoutQuestion", "0", 0, true }),
    [](const ::testing::TestParamInfo<DeleteCase>& param) { return std::string(param.param.name); });

} // namespace
