// What the system's own modal loops (dialogs, menus, moving and sizing,
// caption buttons) do alike.
#pragma once

#include <windows.h>

namespace user {

// Waits for the thread's next message. False when the loop is to end: at
// WM_QUIT, which is posted again so that the thread's own loop ends too,
// or when the wait failed.
bool wait_modal_message(MSG& msg);

// A loop that lasts while the left button is held: the release may reach
// no window of ours, so a timer, which comes only once the queue holds
// nothing else, lets the loop look at the button itself.
class ButtonWatch {
public:
    ButtonWatch();
    ~ButtonWatch();
    ButtonWatch(const ButtonWatch&) = delete;
    ButtonWatch& operator=(const ButtonWatch&) = delete;

    // Whether the message is the watch's own tick, for the loop and not
    // for any window.
    bool is_tick(const MSG& msg) const;
    static bool button_up();

private:
    UINT_PTR m_timer;
};

} // namespace user
