// The icon browser over files of coloured icons: when it opens at all, its
// window and the icons it paints, the scroll bar's steps and thumb, picking
// by double click, the two buttons, and the thread's other windows meanwhile.
#include "edit_fixture.h"

#include "edit/conf_dialogs.h"
#include "resources/quordlg.h"

#include <atomic>

namespace {

// Counted by a window procedure on the application's thread and read on the test's, hence atomic.
std::atomic<int> g_heard {0};

// Counts one private message, so those that come with creating the window do not disturb the
// number.
LRESULT CALLBACK recorder_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 3)
        ++g_heard;
    return DefWindowProcA(window, message, wParam, lParam);
}

class IconBrowserTest : public EditTest {
protected:
    void SetUp() override
    {
        // The base has to come first: it sets up the thread that app().run uses below, and the
        // resources.
        EditTest::SetUp();
        app().run([&] {
            // The frame runs from (101, 80) to (521, 381). The centring test repeats these
            // numbers, so the two have to change together.
            m_owner = CreateWindowExA(0, "Static", "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 101, 80, 420, 301,
                                      nullptr, nullptr, nullptr, nullptr);
        });
        ASSERT_NE(m_owner, nullptr);
    }

    std::string five_icons() { return icon_file("five.ico", {kIconColours.begin(), kIconColours.begin() + 5}); }

    // Runs the browser on the file and answers its window once it shows.
    HWND open(const std::string& file, int number)
    {
        // A local copy lets the closure hold the handle and the file name by value; this function
        // returns while the browser still runs.
        HWND owner = m_owner;
        start([=] { return INT_PTR(IconBrowser(owner, file.c_str(), number)); });
        settle();
        // Null when the browser has already returned without a window, which the test of files
        // without a choice counts on.
        return FindWindowA("QuorBrowseWClass", nullptr);
    }

    // The pixel and mouse helpers take screen coordinates, while the tests think in the browser's
    // client area.
    static POINT screen_point(HWND browser, int x, int y)
    {
        POINT at {x, y};
        ClientToScreen(browser, &at);
        return at;
    }

    // The colour in the middle of the icon slot (0 to 4).
    static COLORREF slot_colour(HWND browser, int slot)
    {
        // Slots are 36 pixels apart from x = 20 and an icon is 32 wide, so 16 more is its middle.
        // Slot 2 gives 20 + 72 + 16 = 108, the centre of the 216-pixel client area.
        POINT at = screen_point(browser, 20 + 36 * slot + 16, 36);
        return QuorTestGetPixel(at.x, at.y);
    }

    // Each slot shows the icon of selection + slot - 2 of the file's, or white.
    static void expect_slots(HWND browser, int selection, int count = 5)
    {
        for (int slot = 0; slot < 5; ++slot) {
            // Slot 2 is the selected one. With selection 1 of five icons, slot 0 would be icon -1
            // and must be white, and slots 1 to 4 show icons 0 to 3. This works because none of
            // the icon colours is white.
            int index = selection + slot - 2;
            COLORREF expected = index >= 0 && index < count ? kIconColours[size_t(index)] : RGB(255, 255, 255);
            EXPECT_EQ(slot_colour(browser, slot), expected) << "slot " << slot << ", selection " << selection;
        }
    }

