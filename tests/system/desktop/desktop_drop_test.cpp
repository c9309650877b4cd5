// Files dropped on the desktop surface become floaters centred on the drop
// point, within the screen and the limit of 64, unless the restriction
// forbids new floaters.
#include "desktop_fixture.h"

#include "floaters/floaters.h"
#include "shell/app_entry.h"
#include "shell/desktop_surface.h"
#include "shell/show_error.h"

#include <cstring>

namespace {

// The tests compare box texts for equality, so this must match character for character, including
// the two spaces after the full stop.
constexpr const char* kMaximumText =
    "You have the maximum number of floaters on your desktop.  You will have to delete some before you "
    "can add any more.";

// The list only borrows pointers from paths, which outlive the call, and keeps their order. A
// failed assertion here leaves this helper, not the test that called it.
void drop(int x, int y, const std::vector<std::string>& paths)
{
    std::vector<LPCSTR> list;
    for (const std::string& path : paths)
        list.push_back(path.c_str());
    ASSERT_TRUE(QuorTestDropFiles(x, y, list.data(), UINT(list.size())));
}

TEST_F(DesktopTest, DroppedFilesLieCentredOnTheDropPointAndOnTheScreen)
{
    start();
    // Floaters are 36 square. The first is centred on the drop point, 100 - 18 = 82, and each
    // further one lies 9 pixels right and down. Places are clamped to the screen: 639 - 18 = 621
    // becomes 640 - 36 = 604. The offset is added before the clamp: dropping at y 3 gives -15 and
    // then -6, so both floaters end at 0.
    struct Case {
        int x, y, files;
        std::vector<POINT> places;
    } cases[] = {
        { 0, 0, 1, { { 0, 0 } } },
        { kScreenWidth - 1, kScreenHeight - 1, 1, { { kScreenWidth - 36, kScreenHeight - 36 } } },
        { 100, 100, 3, { { 82, 82 }, { 91, 91 }, { 100, 100 } } },
        { 300, 3, 2, { { 282, 0 }, { 291, 0 } } },
    };
    // The cases share one desktop and nothing is removed between them, so the total runs through
    // 1, 2, 5 and 7.
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        std::vector<std::string> files;
        for (int i = 0; i < c.files; ++i)
            files.push_back(program("Tool" + std::to_string(i)));
        drop(c.x, c.y, files);
        run();
        ASSERT_EQ(FloaterCount, expected + c.files);
        for (int i = 0; i < c.files; ++i) {
            // New floaters are appended in the order of the dropped files, so this case's entries
            // start after those of the earlier cases.
            const AppEntry& floater = Floaters[expected + i];
            EXPECT_EQ(floater.IconRect.left, c.places[i].x);
            EXPECT_EQ(floater.IconRect.top, c.places[i].y);
            EXPECT_EQ(floater.IconRect.right, c.places[i].x + 36);
            EXPECT_EQ(floater.IconRect.bottom, c.places[i].y + 36);
        }
        expected += c.files;
        // Each add rewrites the file at once.
        EXPECT_EQ(saved_count(), std::to_string(expected));
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DesktopTest, ADroppedPathKeepsItsCase)
{
    start();
    std::string path = program("MixedCase.Tool");
    drop(50, 50, { path });
    run();
    ASSERT_EQ(FloaterCount, 1);
    EXPECT_STREQ(Floaters[0].Program, path.c_str());
    // The title is the file name without its extension, in the same case as the path.
    EXPECT_STREQ(Floaters[0].Title, "MixedCase");
    // The path is also looked for in the saved file, since a change of case there would only show
    // after the next start.
    EXPECT_NE(windows_dir().read("quorflt.ini").find(path), std::string::npos);
}

TEST_F(DesktopTest, DropsPastTheLimitAreCutOffWithOneMessageEach)
{
    write_floater_file(62);
    start();
    ASSERT_EQ(FloaterCount, 62);
    std::vector<std::string> five;
    for (int i = 0; i < 5; ++i)
        five.push_back(program("More" + std::to_string(i)));
    // The drop sees 62 floaters and posts all five; the adds stop at 64.
    drop(200, 200, five);
    run();
    EXPECT_EQ(FloaterCount, 64);
    EXPECT_EQ(saved_count(), "64");
    // Of the five posted adds two fill the places 63 and 64, and the other three are refused with
    // a box each.
    EXPECT_EQ(boxes(), std::vector<std::string>(3, kMaximumText));

    // A full table already stops the drop itself: one message, nothing posted.
    drop(300, 300, { five[0], five[1] });
    run();
    EXPECT_EQ(FloaterCount, 64);
    // Three boxes from the first drop and one from the second, although the second brought two
    // files.
    EXPECT_EQ(boxes().size(), 4u);
}

TEST_F(DesktopTest, TheRestrictionTurnsDropsAndAddedEntriesAwaySilently)
{
    // Written before start() so that the restriction is in place before anything is dropped or
    // posted.
    write_settings("[Restrictions]\r\nDisableCreateFloater=1\r\n");
    start();
    drop(100, 100, { program("Tool") });
    // The entry is posted, so the surface reads it only once run() handles messages. After
    // posting, the test neither uses nor deletes it.
    auto* entry = new AppEntry {};
    std::strcpy(entry->Title, "From the menu");
    std::strcpy(entry->Program, program("Tool").c_str());
    entry->IconRect = { 10, 10, 0, 0 };
    ASSERT_TRUE(PostMessageA(DesktopSurface, WM_ADDENTRY, 0, LPARAM(entry)));
    run();
    EXPECT_EQ(FloaterCount, 0);
    // An empty count is what saved_count returns when there is no floater file, so the refused
    // entries caused no save.
    EXPECT_EQ(saved_count(), "");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DesktopTest, AnAddedEntryBecomesAFloaterWhereItAsks)
{
    start();
    auto* entry = new AppEntry {};
    std::strcpy(entry->Title, "From the menu");
    std::strcpy(entry->Program, program("Tool").c_str());
    // A character digit, not the number zero.
    entry->ShowCode = '0';
    // Only the left and top corner is given; right and bottom stay zero.
    entry->IconRect = { 120, 140, 0, 0 };
    ASSERT_TRUE(PostMessageA(DesktopSurface, WM_ADDENTRY, 0, LPARAM(entry)));
    run();
    ASSERT_EQ(FloaterCount, 1);
    EXPECT_STREQ(Floaters[0].Title, "From the menu");
    EXPECT_EQ(Floaters[0].IconRect.left, 120);
    EXPECT_EQ(Floaters[0].IconRect.top, 140);
    EXPECT_EQ(saved_count(), "1");
}

} // namespace
