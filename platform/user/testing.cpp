// The test API: the headless screen, input injected through its events,
// running until idle, pixels, screenshots and a dump of the window tree.
#include "controls/button.h"
#include "display/headless/headless_backend.h"
#include "display/headless/us_layout.h"
#include "user/beep.h"
#include "user/key_state.h"
#include "user/message_delivery.h"
#include "user/thread_queue.h"
#include "user/window_table.h"
#include "user/wm_lock.h"
#include "kernel/thread_identity.h"

#include <windows.h>
#include <win/testing.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace {

// Limits a whole QuorTestRunUntilIdle call. It is looked at between messages, so a handler that
// runs long can still overstay it.
constexpr auto kIdleBound = std::chrono::seconds(5);
// Limits the wait for one thread in one round.
constexpr auto kSettleBound = std::chrono::milliseconds(500);

// Can be null, so each function that injects input or reads pixels tests it first.
display::HeadlessBackend* screen()
{
    return display::headless_backend();
}

bool button_of(int button, display::Button& out)
{
    switch (button) {
    case QUOR_TEST_LEFT: out = display::Button::Left; return true;
    case QUOR_TEST_RIGHT: out = display::Button::Right; return true;
    case QUOR_TEST_MIDDLE: out = display::Button::Middle; return true;
    default: return false;
    }
}

// Every thread that may have work: the caller and each window's thread,
// with one window of each.
std::map<DWORD, HWND> busy_candidates()
{
    // The caller goes in first with no window. Since emplace never replaces an entry, it keeps
    // that null even if it owns windows, and another thread with three windows appears once.
    std::map<DWORD, HWND> threads { { current_thread_id(), nullptr } };
    user::WmLock lock = user::lock_wm();
    user::WindowTable::the().for_each([&](const user::Window* window) {
        if (window->thread_id && !window->foreign && !window->destroying)
            threads.emplace(window->thread_id, window->handle);
    });
    return threads;
}

// Sees only what is queued. A thread inside a handler with an empty queue counts as having nothing
// to do, which is why wait_until_settled exists.
bool anything_to_do(const std::map<DWORD, HWND>& threads)
{
    for (const auto& [thread, window] : threads) {
        if (user::queue_has_work(thread))
            return true;
    }
    return false;
}

// Returns once the window's thread has come back to take its messages,
// which it does only when it has done with what it was handling. A thread
// that takes none within the bound (or by the deadline) is not waited for.
void wait_until_settled(HWND window, std::chrono::steady_clock::time_point deadline)
{
    // Shared with the helper thread, which may outlive this call after a timeout and must still
    // have a promise to set.
    auto reached = std::make_shared<std::promise<void>>();
    std::future<void> future = reached->get_future();
    // The call to the window's thread blocks, so a helper makes it and this thread can give up
    // waiting. Joining the helper would bring the unlimited wait back.
    std::thread([window, reached] {
        user::run_on_window_thread(window, [] { return LRESULT(0); }, 0);
        reached->set_value();
    }).detach();
    // With 200 ms left before the deadline, the wait is 200 ms and not the full 500.
    future.wait_until(std::min(std::chrono::steady_clock::now() + kSettleBound, deadline));
}

// One line of the dump; a check box or radio button's line ends with its
// check state, which its own thread gives once the lock is let go.
struct DumpLine {
    std::string text;
    HWND checkable = nullptr;
};

// The class must be the system's own: a program's class that happens to be called "Button" need
// not understand BM_GETCHECK.
bool checkable(const user::Window* window)
{
    if (!window->window_class || !window->window_class->system
        || lstrcmpiA(window->window_class->name.c_str(), "Button") != 0)
        return false;
    controls::ButtonKind kind = controls::button_kind(window->style);
    return kind == controls::ButtonKind::Check || kind == controls::ButtonKind::Radio;
}

// Walks the tree depth first, indenting two spaces a level, and needs the window lock held
// throughout. A child at depth 1 with handle value 0x10001 gives: 0x10001 "Button" "OK"
// (10,10)-(85,33) visible, after two spaces.
void dump(const user::Window* window, int depth, std::vector<DumpLine>& out)
{
    char line[160];
    RECT rect = user::screen_rect_of(window);
    DumpLine entry;
    // Only numbers and fixed words go through the fixed buffer; class name and text can be of any
    // length and are appended to the string.
    std::snprintf(line, sizeof line, "%*s0x%04lx ", depth * 2, "",
                  static_cast<unsigned long>(user::handle_value(window->handle)));
    entry.text += line;
    entry.text += '"';
    entry.text += window->window_class ? window->window_class->name : std::string();
    entry.text += "\" \"";
    entry.text += window->text;
    entry.text += '"';
    std::snprintf(line, sizeof line, " (%ld,%ld)-(%ld,%ld) %s", long(rect.left), long(rect.top),
                  long(rect.right), long(rect.bottom), window->visible ? "visible" : "hidden");
    entry.text += line;
    if (checkable(window))
        entry.checkable = window->handle;
    out.push_back(std::move(entry));
    for (const user::Window* child : window->children)
        dump(child, depth + 1, out);
}

