// A hundred files dropped on the empty desktop at once: the first 64 become
// floaters and are saved, each of the other 36 says that the desktop is
// full, and the program goes on.
#include "system/desktop/desktop_fixture.h"

#include "floaters/floaters.h"
#include "shell/desktop_surface.h"

namespace {

constexpr const char* kMaximumText =
    "You have the maximum number of floaters on your desktop.  You will have to delete some before you "
    "can add any more.";

TEST_F(DesktopTest, AHundredDroppedFilesMakeSixtyFourFloaters)
{
    start();
    std::vector<std::string> paths;
    for (int i = 0; i < 100; ++i)
        paths.push_back(program("tool" + std::to_string(i)));
    std::vector<LPCSTR> list;
    for (const std::string& path : paths)
        list.push_back(path.c_str());
    ASSERT_TRUE(QuorTestDropFiles(20, 20, list.data(), UINT(list.size())));
    run();

    ASSERT_EQ(FloaterCount, 64);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(Floaters[i].Program, paths[size_t(i)]);
        // Each a step of 9 further down and right, kept on the screen.
        EXPECT_EQ(Floaters[i].IconRect.left, std::min(2 + 9 * i, kScreenWidth - 36));
        EXPECT_EQ(Floaters[i].IconRect.top, std::min(2 + 9 * i, kScreenHeight - 36));
    }
    EXPECT_EQ(boxes(), std::vector<std::string>(36, kMaximumText));

    std::string file = windows_dir().read("quorflt.ini");
    EXPECT_EQ(saved_count(), "64");
    EXPECT_NE(file.find(paths[63] + "\r\n"), std::string::npos);
    EXPECT_EQ(file.find(paths[64] + "\r\n"), std::string::npos);

    // Still running: the next drop is turned away by the drop itself.
    ASSERT_TRUE(QuorTestDropFiles(600, 50, list.data(), 2));
    run();
    EXPECT_EQ(FloaterCount, 64);
    EXPECT_EQ(boxes().size(), 37u);
    EXPECT_EQ(windows_dir().read("quorflt.ini"), file);
}

} // namespace
