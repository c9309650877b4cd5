/*
 * Runs the floaters on a second thread over a full-screen popup that stands in for the desktop,
 * while the test thread watches and answers. SetUp fixes the headless screen size; start_floaters
 * then creates the thread object, so on_shell, post_shell and their users table and add may be
 * called only after it. Work that may open a box is posted, because a waiting call could not
 * return until the box was answered from the test thread. TearDown closes the floaters on their
 * own thread before ending it, then clears the global surface.
 */
#include "floater_fixture.h"

#include "resources/resources.h"
#include "shell/desktop_surface.h"
#include "shell/font_metrics.h"
#include "shell/settings.h"
#include "shell/show_error.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

constexpr char kSurfaceClass[] = "FloaterTestSurface";

// A file that does not exist yet gives an empty list, so the log can be polled before the first
// start has created it.
std::vector<std::string> lines_of(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

} // namespace

void FloaterTest::SetUp()
{
    QuorTestUseHeadless(kScreenWidth, kScreenHeight);
}

void FloaterTest::TearDown()
{
    if (m_shell) {
        // Released as the shell's tear-down does, unless a box or dialog is
        // still open inside the floaters' code; that ends with the thread.
        if (!FindWindowA("#32770", nullptr))
            on_shell([] { CloseFloaters(); });
        m_shell->end();
        m_shell.reset();
    }
    DesktopSurface = nullptr;
}

void FloaterTest::setting(const char* section, const char* key, const char* value)
{
    // A failed ASSERT leaves only this helper; the test that called it runs on, already marked as
    // failed.
    ASSERT_TRUE(WritePrivateProfileStringA(section, key, value, SettingsFile));
}

void FloaterTest::start_floaters()
{
    m_shell = std::make_unique<OtherApp>();
    on_shell([&] {
        hInst = GetModuleHandleA(nullptr);
        RegisterQuorvelResources(hInst);
        LoadFontAndMetrics();
        WNDCLASSA wc {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = hInst;
        wc.lpszClassName = kSurfaceClass;
        RegisterClassA(&wc);
        m_surface = CreateWindowExA(WS_EX_TRANSPARENT, kSurfaceClass, "Quorvel", WS_POPUP, 0, 0, kScreenWidth,
                                    kScreenHeight, nullptr, nullptr, hInst, nullptr);
        SetWindowPos(m_surface, HWND_BOTTOM, 0, 0, kScreenWidth, kScreenHeight, SWP_SHOWWINDOW);
        // Must be set before InitFloaters is posted, since the floaters' windows take this surface
        // as their owner.
        DesktopSurface = m_surface;
    });
    ASSERT_NE(m_surface, nullptr);
    // Posted, not run: a box shown by InitFloaters would keep on_shell waiting, and only this
    // thread can answer it.
    post_shell([] { InitFloaters(hInst); });
    pump();
}

void FloaterTest::expect_loaded(const std::string& content, size_t loaded, const std::string& message,
                                const std::string& file_after)
{
    write_floater_file(content);
    start_floaters();
    std::string expected = message;
    if (size_t at = expected.find("%F"); at != std::string::npos)
        expected.replace(at, 2, floater_file());
    EXPECT_EQ(take_error(), expected);
    EXPECT_EQ(find_box(), nullptr);
    EXPECT_EQ(table().size(), loaded);
    // An empty file_after stands for the original content, so it cannot express a file that ends
    // up empty.
    EXPECT_EQ(read_floater_file(), file_after.empty() ? content : file_after);
}

void FloaterTest::on_shell(const std::function<void()>& work)
{
    m_shell->run(work);
}

void FloaterTest::post_shell(std::function<void()> work)
{
    m_shell->post(std::move(work));
}

HWND FloaterTest::find_box()
{
    return FindWindowA("#32770", "Quorvel");
}

std::string FloaterTest::box_text(HWND box)
{
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] {};
        GetClassNameA(child, name, sizeof name);
        // The box's icon is a Static control as well; only its SS_ICON type tells it from the
        // text.
        if (std::strcmp(name, "Static") != 0 || (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            continue;
        std::vector<char> text(size_t(GetWindowTextLengthA(child)) + 1);
        GetWindowTextA(child, text.data(), int(text.size()));
        return text.data();
    }
    return {};
}

void FloaterTest::answer(HWND box, int id)
{
    ASSERT_TRUE(PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(box, id))));
    pump();
    EXPECT_FALSE(IsWindow(box));
}

std::string FloaterTest::take_error()
{
    HWND box = find_box();
    if (!box)
        return {};
    std::string text = box_text(box);
    answer(box, IDOK);
    return text;
}

std::vector<AppEntry> FloaterTest::table()
{
    std::vector<AppEntry> copy;
    // Copied on the floaters' own thread, so the table cannot change midway. The copy does not
    // follow later changes, but its window handles can still be tested after a deletion.
    on_shell([&] { copy.assign(Floaters, Floaters + FloaterCount); });
    return copy;
}

RECT FloaterTest::rect_of(HWND window)
{
    RECT rect {};
    EXPECT_TRUE(GetWindowRect(window, &rect));
    return rect;
}

AppEntry FloaterTest::entry(const char* title, int left, int top, const char* program, const char* arguments)
{
    AppEntry e {};
    // Longer texts are cut to EntryTextSize - 1 characters and stay terminated; fields not set
    // here remain zero.
    lstrcpynA(e.Title, title, EntryTextSize);
    lstrcpynA(e.Program, program, EntryTextSize);
    lstrcpynA(e.Arguments, arguments, EntryTextSize);
    e.ShowCode = '0';
    e.IconRect = {left, top, left + FloaterWidth, top + FloaterHeight};
    return e;
}

bool FloaterTest::add(const AppEntry& e)
{
    bool added = false;
    // Saves only after a successful add; false means that either step failed.
    on_shell([&] { added = AddFloater(&e) && SaveFloaters(); });
    return added;
}

std::string FloaterTest::recorder()
{
    // In a directory with a blank, which the command line must quote.
    std::filesystem::create_directories(m_dir.file("my bin"));
    std::string path = m_dir.file("my bin/recorder");
    // The final echo ends the line, so lines count starts. pwd -P resolves symbolic links, which
    // is why expected directories are made canonical.
    m_dir.write("my bin/recorder", "#!/bin/sh\n"
                            "{ printf '%s ' \"$(pwd -P)\"; for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo; } >> '" +
                                log_file() + "'\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

std::vector<std::string> FloaterTest::wait_for_starts(size_t count)
{
    using namespace std::chrono;
    auto deadline = steady_clock::now() + seconds(5);
    // A count of 0 skips this loop and leaves just the settling time below. Running out of time is
    // not reported, so callers must check the size.
    while (lines_of(log_file()).size() < count && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(20));
    std::this_thread::sleep_for(milliseconds(300));
    pump();
    return lines_of(log_file());
}