const char* check_name(LRESULT check)
{
    switch (check) {
    case BST_CHECKED: return " checked";
    case BST_INDETERMINATE: return " indeterminate";
    default: return " unchecked";
    }
}

} // namespace

QAPI void QuorTestUseHeadless(int width, int height)
{
    // One bad measure replaces both: 800 by 0 becomes 1024 by 768.
    if (width <= 0 || height <= 0) {
        width = 1024;
        height = 768;
    }
    display::use_headless(width, height);
}

QAPI BOOL QuorTestMouseMove(int x, int y)
{
    display::HeadlessBackend* s = screen();
    if (!s)
        return FALSE;
    s->move_pointer(POINT { x, y });
    return TRUE;
}

QAPI BOOL QuorTestMouseButton(int button, BOOL down)
{
    display::HeadlessBackend* s = screen();
    display::Button which;
    if (!s || !button_of(button, which))
        return FALSE;
    s->press_button(which, down != FALSE);
    return TRUE;
}

QAPI BOOL QuorTestClick(int x, int y, int button)
{
    display::HeadlessBackend* s = screen();
    display::Button which;
    if (!s || !button_of(button, which))
        return FALSE;
    // The pointer moves first, so that the press and release happen at the given point.
    s->move_pointer(POINT { x, y });
    s->press_button(which, true);
    s->press_button(which, false);
    return TRUE;
}

QAPI BOOL QuorTestKey(UINT virtualKey, BOOL down)
{
    display::HeadlessBackend* s = screen();
    // Virtual keys run from 1 to 0xFE; anything else is refused before it reaches the screen.
    if (!s || virtualKey == 0 || virtualKey > 0xFE)
        return FALSE;
    s->press_key(virtualKey, down != FALSE);
    return TRUE;
}

// Names the block as well, because some virtual keys, such as VK_HOME, sit in two places on the
// keyboard.
QAPI BOOL QuorTestPadKey(UINT virtualKey, BOOL down)
{
    display::HeadlessBackend* s = screen();
    if (!s || virtualKey == 0 || virtualKey > 0xFE)
        return FALSE;
    s->press_key(virtualKey, down != FALSE, display::headless::KeyBlock::NumericPad);
    return TRUE;
}

QAPI BOOL QuorTestKeyPress(UINT virtualKey, UINT modifiers)
{
    display::HeadlessBackend* s = screen();
    if (!s || virtualKey == 0 || virtualKey > 0xFE)
        return FALSE;
    const UINT held[] = { (modifiers & MOD_ALT) ? UINT(VK_MENU) : 0u,
                          (modifiers & MOD_CONTROL) ? UINT(VK_CONTROL) : 0u,
                          (modifiers & MOD_SHIFT) ? UINT(VK_SHIFT) : 0u };
    for (UINT key : held) {
        if (key)
            s->press_key(key, true);
    }
    s->press_key(virtualKey, true);
    s->press_key(virtualKey, false);
    // Modifiers come up in the reverse of the order they went down. Control and Shift with A gives
    // Control down, Shift down, A down, A up, Shift up, Control up.
    for (auto it = std::rbegin(held); it != std::rend(held); ++it) {
        if (*it)
            s->press_key(*it, false);
    }
    return TRUE;
}

QAPI BOOL QuorTestType(LPCSTR text)
{
    display::HeadlessBackend* s = screen();
    if (!s || !text)
        return FALSE;
    // A character with no key on the US layout is skipped and the rest is still typed, so FALSE
    // means that the text is incomplete, not that nothing was typed.
    BOOL all = TRUE;
    for (const char* c = text; *c; ++c) {
        auto stroke = display::headless::us_stroke_for(*c);
        if (!stroke) {
            all = FALSE;
            continue;
        }
        // A Shift the test already holds is used as it is; pressing and releasing it here would
        // end that hold. With Shift up, "Ab" puts Shift around the A stroke only.
        bool add_shift = stroke->shift && !user::input::live_key_down(VK_SHIFT);
        if (add_shift)
            s->press_key(VK_SHIFT, true);
        s->press_key(stroke->virtual_key, true);
        s->press_key(stroke->virtual_key, false);
        if (add_shift)
            s->press_key(VK_SHIFT, false);
    }
    return all;
}

