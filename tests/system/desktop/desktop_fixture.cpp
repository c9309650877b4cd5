/*
 * Runs the shell on the test's own thread and keeps modal error boxes from blocking it. SetUp
 * prepares the headless screen and resources and installs a message hook before start() launches
 * the shell, so boxes shown during start-up are answered too. The hook collects each box's text in
 * file-level state, which boxes() hands out and TearDown clears for the next test. Programs and
 * settings live in temporary directories owned by the fixture.
 */
#include "desktop_fixture.h"

#include "resources/resources.h"
#include "shell/desktop_surface.h"
#include "shell/show_error.h"

#include <sys/stat.h>

#include <set>

namespace {

std::vector<std::string> g_boxes;
std::set<HWND> g_answered;

std::string text_of(HWND window)
{
    char text[512] {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Reads the box's message and presses its OK button, once per box.
LRESULT CALLBACK answer_box(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_MESSAGEBOX && msg && msg->hwnd) {
        HWND box = msg->hwnd;
        // The message may be meant for a control in the box, so climb to the first window that is
        // not a child.
        while (GetWindowLongA(box, GWL_STYLE) & WS_CHILD)
            box = GetParent(box);
        char box_class[16] {};
        GetClassNameA(box, box_class, sizeof box_class);
        // The loop takes other windows' messages too; the desktop surface
        // has the same title.
        if (std::string(box_class) == "#32770" && text_of(box) == "Quorvel" && g_answered.insert(box).second) {
            std::string message;
            // Statics without text are passed over, so an icon cannot replace the message.
            for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                char name[16] {};
                GetClassNameA(child, name, sizeof name);
                if (std::string(name) == "Static" && !text_of(child).empty())
                    message = text_of(child);
            }
            g_boxes.push_back(message);
            // Posted, not sent, so that the box closes from its own loop after this hook has
            // returned.
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(box, IDOK)));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void DesktopTest::SetUp()
{
    QuorTestUseHeadless(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(RegisterQuorvelResources(GetModuleHandleA(nullptr)));
    m_hook = SetWindowsHookExA(WH_MSGFILTER, answer_box, nullptr, GetCurrentThreadId());
    ASSERT_NE(m_hook, nullptr);
}

void DesktopTest::TearDown()
{
    if (m_hook)
        UnhookWindowsHookEx(m_hook);
    g_boxes.clear();
    g_answered.clear();
}

void DesktopTest::start()
{
    ASSERT_TRUE(StartQuorvel(GetModuleHandleA(nullptr)));
    ASSERT_NE(DesktopSurface, nullptr);
    run();
}

std::string DesktopTest::program(const std::string& name)
{
    std::string path = m_programs.file(name);
    if (!m_programs.exists(name)) {
        m_programs.write(name, "#!/bin/sh\n");
        chmod(path.c_str(), 0755);
    }
    return path;
}

void DesktopTest::write_floater_file(int count)
{
    std::string path = program("tool");
    std::string text = std::to_string(count) + "\r\n";
    for (int i = 0; i < count; ++i) {
        text += "Tool " + std::to_string(i) + "\r\n\r\n" + path + "\r\n\r\n" + m_programs.path() + "\r\n";
        // Sixteen floaters to a row, 38 pixels apart: number 17 lies at 38,38.
        text += "0\r\n48\r\n" + std::to_string(i % 16 * 38) + "\r\n" + std::to_string(i / 16 * 38) + "\r\n0\r\n";
    }
    m_windows_dir.write("quorflt.ini", text);
}

std::string DesktopTest::saved_count() const
{
    if (!m_windows_dir.exists("quorflt.ini"))
        return "";
    std::string text = m_windows_dir.read("quorflt.ini");
    // Without a line break find returns npos, and the whole text is returned.
    return text.substr(0, text.find("\r\n"));
}

std::vector<std::string> DesktopTest::boxes()
{
    return g_boxes;
}
