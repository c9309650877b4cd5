/*
 * Drives menus from inside their own modal loop. While a menu is open the call that opened it does
 * not return, so a test queues its steps beforehand and the window procedure runs one each time
 * the menu loop reports that it is idle. The same procedure logs selected messages and offers them
 * to the test's handler before the default processing. Log, steps and handler are shared by all
 * windows of the class and are emptied after each test; a timer ends a menu that stays open.
 */
#include "menu_fixture.h"

#include <algorithm>
#include <deque>
#include <string>

namespace menutest {

namespace {

constexpr char kClass[] = "MenuTestWClass";

// These are globals because a window procedure is a plain function and gets no pointer to the
// test.
std::vector<Logged> g_log;
std::deque<MenuTest::Step> g_steps;
MenuTest::Handler g_handler;

// A menu that a test leaves open would hold its loop for good: it is
// closed after a while, and the test fails.
constexpr UINT_PTR kWatchdog = 0x3E7;
constexpr UINT kWatchdogPeriod = 5000;

// Timers repeat, so this one is stopped before anything else and reports only once. EndMenu then
// lets the loop return, so the test fails instead of hanging.
void watchdog(HWND window, UINT, UINT_PTR id, DWORD)
{
    KillTimer(window, id);
    ADD_FAILURE() << "the menu was still open after " << kWatchdogPeriod << " ms";
    EndMenu();
}

// The low four bits of a system command are used by the system and must be masked off: 0xF095
// counts as 0xF090, SC_MOUSEMENU.
bool opens_menu(WPARAM command)
{
    UINT kind = UINT(command & 0xFFF0);
    return kind == SC_MOUSEMENU || kind == SC_KEYMENU;
}

// The order matters: logging and the watchdog come before the handler, so a handler that swallows
// a message can neither hide it from the log nor leave a menu unwatched. A handler that takes
// WM_ENTERIDLE does keep the queued steps from running.
LRESULT logging_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND: case WM_COMMAND: case WM_INITMENU: case WM_INITMENUPOPUP:
    case WM_ENTERMENULOOP: case WM_EXITMENULOOP: case WM_MENUSELECT: case WM_ENTERIDLE:
    case WM_CHAR: case WM_SYSCHAR: case WM_LBUTTONDOWN: case WM_APP:
        g_log.push_back(Logged { window, message, wParam, lParam });
        break;
    default:
        break;
    }
    if (message == WM_ENTERMENULOOP)
        SetTimer(window, kWatchdog, kWatchdogPeriod, watchdog);
    else if (message == WM_EXITMENULOOP)
        KillTimer(window, kWatchdog);
    LRESULT result = 0;
    if (g_handler && g_handler(window, message, wParam, lParam, result))
        return result;
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !g_steps.empty()) {
        // The step leaves the queue before it runs. It may cause messages that enter this
        // procedure again, and a nested idle message must find the next step, not the same one.
        MenuTest::Step step = std::move(g_steps.front());
        g_steps.pop_front();
        step();
        return 0;
    }
    // The chosen commands are only logged, so that the window stays as it is.
    if (message == WM_SYSCOMMAND && !opens_menu(wParam))
        return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void MenuTest::SetUp()
{
    QuorTestUseHeadless(kScreenWidth, kScreenHeight);
    WNDCLASSA wc {};
    wc.lpfnWndProc = logging_proc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClass;
    // Registering a name that is still taken returns 0, so the class must not survive from the
    // test before.
    ASSERT_NE(RegisterClassA(&wc), 0);
}

// A handler or step can hold references to a test's locals, so none may stay behind for messages
// that arrive later.
void MenuTest::TearDown()
{
    g_handler = nullptr;
    g_steps.clear();
    g_log.clear();
}

// The window is created hidden and shown in a separate call. The messages this causes are run and
// then dropped, so the log starts empty for the test; a handler set earlier would still see them.
HWND MenuTest::make_window(DWORD style, int x, int y, int width, int height, const char* title)
{
    HWND window = CreateWindowExA(0, kClass, title, style & ~WS_VISIBLE, x, y, width, height, nullptr,
                                  nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    SetActiveWindow(window);
    run();
    g_log.clear();
    return window;
}

// A window as large as the screen, placed below all others without taking activation. It has the
// logging class, so clicks beside the other windows are logged too. Unlike make_window, this
// leaves the log as it is.
HWND MenuTest::lay_desktop()
{
    HWND desktop = CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, kScreenWidth, kScreenHeight, nullptr,
                                   nullptr, nullptr, nullptr);
    EXPECT_NE(desktop, nullptr);
    SetWindowPos(desktop, HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return desktop;
}

// Replaces any steps still queued instead of adding to them.
void MenuTest::when_idle(std::vector<Step> steps)
{
    g_steps.assign(steps.begin(), steps.end());
}

void MenuTest::handle(Handler handler)
{
    g_handler = std::move(handler);
}

std::vector<Logged> MenuTest::logged(UINT message) const
{
    std::vector<Logged> result;
    std::copy_if(g_log.begin(), g_log.end(), std::back_inserter(result),
                 [&](const Logged& l) { return l.message == message; });
    return result;
}

// System commands other than those that open a menu, in the order they came. The full wParam is
// kept, low bits included.
std::vector<WPARAM> MenuTest::commands() const
{
    std::vector<WPARAM> result;
    for (const Logged& l : logged(WM_SYSCOMMAND)) {
        if (!opens_menu(l.wParam))
            result.push_back(l.wParam);
    }
    return result;
}

void MenuTest::forget()
{
    g_log.clear();
}

// Anything but zero after the menu has closed means that the loop ended before all steps had their
// turn.
size_t MenuTest::steps_left() const
{
    return g_steps.size();
}

HWND MenuTest::popup()
{
    HWND found = FindWindowA("#32768", nullptr);
    return found && IsWindowVisible(found) ? found : nullptr;
}

// All zeros when no menu is open.
RECT MenuTest::popup_rect()
{
    RECT rect {};
    if (HWND open = popup())
        GetWindowRect(open, &rect);
    return rect;
}

// The callback cannot capture anything, so the vector is passed through the LPARAM. Returning TRUE
// keeps the enumeration going past the first menu, so open submenus are found as well.
std::vector<RECT> MenuTest::popup_rects()
{
    std::vector<RECT> rects;
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            char name[16] = "";
            GetClassNameA(window, name, sizeof name);
            if (std::string(name) == "#32768" && IsWindowVisible(window)) {
                RECT rect {};
                GetWindowRect(window, &rect);
                reinterpret_cast<std::vector<RECT>*>(param)->push_back(rect);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&rects));
    return rects;
}

// Each character of rows stands for one menu row, and '-' for a separator, which has its own
// height. For "ab-c" and row 3, the point lies below the border, two rows and one separator, plus
// half a row. The row must be an index within the string, and a menu must be open, or the point is
// measured from the screen's corner.
POINT MenuTest::row_point(const char* rows, int row)
{
    RECT rect = popup_rect();
    int top = rect.top + kBorder;
    for (int i = 0; i < row && rows[i]; ++i)
        top += rows[i] == '-' ? kSeparator : kRow;
    int height = rows[row] == '-' ? kSeparator : kRow;
    return POINT { rect.left + 40, top + height / 2 };
}

// Ten pixels in from the window's top left corner, in screen coordinates; nothing here checks that
// the window has a system box or is uncovered there.
void MenuTest::click_system_box(HWND window)
{
    RECT rect {};
    GetWindowRect(window, &rect);
    QuorTestClick(rect.left + 10, rect.top + 10, QUOR_TEST_LEFT);
}

} // namespace menutest