    // Both buttons have the same control id, so GetDlgItem could not tell them apart; their text
    // does.
    static HWND button(HWND browser, const char* text)
    {
        for (HWND child = GetWindow(browser, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (text_of(child) == text)
                return child;
        return nullptr;
    }

    void double_click(HWND browser, int x, int y)
    {
        POINT at = screen_point(browser, x, y);
        // Moves the test clock on, so that an earlier click does not pair with the first one here.
        // The two clicks that follow have no time between them and count as a double click.
        QuorTestAdvanceTime(1000);
        ASSERT_TRUE(QuorTestClick(at.x, at.y, QUOR_TEST_LEFT));
        ASSERT_TRUE(QuorTestClick(at.x, at.y, QUOR_TEST_LEFT));
        settle();
    }

    HWND m_owner = nullptr;
};

TEST_F(IconBrowserTest, FilesWithoutAChoiceReturnAtOnce)
{
    struct Case {
        const char* name;
        int expected;
    };
    icon_file("one.ico", {kIconColours[0]});
    files().write("notes.txt", "plain text\n");
    // A single icon leaves nothing to choose, so the answer is 0 even though 2 was asked for. A
    // file with no icons, missing or not, gives -1.
    const Case cases[] = {{"one.ico", 0}, {"missing.ico", -1}, {"notes.txt", -1}};
    for (const Case& c : cases) {
        open(files().file(c.name), 2);
        EXPECT_TRUE(finished()) << c.name;
        EXPECT_EQ(result(), c.expected) << c.name;
        EXPECT_EQ(FindWindowA("QuorBrowseWClass", nullptr), nullptr);
    }
}

TEST_F(IconBrowserTest, WindowCentredOnTheOwnerShowsFiveSlotsAroundTheSelection)
{
    std::string file = five_icons();
    HWND browser = open(file, 1);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(text_of(browser), file);
    EXPECT_EQ(GetWindow(browser, GW_OWNER), m_owner);
    EXPECT_FALSE(IsWindowEnabled(m_owner));
    EXPECT_EQ(style_of(browser) & WS_SYSMENU, 0u);

    RECT client {};
    GetClientRect(browser, &client);
    // Five slots of 36 pixels make 180, with 18 on either side: 216.
    EXPECT_EQ(client.right, 216);
    EXPECT_EQ(client.bottom, 112);
    RECT frame {};
    GetWindowRect(browser, &frame);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    // The owner's middle and the browser's half are each rounded down before the subtraction.
    // Vertically the middle is 461 / 2 = 230, so rounding once at the end could differ by a pixel.
    EXPECT_EQ(frame.left, (101 + 521) / 2 - width / 2);
    EXPECT_EQ(frame.top, (80 + 381) / 2 - height / 2);

    HWND bar = GetDlgItem(browser, IDC_BROWSE_SCROLLBAR);
    ASSERT_NE(bar, nullptr);
    // Values the range cannot have, so that a 0 read back was really set by the call.
    int low = -1;
    int high = -1;
    GetScrollRange(bar, SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 4);
    // The bar's position is the index of the selected icon, so the range ends at 4 for five icons.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1);
    RECT bar_rect {};
    GetWindowRect(bar, &bar_rect);
    POINT bar_at = screen_point(browser, 18, 54);
    EXPECT_EQ(bar_rect.left, bar_at.x);
    EXPECT_EQ(bar_rect.top, bar_at.y);
    EXPECT_EQ(bar_rect.right - bar_rect.left, 180);
    EXPECT_EQ(bar_rect.bottom - bar_rect.top, 16);
    for (const char* text : {"OK", "Cancel"}) {
        HWND child = button(browser, text);
        ASSERT_NE(child, nullptr) << text;
        EXPECT_EQ(GetDlgCtrlID(child), IDC_BROWSE_BUTTON);
    }

    expect_slots(browser, 1);
    // The floater's button face at (90, 18) frames the middle icon: its black
    // outer corner and its dark right edge show round the icon.
    POINT corner = screen_point(browser, 90, 18);
    EXPECT_EQ(QuorTestGetPixel(corner.x, corner.y), RGB(0, 0, 0));
    // The middle icon covers x 92 to 123, so 124 is the first column to its right, where the
    // face's edge shows.
    POINT edge = screen_point(browser, 90 + 34, 18 + 20);
    EXPECT_EQ(QuorTestGetPixel(edge.x, edge.y), RGB(128, 128, 128));

    click(button(browser, "OK"));
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 1);
    EXPECT_FALSE(IsWindow(browser));
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

// A number past the last icon becomes the last, 7 to 4 of five, and a negative one becomes 0; a
// valid 2 is left alone.
TEST_F(IconBrowserTest, StartingNumberIsKeptWithinTheIcons)
{
    std::string file = five_icons();
    for (auto [start_at, selected] : {std::pair {7, 4}, std::pair {-3, 0}, std::pair {2, 2}}) {
        HWND browser = open(file, start_at);
        ASSERT_NE(browser, nullptr);
        expect_slots(browser, selected);
        EXPECT_EQ(GetScrollPos(GetDlgItem(browser, IDC_BROWSE_SCROLLBAR), SB_CTL), selected);
        click(button(browser, "OK"));
        ASSERT_TRUE(finished());
        EXPECT_EQ(result(), selected) << "from " << start_at;
    }
}

struct ScrollCase {
    const char* name;
    int from;
    int code;
    // Goes into the high word of wParam, as the thumb codes carry it; 0 for the rest.
    int thumb;
    int to;
};

void PrintTo(const ScrollCase& c, std::ostream* out)
{
    *out << c.name;
}

class IconBrowserScroll : public IconBrowserTest, public ::testing::WithParamInterface<ScrollCase> {};

// Eight icons, so that a page step shows apart from a step to the end.
TEST_P(IconBrowserScroll, MovesTheSelectionWithinTheIcons)
{
    const ScrollCase& c = GetParam();
    HWND browser = open(icon_file("eight.ico", kIconColours), c.from);
    ASSERT_NE(browser, nullptr);
    HWND bar = GetDlgItem(browser, IDC_BROWSE_SCROLLBAR);
    // Sent to the browser in the bar's name, so each code is tested without having to hit the bar
    // with the mouse. The call returns once the message is handled, and settle then lets the
    // repaint finish.
    SendMessageA(browser, WM_HSCROLL, MAKEWPARAM(c.code, c.thumb), LPARAM(bar));
    settle();
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.to);
    expect_slots(browser, c.to, 8);
    click(button(browser, "OK"));
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), c.to);
}