QAPI BOOL QuorTestDropFiles(int x, int y, const LPCSTR* paths, UINT count)
{
    display::HeadlessBackend* s = screen();
    if (!s || (!paths && count))
        return FALSE;
    // The paths are gathered before the drop, so a null among them means nothing is dropped at
    // all.
    std::vector<std::string> files;
    for (UINT i = 0; i < count; ++i) {
        if (!paths[i])
            return FALSE;
        files.emplace_back(paths[i]);
    }
    s->drop_files(POINT { x, y }, files);
    return TRUE;
}

QAPI BOOL QuorTestAdvanceTime(DWORD milliseconds)
{
    display::HeadlessBackend* s = screen();
    if (!s)
        return FALSE;
    s->advance_time(milliseconds);
    return TRUE;
}

// Each round empties the caller's queue, looks at the queues of the other window threads and, if
// all are empty, lets those threads settle and looks once more. TRUE means a round found nothing
// left to do or met WM_QUIT, FALSE that time ran out with work remaining. Other threads must run
// their own message loops, as only the caller's messages are dispatched here.
QAPI BOOL QuorTestRunUntilIdle(void)
{
    auto deadline = std::chrono::steady_clock::now() + kIdleBound;
    bool quit = false;
    int quit_code = 0;
    auto past_deadline = [&] { return std::chrono::steady_clock::now() > deadline; };
    for (;;) {
        MSG msg {};
        // A window that never validates has a WM_PAINT for every look.
        while (!quit && !past_deadline() && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Left for the test's own loop to see.
                quit = true;
                // PM_REMOVE has taken the message, so its code is kept for posting it again on
                // return. After a quit the other threads are not looked at, and the call returns
                // TRUE.
                quit_code = int(msg.wParam);
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        bool busy = false;
        if (!quit) {
            std::map<DWORD, HWND> threads = busy_candidates();
            busy = anything_to_do(threads);
            if (!busy) {
                // An empty queue may still belong to a thread in the middle
                // of a message; what it does there can give work again.
                for (const auto& [thread, window] : threads) {
                    // The caller is left out because it is running this very loop and could not
                    // answer.
                    if (thread != current_thread_id() && window)
                        wait_until_settled(window, deadline);
                }
                // The threads are collected again, since a handler that was waited for may have
                // opened or closed windows.
                busy = anything_to_do(busy_candidates());
            }
        }
        if (!busy) {
            if (quit)
                PostQuitMessage(quit_code);
            return TRUE;
        }
        // Comes after the idle test, so a round that ends with nothing to do counts as idle even
        // if it finished late.
        if (past_deadline()) {
            if (quit)
                PostQuitMessage(quit_code);
            return FALSE;
        }
        // Gives the other threads time to work instead of spinning on their queues.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

QAPI COLORREF QuorTestGetPixel(int x, int y)
{
    display::HeadlessBackend* s = screen();
    // CLR_INVALID is no real colour, so a missing screen cannot be mistaken for a black pixel,
    // which is 0.
    return s ? s->pixel(x, y) : CLR_INVALID;
}

QAPI BOOL QuorTestSaveScreen(LPCSTR path)
{
    display::HeadlessBackend* s = screen();
    return s && path && s->save_png(path) ? TRUE : FALSE;
}

QAPI UINT QuorTestBellCount(void)
{
    return user::bells_rung();
}

QAPI int QuorTestDumpWindows(LPSTR buffer, int size)
{
    std::vector<DumpLine> lines;
    {
        user::WmLock lock = user::lock_wm();
        for (const user::Window* top : user::desktop_window()->children)
            dump(top, 0, lines);
    }
    std::string out;
    for (DumpLine& line : lines) {
        out += line.text;
        // Asked only now because the button's thread may need the window lock before it can
        // answer.
        if (line.checkable)
            out += check_name(SendMessageA(line.checkable, BM_GETCHECK, 0, 0));
        out += '\n';
    }
    if (buffer && size > 0) {
        // One byte is kept for the terminator: a size of 10 takes at most 9 characters.
        size_t copied = std::min<size_t>(out.size(), size_t(size - 1));
        std::memcpy(buffer, out.data(), copied);
        buffer[copied] = '\0';
    }
    // The full length, even when the copy was cut. A caller can pass a null buffer to learn it,
    // then allocate one byte more; a result not below size means the text was cut.
    return int(out.size());
}
