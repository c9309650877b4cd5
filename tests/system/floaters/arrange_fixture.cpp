/*
 * Sets up a 640 by 480 headless screen and a floater file, opens the arrange dialog on them and
 * turns the outcome into short texts that a test can compare. A test loads its floaters, opens the
 * dialog, ends it, and then reads the result from the table, the icon windows or the saved file.
 * The entries of the table and their windows are reached through app().run, and the file helpers
 * share the path that SetUp stores in m_file.
 */
#include "arrange_fixture.h"

#include "floaters/floaters.h"
#include "resources/resources.h"
#include "shell/font_metrics.h"
#include "shell/settings.h"

#include <cstdio>
#include <fstream>
#include <sstream>

std::string PositionText(const std::vector<POINT>& points)
{
    std::string text;
    for (const POINT& point : points)
        text += "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
    return text;
}

void ArrangeTest::SetUp()
{
    DialogTest::SetUp();
    QuorTestUseHeadless(kWidth, kHeight);
    ASSERT_TRUE(RegisterQuorvelResources(GetModuleHandleA(nullptr)));
    LoadFontAndMetrics();
    ASSERT_EQ(ScreenWidth, kWidth);
    ASSERT_EQ(ScreenHeight, kHeight);
    char directory[MAX_PATH] = "";
    ASSERT_NE(GetWindowsDirectoryA(directory, sizeof directory), 0u);
    m_file = std::string(directory) + "/quorflt.ini";
}

void ArrangeTest::TearDown()
{
    // Windows lets only the thread that created a window destroy it, so this runs where
    // InitFloaters ran. The loop takes its handles from the table and therefore comes before
    // CloseFloaters.
    app().run([] {
        for (int i = 0; i < FloaterCount; ++i) {
            DestroyWindow(Floaters[i].CaptionWindow);
            DestroyWindow(Floaters[i].IconWindow);
        }
        CloseFloaters();
    });
    DialogTest::TearDown();
}

void ArrangeTest::load_floaters(const std::vector<Floater>& floaters)
{
    std::string text = std::to_string(floaters.size()) + "\r\n";
    for (const Floater& f : floaters) {
        text += std::string(f.title) + "\r\n\r\n\r\n\r\n\r\n";
        // With the title and four empty texts above, these five numbers make the ten lines of a
        // floater: icon number, show code (48 for '0'), left, top and lock.
        for (int number : {0, int('0'), f.x, f.y, f.locked ? 1 : 0})
            text += std::to_string(number) + "\r\n";
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before InitFloaters reads it.
    std::ofstream(m_file, std::ios::binary) << text;
    BOOL loaded = FALSE;
    app().run([&] { loaded = InitFloaters(GetModuleHandleA(nullptr)); });
    ASSERT_TRUE(loaded);
    ASSERT_EQ(FloaterCount, int(floaters.size()));
    pump();
}

HWND ArrangeTest::open_arrange()
{
    // DialogBoxParamA returns only when the dialog ends, so it is started here and the window is
    // then looked for by its title.
    start([] {
        return DialogBoxParamA(GetModuleHandleA(nullptr), "ArrangeFloatersBox", nullptr, ArrangeFloatersDlgProc, 0);
    });
    return find_dialog("Arrange Floaters");
}

std::string ArrangeTest::table_positions()
{
    std::vector<POINT> points;
    app().run([&] {
        for (int i = 0; i < FloaterCount; ++i) {
            const RECT& r = Floaters[i].IconRect;
            EXPECT_EQ(r.right, r.left + FloaterWidth);
            EXPECT_EQ(r.bottom, r.top + FloaterHeight);
            points.push_back({r.left, r.top});
        }
    });
    return PositionText(points);
}

std::string ArrangeTest::window_positions()
{
    std::vector<POINT> points;
    app().run([&] {
        for (int i = 0; i < FloaterCount; ++i) {
            RECT r {};
            GetWindowRect(Floaters[i].IconWindow, &r);
            points.push_back({r.left, r.top});
        }
    });
    return PositionText(points);
}

std::vector<std::string> ArrangeTest::saved_lines()
{
    std::vector<std::string> lines;
    std::istringstream in(floater_file());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string ArrangeTest::saved_positions()
{
    std::vector<std::string> lines = saved_lines();
    std::string text;
    for (size_t first = 1; first + 10 <= lines.size(); first += 10)
        text += "(" + lines[first + 7] + "," + lines[first + 8] + ")";
    return text;
}

std::string ArrangeTest::table_locks()
{
    std::string text;
    app().run([&] {
        for (int i = 0; i < FloaterCount; ++i)
            text += std::to_string(Floaters[i].Immoveable);
    });
    return text;
}

std::string ArrangeTest::saved_locks()
{
    std::vector<std::string> lines = saved_lines();
    std::string text;
    for (size_t first = 1; first + 10 <= lines.size(); first += 10)
        text += lines[first + 9];
    return text;
}

std::string ArrangeTest::floater_file()
{
    std::ifstream in(m_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ArrangeTest::remove_floater_file()
{
    // std::remove fails for a file that is not there, so this also checks that there was one to
    // remove.
    ASSERT_EQ(std::remove(m_file.c_str()), 0);
}

void ArrangeTest::write_setting(const char* key, int value)
{
    ASSERT_TRUE(WriteIntSetting("Quorvel", key, value));
}

int ArrangeTest::setting(const char* key)
{
    return int(ReadIntSetting("Quorvel", key, -999));
}
