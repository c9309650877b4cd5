// The state of the keys and mouse buttons. The live state follows the
// display's events as they arrive; each thread sees the state as of the
// input message it took last, because every input message the router posts
// carries the live state of its moment.
#pragma once

#include <windows.h>

#include <array>
#include <optional>

namespace user::input {

// Per virtual key: 0x80 while down, 0x01 toggled (for the lock keys).
using KeyboardState = std::array<BYTE, 256>;

// The router's side: a key or button went down or up.
void set_live_key(UINT virtual_key, bool down);
KeyboardState live_key_state();
bool live_key_down(UINT virtual_key);

// The router posted an input message; the thread that takes it will see
// this state.
void remember_state_for(DWORD thread_id, const MSG& msg, const KeyboardState& state);

// The calling thread's state, as of its last input message.
KeyboardState thread_key_state();

// A thread ended: the states kept for its messages go.
void forget_thread_keys(DWORD thread_id);

// While it lives, the calling thread sees `state`: for hooks that are
// shown a key of another client, whose state is not ours.
class ThreadKeyStateScope {
public:
    explicit ThreadKeyStateScope(const KeyboardState& state);
    ~ThreadKeyStateScope();
    ThreadKeyStateScope(const ThreadKeyStateScope&) = delete;
    ThreadKeyStateScope& operator=(const ThreadKeyStateScope&) = delete;

private:
    std::optional<KeyboardState> m_saved;
};

} // namespace user::input
