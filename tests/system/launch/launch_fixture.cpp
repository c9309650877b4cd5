/*
 * Lets tests watch launches from outside by polling: a started helper is followed through the
 * report file it writes, a failed launch through its message box. Both waits go through one loop
 * that runs pending messages between tries and gives up after a fixed time, so a missing report or
 * box ends in an empty or null result that the test must check. Programs and reports live in the
 * test's own folder, and boxes are found by class and title, so a box left open can be taken for
 * the next one.
 */
#include "launch_fixture.h"

#include "shell/font_metrics.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// The limit for a single wait, not for a whole test.
constexpr auto kPatience = std::chrono::seconds(10);

// The condition is tried before the clock is looked at, so it runs at least once. Messages are run
// on every turn because a box or click may need them to make progress.
template <typename Done>
bool wait_until(Done done)
{
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QuorTestRunUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A file that is missing or cannot be opened reads as an empty string, which the caller takes as
// "not yet".
std::string read_whole(const std::string& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

void LaunchTest::SetUp()
{
    QuorTestUseHeadless(800, 600);
    ASSERT_TRUE(LoadFontAndMetrics());
}

// copy_file throws when the target exists, so a path can be installed only once per test.
std::string LaunchTest::install_echo(const std::string& relative) const
{
    std::filesystem::path target = m_dir.file(relative);
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(helper_program("echo_state"), target);
    return target.string();
}

std::vector<std::string> LaunchTest::wait_for_report(const std::string& file, const std::string& key)
{
    // The helper writes its report in one go when it closes the file.
    std::string text;
    wait_until([&] {
        text = read_whole(file);
        return !text.empty() && text.back() == '\n';
    });
    std::vector<std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The key must stand at the start of the line and be followed by a blank: with "arg", the
        // line "arg -a" gives "-a". Any further blanks belong to the value.
        if (line.rfind(key + " ", 0) == 0)
            values.push_back(line.substr(key.size() + 1));
    }
    return values;
}

HWND LaunchTest::wait_for_box()
{
    HWND box = nullptr;
    // The OK button is part of the condition, so that close_box finds it.
    wait_until([&] {
        box = FindWindowA("#32770", "Quorvel");
        return box && IsWindowVisible(box) && GetDlgItem(box, IDOK);
    });
    // After a timeout, box may still name a window that never became visible; that counts as none.
    return box && IsWindowVisible(box) ? box : nullptr;
}

// The icon is a Static control too, so it is told apart by its style. The first other Static is
// the message; without one the result is empty.
std::string LaunchTest::box_text(HWND box)
{
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] {};
        GetClassNameA(child, name, sizeof name);
        if (std::string(name) != "Static" || (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            continue;
        // One more than the length, because the size given to GetWindowTextA includes the
        // terminator.
        std::vector<char> text(size_t(GetWindowTextLengthA(child)) + 1);
        GetWindowTextA(child, text.data(), int(text.size()));
        return text.data();
    }
    return {};
}

void LaunchTest::close_box(HWND box)
{
    RECT ok {};
    ASSERT_TRUE(GetWindowRect(GetDlgItem(box, IDOK), &ok));
    // The click goes to the middle of the button in screen coordinates, as a user's would, so the
    // box must not be covered there.
    ASSERT_TRUE(QuorTestClick((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2, QUOR_TEST_LEFT));
    EXPECT_TRUE(wait_until([&] { return !IsWindow(box); }));
}

// Resolves symbolic links, so that a path of the test folder can be compared with the directory a
// process reports. A path that cannot be resolved is returned unchanged.
std::string LaunchTest::real(const std::string& path)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(path, error);
    return error ? path : canonical.string();
}
