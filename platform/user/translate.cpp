/*
 * Turns key-down messages into character messages. TranslateMessage asks the display backend which
 * text the key gives under the thread's key state, and queue_characters puts one message per byte
 * into the calling thread's queue.
 */
#include "display/display.h"
#include "user/key_state.h"
#include "user/thread_queue.h"
#include "user/wm_lock.h"

#include <windows.h>

#include <string>

namespace user::input {

namespace {

// The characters come next, before anything already waiting in the queue,
// as the key's own message would have been followed by them.
void queue_characters(HWND window, UINT message, const std::string& text, LPARAM lParam)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(window);
        if (w && w->queue == queue) {
            // insert returns the new element and + 1 steps past it, which keeps the bytes in
            // order: "ab" before a waiting X gives a, b, X.
            auto at = queue->posted.begin();
            for (unsigned char byte : text) {
                MSG msg {};
                msg.hwnd = window;
                msg.message = message;
                msg.wParam = byte;
                msg.lParam = lParam;
                msg.time = GetMessageTime();
                DWORD pos = GetMessagePos();
                msg.pt = POINT { GET_X_LPARAM(pos), GET_Y_LPARAM(pos) };
                at = queue->posted.insert(at, QueuedMessage { msg, false }) + 1;
            }
            queue->signal();
            return;
        }
    }
    // The window is gone or belongs to another thread, so the characters are posted the ordinary
    // way, after the lock is released.
    for (unsigned char byte : text)
        PostMessageA(window, message, byte, lParam);
}

} // namespace

} // namespace user::input

QAPI BOOL TranslateMessage(const MSG* msg)
{
    if (!msg)
        return FALSE;
    switch (msg->message) {
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        break;
    default:
        return FALSE;
    }
    // In each key's byte, 0x80 means held down and 0x01 toggled on, which is why Caps Lock is
    // tested with the low bit.
    user::input::KeyboardState state = user::input::thread_key_state();
    bool system = msg->message == WM_SYSKEYDOWN;
    // Bits 16 to 23 of lParam hold the scan code: 0x001E0001 gives 0x1E.
    UINT scan_code = (UINT(msg->lParam) >> 16) & 0xFF;
    // With Alt the key gives its plain character, as WM_SYSCHAR.
    std::string text = display::backend().key_text(
        UINT(msg->wParam), scan_code, state[VK_SHIFT] & 0x80, state[VK_CAPITAL] & 0x01,
        state[VK_CONTROL] & 0x80, system ? false : (state[VK_MENU] & 0x80));
    if (!text.empty())
        user::input::queue_characters(msg->hwnd, system ? WM_SYSCHAR : WM_CHAR, text, msg->lParam);
    // TRUE says that this was a key message, even when the key gave no text.
    return TRUE;
}
