/*
 * Fetches messages for nested modal loops and, for loops tracking the left button, runs a thread
 * timer that prompts a check every 100 milliseconds.
 */
#include "user/modal_loop.h"

namespace user {

namespace {

constexpr UINT kButtonWatchPeriod = 100;

} // namespace

bool wait_modal_message(MSG& msg)
{
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0)
        PostQuitMessage(int(msg.wParam));
    return got > 0;
}

ButtonWatch::ButtonWatch()
    : m_timer(SetTimer(nullptr, 0, kButtonWatchPeriod, nullptr))
{
}

ButtonWatch::~ButtonWatch()
{
    KillTimer(nullptr, m_timer);
}

bool ButtonWatch::is_tick(const MSG& msg) const
{
    return msg.message == WM_TIMER && !msg.hwnd && msg.wParam == m_timer;
}

bool ButtonWatch::button_up()
{
    // The high bit means the button is down now.
    return !(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
}

} // namespace user
