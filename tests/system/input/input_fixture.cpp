/*
 * Holds the message log and the optional handler behind the input tests. Both are file-level
 * variables because a window procedure is a plain function with no test object at hand. A message
 * is logged first, then offered to the handler, and goes to DefWindowProcA if that declines. SetUp
 * must have registered the two window classes before make_window can use them.
 */
#include "input_fixture.h"

#include <algorithm>

namespace {

std::vector<Received> g_seen;
InputTest::Handler g_handler;

LRESULT logging_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD pos = GetMessagePos();
    // Logging comes before handling, so messages sent from within DefWindowProcA appear after the
    // one that caused them.
    g_seen.push_back(Received { window, message, wParam, lParam,
                            POINT { GET_X_LPARAM(pos), GET_Y_LPARAM(pos) },
                            (GetKeyState(VK_SHIFT) & 0x8000) != 0 });
    LRESULT result = 0;
    if (g_handler && g_handler(window, message, wParam, lParam, result))
        return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

const char* class_name(bool double_clicks)
{
    return double_clicks ? "InputTestDblClkWClass" : "InputTestWClass";
}

} // namespace

void InputTest::SetUp()
{
    QuorTestUseHeadless(kScreenWidth, kScreenHeight);
    for (bool double_clicks : { false, true }) {
        WNDCLASSA wc {};
        wc.style = double_clicks ? CS_DBLCLKS : 0;
        wc.lpfnWndProc = logging_proc;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = class_name(double_clicks);
        ASSERT_NE(RegisterClassA(&wc), 0);
    }
}

void InputTest::TearDown()
{
    // Handlers may capture locals of the test body by reference, so none may survive into the next
    // test.
    g_handler = nullptr;
    g_seen.clear();
}

HWND InputTest::make_window(DWORD style, int x, int y, int width, int height, bool double_clicks,
                            DWORD ex_style, HWND parent)
{
    // The window is created hidden and shown afterwards, since creating it with WS_VISIBLE would
    // activate a top-level window. SW_SHOWNA shows it without activation.
    HWND window = CreateWindowExA(ex_style, class_name(double_clicks), "Test", style & ~WS_VISIBLE,
                                  x, y, width, height, parent, nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    if (window && (style & WS_VISIBLE))
        ShowWindow(window, (style & WS_CHILD) ? SW_SHOW : SW_SHOWNA);
    return window;
}

// Both ends of the range are included, and a null window matches all. The result is a copy, so it
// outlives forget_seen().
std::vector<Received> InputTest::seen(UINT first, UINT last, HWND window) const
{
    std::vector<Received> result;
    std::copy_if(g_seen.begin(), g_seen.end(), std::back_inserter(result), [&](const Received& s) {
        return s.message >= first && s.message <= last && (!window || s.window == window);
    });
    return result;
}

std::vector<UINT> InputTest::seen_messages(UINT first, UINT last, HWND window) const
{
    std::vector<UINT> result;
    for (const Received& s : seen(first, last, window))
        result.push_back(s.message);
    return result;
}

void InputTest::forget_seen()
{
    g_seen.clear();
}

void InputTest::handle(Handler handler)
{
    g_handler = std::move(handler);
}
