// What the floater tests share: a headless screen, the floaters running on
// a thread of their own over a stand-in desktop surface, as they run on the
// shell's thread, while the test plays the user with injected input, reads
// and answers the boxes they show, and looks at their windows and files.
#pragma once

#include "floaters/floaters.h"

#include <windows.h>
#include <win/testing.h>

#include "support/other_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FloaterTest : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    void SetUp() override;
    void TearDown() override;

    const TempWindowsDir& dir() const { return m_dir; }
    // The default floater file.
    std::string floater_file() const { return m_dir.file("quorflt.ini"); }
    void write_floater_file(const std::string& content) const { m_dir.write("quorflt.ini", content); }
    std::string read_floater_file() const { return m_dir.read("quorflt.ini"); }
    static void setting(const char* section, const char* key, const char* value);

    // Brings the floaters up on their thread (resources, metrics, the stand-in
    // desktop surface, InitFloaters) and waits until they are idle; a box
    // that InitFloaters shows is left open for the test.
    void start_floaters();
    // Writes the floater file, starts the floaters and checks what they
    // made of it: the box shown (%F stands for the file's name; empty:
    // none), the number of floaters and the file afterwards (empty: as it
    // was written).
    void expect_loaded(const std::string& content, size_t loaded, const std::string& message,
                       const std::string& file_after);
    // Runs code on the floaters' thread and waits for it; post() does not
    // wait (for code that may show a box).
    void on_shell(const std::function<void()>& work);
    void post_shell(std::function<void()> work);

    static void pump() { ASSERT_TRUE(QuorTestRunUntilIdle()); }

    // The open box titled "Quorvel" (null when none), its text, and closing
    // it with one of its buttons.
    static HWND find_box();
    static std::string box_text(HWND box);
    static void answer(HWND box, int id);
    // The text of the box that is up, which is then closed with OK; empty
    // when none is up.
    static std::string take_error();

    // A copy of the table, and of one floater's windows' screen rectangles.
    std::vector<AppEntry> table();
    static RECT rect_of(HWND window);

    // A floater record for AddFloater.
    static AppEntry entry(const char* title, int left, int top, const char* program = "",
                          const char* arguments = "");
    bool add(const AppEntry& e);

    // A program that appends one line per start to log(): its directory, a
    // blank, then each argument in brackets.
    std::string recorder();
    std::string log_file() const { return m_dir.file("starts.log"); }
    // Waits until the log has at least `count` lines (at most a few
    // seconds), then a moment more to let a surplus start show, and answers
    // the lines.
    std::vector<std::string> wait_for_starts(size_t count);

    // The stand-in desktop surface.
    HWND surface() const { return m_surface; }

private:
    TempWindowsDir m_dir;
    std::unique_ptr<OtherApp> m_shell;
    HWND m_surface = nullptr;
};
