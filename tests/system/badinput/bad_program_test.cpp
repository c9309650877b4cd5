// Floaters whose program is missing, cannot be run or is a folder: a click
// or a dropped file brings up the launch thread's box with the command
// line, and the floater and its file stay as they were.
#include "system/floaters/floater_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// The box belongs to a thread that the floaters' own loop does not wait for, so both helpers poll
// against a deadline of five seconds instead of relying on one pump.
class BadProgram : public FloaterTest {
protected:
    // The launch box, from a thread of its own: it comes up a moment later.
    static HWND wait_for_box()
    {
        using namespace std::chrono;
        auto deadline = steady_clock::now() + seconds(5);
        HWND box = nullptr;
        while (steady_clock::now() < deadline) {
            pump();
            box = find_box();
            // A box found while it is still being built is passed over: its text and its OK button
            // are needed next, so it must be visible and have that button.
            if (box && IsWindowVisible(box) && GetDlgItem(box, IDOK))
                return box;
            std::this_thread::sleep_for(milliseconds(10));
        }
        // Null after the full five seconds. The drop test takes this as its proof that no further
        // box comes.
        return nullptr;
    }
    static void close(HWND box)
    {
        // Posted, not sent, since the box runs on another thread.
        ASSERT_TRUE(PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(box, IDOK))));
        using namespace std::chrono;
        auto deadline = steady_clock::now() + seconds(5);
        // Waits for the window to be gone; otherwise the next wait_for_box() could find this same
        // box and take it for the next launch's.
        while (IsWindow(box) && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(10));
        EXPECT_FALSE(IsWindow(box));
    }
};

TEST_F(BadProgram, AClickShowsTheLaunchFailureAndChangesNothing)
{
    dir().write("script", "#!/bin/sh\necho not allowed\n");
    // With no execute bit set for anyone, even the superuser cannot run the script.
    chmod(dir().file("script").c_str(), 0644);
    std::filesystem::create_directory(dir().file("folder"));
    std::filesystem::create_directory(dir().file("a folder"));
    struct Case {
        const char* name;
        std::string program, arguments, text;
    } cases[] = {
        { "missing", dir().file("no-such-program"), "", "File " + dir().file("no-such-program") + " not found" },
        { "missing with arguments", dir().file("no-such-program"), "-x notes.txt",
          "File " + dir().file("no-such-program") + " -x notes.txt not found" },
        { "missing folder", dir().file("gone/program"), "", "Path " + dir().file("gone/program") + " not found" },
        { "not executable", dir().file("script"), "", dir().file("script") + " is a bad .EXE file" },
        { "a folder", dir().file("folder"), "", dir().file("folder") + " is a bad .EXE file" },
        // Quoted on the command line, which the box shows as it is.
        { "a folder with a blank", dir().file("a folder"), "-v",
          "\"" + dir().file("a folder") + "\" -v is a bad .EXE file" },
    };
    // This count, the two size checks and the number of cases must agree.
    std::string file = "6\r\n";
    int left = 40;
    for (const Case& c : cases) {
        // Ten lines a floater: title, an empty icon file, program, arguments, folder, icon number,
        // 48, left, top and 0. The lefts run 40, 120, 200 and on to 440.
        file += std::string(c.name) + "\r\n\r\n" + c.program + "\r\n" + c.arguments + "\r\n" + dir().path() +
                "\r\n0\r\n48\r\n" + std::to_string(left) + "\r\n300\r\n0\r\n";
        left += 80;
    }
    write_floater_file(file);
    start_floaters();
    ASSERT_EQ(table().size(), 6u);

    left = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Aims 18 pixels inside the floater's corner, so the first click lands at (58, 318). The
        // cases must be walked in the order and steps used to write the file.
        ASSERT_TRUE(QuorTestClick(left + 18, 300 + 18, QUOR_TEST_LEFT));
        left += 80;
        HWND box = wait_for_box();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
        EXPECT_EQ(box_text(box), c.text);
        close(box);
    }
    EXPECT_EQ(table().size(), 6u);
    EXPECT_EQ(read_floater_file(), file);
}

TEST_F(BadProgram, EachFileDroppedOnAFloaterOfAMissingProgramHasItsBox)
{
    std::string program = dir().file("no-such-editor");
    start_floaters();
    // At (200, 200) the floater lies under the drop point (218, 218). Its own arguments are
    // missing from the expected texts because the dropped file's path takes their place.
    ASSERT_TRUE(add(entry("Editor", 200, 200, program.c_str(), "--unused")));
    dir().write("one.txt", "1");
    dir().write("two.txt", "2");
    std::string one = dir().file("one.txt");
    std::string two = dir().file("two.txt");
    LPCSTR paths[] = { one.c_str(), two.c_str() };
    ASSERT_TRUE(QuorTestDropFiles(218, 218, paths, 2));

    std::vector<std::string> texts;
    for (int i = 0; i < 2; ++i) {
        HWND box = wait_for_box();
        ASSERT_NE(box, nullptr);
        texts.push_back(box_text(box));
        close(box);
    }
    // Each launch has its own thread, so the two boxes may come in either order; sorting makes the
    // comparison independent of it.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string> { "File " + program + " " + one + " not found",
                                                 "File " + program + " " + two + " not found" }));
    EXPECT_EQ(wait_for_box(), nullptr);
}

} // namespace
