/*
 * Tracks which keys and mouse buttons are down, once for the whole process and once per thread.
 * set_live_key updates the shared live table, and remember_state_for queues a snapshot of the keys
 * for a posted message. When a thread passes a message to message_retrieved, the matching snapshot
 * becomes its thread-local state, which GetKeyState reads; GetAsyncKeyState reads the live table
 * instead. One mutex guards the live table and the queues, while the thread-local state needs no
 * lock.
 */
#include "user/key_state.h"
#include "user/input.h"
#include "kernel/thread_identity.h"

#include <deque>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace user::input {

namespace {

// The newest states a thread has not taken yet; a thread that never takes
// its messages must not make this grow without end.
constexpr size_t kMaxPending = 4096;

struct Pending {
    MSG msg;
    KeyboardState state;
};

struct States {
    std::mutex mutex;
    KeyboardState live {};
    std::unordered_map<DWORD, std::deque<Pending>> pending;
};

States& states()
{
    // Never deleted, so threads still running during static destruction can go on using it.
    static States* the = new States;
    return *the;
}

// Empty until the thread first needs it, then seeded from the live state. After that it changes
// with messages and scopes, not with the live state.
thread_local std::optional<KeyboardState> t_state;

bool is_lock_key(UINT virtual_key)
{
    return virtual_key == VK_CAPITAL || virtual_key == VK_NUMLOCK || virtual_key == VK_SCROLL;
}

// Keeps VK_SHIFT, VK_CONTROL and VK_MENU down while either side is.
void update_generic(KeyboardState& state)
{
    auto combine = [&](UINT generic, UINT left, UINT right) {
        // With both shifts down, releasing the left one leaves the right at 0x80, so VK_SHIFT
        // stays down.
        bool down = (state[left] | state[right]) & 0x80;
        state[generic] = BYTE((state[generic] & 0x01) | (down ? 0x80 : 0));
    };
    combine(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    combine(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    combine(VK_MENU, VK_LMENU, VK_RMENU);
}

// A generic modifier counts as its left key. update_generic derives the generic entry from the two
// sides, so a press stored there directly would be overwritten.
UINT sided(UINT virtual_key)
{
    switch (virtual_key) {
    case VK_SHIFT: return VK_LSHIFT;
    case VK_CONTROL: return VK_LCONTROL;
    case VK_MENU: return VK_LMENU;
    default: return virtual_key;
    }
}

void apply(KeyboardState& state, UINT virtual_key, bool down)
{
    virtual_key = sided(virtual_key & 0xFF);
    BYTE& key = state[virtual_key];
    bool was_down = key & 0x80;
    // Just the change from up to down flips the toggle, so auto-repeat does not. Caps Lock
    // starting at 0x00 goes to 0x81 on the press, 0x01 on the release, 0x80 on the next press and
    // 0x00 on its release.
    if (down && !was_down && is_lock_key(virtual_key))
        key ^= 0x01;
    key = BYTE((key & 0x01) | (down ? 0x80 : 0));
    update_generic(state);
}

// The cursor position in MSG is not compared, so a difference there does not prevent a match.
bool same_message(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam
        && a.lParam == b.lParam && a.time == b.time;
}

// What a message says about the keys by itself, for input that did not
// come through the router (a posted WM_KEYDOWN, say).
void apply_message(KeyboardState& state, const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        apply(state, UINT(msg.wParam), true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        apply(state, UINT(msg.wParam), false);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        apply(state, VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
        apply(state, VK_LBUTTON, false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        apply(state, VK_RBUTTON, true);
        break;
    case WM_RBUTTONUP:
        apply(state, VK_RBUTTON, false);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        apply(state, VK_MBUTTON, true);
        break;
    case WM_MBUTTONUP:
        apply(state, VK_MBUTTON, false);
        break;
    default:
        break;
    }
}

KeyboardState& current()
{
    if (!t_state)
        t_state = live_key_state();
    return *t_state;
}

} // namespace

void set_live_key(UINT virtual_key, bool down)
{
    States& s = states();
    std::lock_guard lock(s.mutex);
    apply(s.live, virtual_key, down);
}

KeyboardState live_key_state()
{
    States& s = states();
    std::lock_guard lock(s.mutex);
    return s.live;
}

bool live_key_down(UINT virtual_key)
{
    States& s = states();
    std::lock_guard lock(s.mutex);
    return s.live[virtual_key & 0xFF] & 0x80;
}

void remember_state_for(DWORD thread_id, const MSG& msg, const KeyboardState& state)
{
    States& s = states();
    std::lock_guard lock(s.mutex);
    auto& queue = s.pending[thread_id];
    // At the limit the oldest snapshot goes; if its message is still taken later,
    // message_retrieved falls back to apply_message.
    if (queue.size() >= kMaxPending)
        queue.pop_front();
    queue.push_back(Pending { msg, state });
}

KeyboardState thread_key_state()
{
    return current();
}

void forget_thread_keys(DWORD thread_id)
{
    States& s = states();
    std::lock_guard lock(s.mutex);
    s.pending.erase(thread_id);
}

// The saved state may be empty, and restoring that makes the thread's next read start from the
// live state again. Both ends must run on the same thread, and whatever messages change in between
// is discarded.
ThreadKeyStateScope::ThreadKeyStateScope(const KeyboardState& state)
    : m_saved(t_state)
{
    t_state = state;
}

ThreadKeyStateScope::~ThreadKeyStateScope()
{
    t_state = m_saved;
}

void message_retrieved(const MSG& msg)
{
    std::optional<KeyboardState> remembered;
    {
        States& s = states();
        std::lock_guard lock(s.mutex);
        auto it = s.pending.find(current_thread_id());
        if (it != s.pending.end()) {
            auto& queue = it->second;
            for (auto entry = queue.begin(); entry != queue.end(); ++entry) {
                // The oldest match wins, so identical messages use up their snapshots in posting
                // order. Entries ahead of it stay, since messages can be taken out of order.
                if (same_message(entry->msg, msg)) {
                    remembered = entry->state;
                    queue.erase(entry);
                    break;
                }
            }
        }
    }
    // The lock must be released by now: current() may call live_key_state, which takes the same
    // non-recursive mutex.
    if (remembered)
        t_state = *remembered;
    else
        apply_message(current(), msg);
}

} // namespace user::input

QAPI SHORT GetKeyState(int virtualKey)
{
    // A key that is down gives 0xFF80, or -128 as a SHORT; with the toggle bit as well it gives
    // 0xFF81, or -127.
    BYTE key = user::input::thread_key_state()[virtualKey & 0xFF];
    // Down reads as a negative number, as callers test it either way.
    return SHORT(((key & 0x80) ? 0xFF80 : 0) | (key & 0x01));
}

QAPI SHORT GetAsyncKeyState(int virtualKey)
{
    return user::input::live_key_down(UINT(virtualKey)) ? SHORT(0x8000) : SHORT(0);
}