// A page is five icons: 6 goes to 1 and 0 to 5. Past an end the selection stops there, so 3 - 5
// gives 0 and 5 + 5 gives 7. SB_ENDSCROLL moves nothing.
INSTANTIATE_TEST_SUITE_P(Codes, IconBrowserScroll,
                         ::testing::Values(ScrollCase {"LineLeft", 3, SB_LINELEFT, 0, 2},
                                           ScrollCase {"LineLeftAtStart", 0, SB_LINELEFT, 0, 0},
                                           ScrollCase {"LineRight", 1, SB_LINERIGHT, 0, 2},
                                           ScrollCase {"LineRightAtEnd", 7, SB_LINERIGHT, 0, 7},
                                           ScrollCase {"PageLeft", 6, SB_PAGELEFT, 0, 1},
                                           ScrollCase {"PageLeftPastStart", 3, SB_PAGELEFT, 0, 0},
                                           ScrollCase {"PageRight", 0, SB_PAGERIGHT, 0, 5},
                                           ScrollCase {"PageRightPastEnd", 5, SB_PAGERIGHT, 0, 7},
                                           ScrollCase {"ThumbPosition", 0, SB_THUMBPOSITION, 3, 3},
                                           ScrollCase {"ThumbTrack", 7, SB_THUMBTRACK, 1, 1},
                                           ScrollCase {"Left", 3, SB_LEFT, 0, 0},
                                           ScrollCase {"Right", 1, SB_RIGHT, 0, 7},
                                           ScrollCase {"EndScroll", 2, SB_ENDSCROLL, 0, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(IconBrowserTest, ArrowsOfTheBarStepTheSelection)
{
    HWND browser = open(five_icons(), 2);
    ASSERT_NE(browser, nullptr);
    // The bar covers x 18 to 198 and y 54 to 70 with 16-pixel arrows, so 8 pixels in from an end
    // is the middle of that arrow.
    POINT right_arrow = screen_point(browser, 18 + 180 - 8, 62);
    ASSERT_TRUE(QuorTestClick(right_arrow.x, right_arrow.y, QUOR_TEST_LEFT));
    settle();
    expect_slots(browser, 3);
    POINT left_arrow = screen_point(browser, 18 + 8, 62);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(QuorTestClick(left_arrow.x, left_arrow.y, QUOR_TEST_LEFT));
        settle();
    }
    expect_slots(browser, 1);
    click(button(browser, "Cancel"));
    ASSERT_TRUE(finished());
    // Cancel answers with the selection as it stands, 1 after the steps 2, 3, 2, 1, and not with
    // the 2 the browser was opened on.
    EXPECT_EQ(result(), 1);
}

TEST_F(IconBrowserTest, DraggedThumbMovesTheSelectionWhileDragging)
{
    HWND browser = open(five_icons(), 0);
    ASSERT_NE(browser, nullptr);
    // 16-pixel arrows and thumb leave 132 pixels of travel: 33 a step.
    POINT grab = screen_point(browser, 18 + 16 + 8, 62);
    // At position 0 the thumb sits right after the left arrow, so this is its middle. The button
    // goes down there and stays down over both moves.
    ASSERT_TRUE(QuorTestMouseMove(grab.x, grab.y));
    ASSERT_TRUE(QuorTestMouseButton(QUOR_TEST_LEFT, TRUE));
    settle();
    HWND bar = GetDlgItem(browser, IDC_BROWSE_SCROLLBAR);
    // Moves reach the bar's own loop as input, which a single round trip may
    // overtake.
    auto move_to = [&](int x, int position) {
        ASSERT_TRUE(QuorTestMouseMove(x, grab.y));
        // Stops as soon as the position is reached and gives up after 20 rounds, so a failure
        // shows in the checks that follow instead of hanging the test. The settle after the loop
        // lets the icons be painted.
        for (int round = 0; round < 20 && GetScrollPos(bar, SB_CTL) != position; ++round)
            settle();
        settle();
    };
    // At 33 pixels a step, 66 is two steps and 99 is three, both counted from where the thumb was
    // grabbed.
    move_to(grab.x + 66, 2);
    expect_slots(browser, 2);
    move_to(grab.x + 99, 3);
    expect_slots(browser, 3);
    ASSERT_TRUE(QuorTestMouseButton(QUOR_TEST_LEFT, FALSE));
    settle();
    expect_slots(browser, 3);
    EXPECT_FALSE(finished());
    click(button(browser, "OK"));
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 3);
}

TEST_F(IconBrowserTest, DoubleClickOnAnIconPicksItAndCloses)
{
    HWND browser = open(five_icons(), 3);
    ASSERT_NE(browser, nullptr);
    // This is the middle of slot 1. With icon 3 selected, that slot shows 3 + 1 - 2 = 2, so the
    // result is the icon clicked and not the one selected.
    double_click(browser, 20 + 36 + 16, 36);
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 2);
    EXPECT_FALSE(IsWindow(browser));
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

TEST_F(IconBrowserTest, DoubleClickOffTheIconsDoesNothing)
{
    HWND browser = open(five_icons(), 0);
    ASSERT_NE(browser, nullptr);
    // The empty first slot, the number above the strip, beside the strip.
    for (POINT at : {POINT {30, 36}, POINT {108, 9}, POINT {10, 36}, POINT {205, 36}}) {
        // With selection 0 the first slot stands for icon -2, and x = 10 and x = 205 lie outside
        // the strip from 18 to 198. None of these may close the browser or move the selection.
        double_click(browser, at.x, at.y);
        EXPECT_FALSE(finished()) << at.x << ", " << at.y;
    }
    expect_slots(browser, 0);
    click(button(browser, "Cancel"));
    ASSERT_TRUE(finished());
    EXPECT_EQ(result(), 0);
}

TEST_F(IconBrowserTest, OtherWindowsOfTheThreadHearTheirMessagesMeanwhile)
{
    HWND recorder = nullptr;
    // A window belongs to the thread that creates it, so the recorder has to be made on the thread
    // where the browser will run its loop.
    app().run([&] {
        WNDCLASSA wc {};
        wc.lpfnWndProc = recorder_proc;
        wc.lpszClassName = "EditTestRecorder";
        RegisterClassA(&wc);
        recorder = CreateWindowExA(0, "EditTestRecorder", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                   nullptr);
    });
    ASSERT_NE(recorder, nullptr);
    HWND browser = open(five_icons(), 0);
    ASSERT_NE(browser, nullptr);
    // Posted and not sent: a posted message waits in the thread's queue until a loop there
    // dispatches it. A browser loop that fetched just its own messages would leave the count at 0.
    ASSERT_TRUE(PostMessageA(recorder, WM_APP + 3, 0, 0));
    settle();
    EXPECT_EQ(g_heard.load(), 1);
    EXPECT_FALSE(finished());
    click(button(browser, "OK"));
    EXPECT_TRUE(finished());
}

} // namespace
