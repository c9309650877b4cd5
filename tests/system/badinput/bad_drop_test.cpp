// Drops on the empty desktop that cannot all become floaters: a hundred
// files at once, of which the first 64 become floaters and are saved and
// each of the other 36 says that the desktop is full; and names too long
// for a floater's program, which are refused whole.
#include "system/desktop/desktop_fixture.h"

#include "floaters/floaters.h"
#include "shell/desktop_surface.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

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

// A program whose full path is exactly `length` characters long.
std::string program_of_length(const TempDir& dir, size_t length)
{
    std::string path = dir.path();
    while (path.size() + 1 + 200 < length) {
        path += "/" + std::string(100, 'd');
        std::filesystem::create_directory(path);
    }
    path += "/" + std::string(length - path.size() - 1, 'p');
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    dir.write(path.substr(dir.path().size() + 1), "#!/bin/sh\n");
    chmod(path.c_str(), 0755);
    return path;
}

TEST_F(DesktopTest, ANameTooLongForAFloaterIsRefusedWhole)
{
    start();
    TempDir deep;
    const std::string longest = program_of_length(deep, 255);
    const std::string too_long = program_of_length(deep, 256);
    const std::string far_too_long = program_of_length(deep, 1000);
    std::vector<LPCSTR> list = { too_long.c_str(), longest.c_str(), far_too_long.c_str() };
    ASSERT_TRUE(QuorTestDropFiles(100, 100, list.data(), UINT(list.size())));
    run();

    ASSERT_EQ(FloaterCount, 1);
    EXPECT_EQ(Floaters[0].Program, longest);
    const std::string refused =
        "The name of a dropped file is longer than 255 characters.  It cannot become a floater.";
    EXPECT_EQ(boxes(), std::vector<std::string>(2, refused));
    EXPECT_EQ(saved_count(), "1");
    EXPECT_NE(windows_dir().read("quorflt.ini").find(longest + "\r\n"), std::string::npos);
}

} // namespace
