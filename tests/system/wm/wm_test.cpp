/*
 * Implements the shared fixture and its message log. Each message to a window of the test class is
 * logged first, then offered to the handler the test has set, and goes to DefWindowProcA if that
 * declines. The log and the handler are shared by all threads under one mutex, and readers work on
 * copies.
 */
#include "wm_test.h"

#include <algorithm>

namespace {

std::mutex g_mutex;
std::vector<Seen> g_seen;
Handler g_handler;

LRESULT test_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageLog::add({ hwnd, message, wParam, lParam, GetCurrentThreadId() });
    // The handler is copied and called with the lock released. It may send messages that come back
    // into this procedure, and the mutex cannot be locked twice by one thread.
    Handler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_handler;
    }
    LRESULT result = 0;
    if (handler && handler(hwnd, message, wParam, lParam, result))
        return result;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

void MessageLog::add(const Seen& seen)
{
    std::lock_guard lock(g_mutex);
    g_seen.push_back(seen);
}

std::vector<Seen> MessageLog::all()
{
    std::lock_guard lock(g_mutex);
    return g_seen;
}

std::vector<UINT> MessageLog::of(HWND hwnd)
{
    std::vector<UINT> out;
    for (const Seen& s : all()) {
        if (s.hwnd == hwnd)
            out.push_back(s.message);
    }
    return out;
}

std::vector<UINT> MessageLog::of(HWND hwnd, const std::vector<UINT>& interesting)
{
    std::vector<UINT> out;
    for (UINT m : of(hwnd)) {
        if (std::find(interesting.begin(), interesting.end(), m) != interesting.end())
            out.push_back(m);
    }
    return out;
}

int MessageLog::count(HWND hwnd, UINT message)
{
    int n = 0;
    for (const Seen& s : all()) {
        if (s.hwnd == hwnd && s.message == message)
            ++n;
    }
    return n;
}

void MessageLog::clear()
{
    std::lock_guard lock(g_mutex);
    g_seen.clear();
}

void WmTest::SetUp()
{
    QuorTestUseHeadless(640, 480);
    WNDCLASSA wc {};
    wc.lpfnWndProc = test_proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = test_class;
    // The extra bytes that the window data tests read and write by index.
    wc.cbWndExtra = 16;
    RegisterClassA(&wc);
}

void WmTest::TearDown()
{
    // Drops the handler, which may hold references to locals of the test that has just ended.
    handle(nullptr);
}

void WmTest::handle(Handler handler)
{
    std::lock_guard lock(g_mutex);
    g_handler = std::move(handler);
}

HWND WmTest::make(DWORD style, RECT rect, HWND parent, DWORD ex_style, LPCSTR title)
{
    // The rectangle holds edges, while CreateWindowExA wants a size: { 5, 5, 20, 30 } becomes 15
    // by 25 at (5, 5).
    return CreateWindowExA(ex_style, test_class, title, style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
}

std::vector<HWND> WmTest::stacking()
{
    std::vector<HWND> out;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        out.push_back(w);
    return out;
}

RECT WmTest::window_rect(HWND hwnd)
{
    RECT r {};
    GetWindowRect(hwnd, &r);
    return r;
}
