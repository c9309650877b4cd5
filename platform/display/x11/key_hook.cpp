#include "display/x11/key_hook.h"
#include "display/x11/client_window.h"
#include "display/x11/key_grabs.h"
#include "display/x11/keyboard_map.h"

#include <algorithm>

namespace display::x11 {

bool KeyHook::grabbed(const XKeyEvent& event, bool press, const std::function<bool(::Window)>& ours,
                      Offer* offer)
{
    Display* display = m_connection.display();
    if (!press) {
        // A release reaches us only while we hold a swallowed key's grab.
        // Its own ends the grab, and the freeze with it: a later word of
        // ours could only let go of the next press's.
        if (event.keycode == m_swallowed) {
            m_swallowed = 0;
        } else {
            // Another key let go while the swallowed one is held: it goes
            // to the client, and so will the swallowed key's release.
            m_swallowed = 0;
            replay(event.time);
        }
        return false;
    }
    if (m_waiting.id) {
        // The keyboard was frozen for the waiting press: nothing else can
        // come before it is answered.
        return false;
    }
    ::Window child = m_overdue ? None : focused_child(event.subwindow);
    ::Window client = child && !ours(child) ? client_in(child) : None;
    if (!client || !m_grabs.active()) {
        m_swallowed = 0;
        replay(event.time);
        return false;
    }
    // Every press of a grabbed key is offered, whatever else is held.
    unsigned state = event.state;
    const ModifierMasks& masks = m_grabs.masks();
    offer->id = m_next_id++;
    offer->key.window = NativeWindow(client);
    offer->key.virtual_key = virtual_key_for(display, event.keycode, state);
    offer->key.scan_code = event.keycode - 8;
    offer->key.repeat = event.keycode == m_swallowed;
    offer->key.shift = state & ShiftMask;
    offer->key.control = state & ControlMask;
    offer->key.alt = state & Mod1Mask;
    offer->key.caps_lock = state & LockMask;
    offer->key.win = state & masks.super;
    offer->key.alt_gr = state & masks.alt_gr;
    offer->key.time = DWORD(event.time);
    m_waiting = Waiting { offer->id, event.keycode, event.time, Clock::now() + kAnswerBound };
    return true;
}

void KeyHook::answer(uint64_t id, bool swallow)
{
    if (id == m_overdue) {
        m_overdue = 0;
        return;
    }
    if (id != m_waiting.id || m_connection.closed())
        return;
    Waiting waiting = m_waiting;
    m_waiting = Waiting {};
    if (swallow) {
        // The grab stays until the key is let go; each event till then
        // freezes the keyboard again, so that only the release is eaten.
        m_swallowed = waiting.keycode;
        XAllowEvents(m_connection.display(), SyncKeyboard, waiting.time);
    } else {
        m_swallowed = 0;
        replay(waiting.time);
    }
}

int KeyHook::due_in_ms() const
{
    int grabs = m_grabs.due_in_ms();
    if (!m_waiting.id)
        return grabs;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_waiting.due - Clock::now()).count();
    int waiting = left < 0 ? 0 : int(left) + 1;
    return grabs < 0 ? waiting : std::min(grabs, waiting);
}

void KeyHook::expire()
{
    m_grabs.come_back_if_due();
    if (!m_waiting.id || Clock::now() < m_waiting.due)
        return;
    m_overdue = m_waiting.id;
    Time time = m_waiting.time;
    m_waiting = Waiting {};
    m_swallowed = 0;
    if (!m_connection.closed())
        replay(time);
}

void KeyHook::stop()
{
    if (m_connection.closed()) {
        m_waiting = Waiting {};
        m_swallowed = 0;
        return;
    }
    if (m_waiting.id) {
        Time time = m_waiting.time;
        m_waiting = Waiting {};
        replay(time);
    }
    if (m_swallowed) {
        m_swallowed = 0;
        XUngrabKeyboard(m_connection.display(), CurrentTime);
    }
}

void KeyHook::replay(Time time)
{
    // The server hands the event to the client that has the focus, as if
    // no grab of ours had been there.
    XAllowEvents(m_connection.display(), ReplayKeyboard, time);
}

::Window KeyHook::focused_child(::Window under_pointer)
{
    Display* display = m_connection.display();
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == PointerRoot)
        return under_pointer;
    if (focus == None || focus == m_connection.root())
        return None;
    if (focus == m_last_focus)
        return m_last_focus_child;
    m_connection.begin_trap();
    ::Window window = focus;
    for (;;) {
        ::Window root = None, parent = None;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
            window = None;
            break;
        }
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            break;
        window = parent;
    }
    if (!m_connection.end_trap())
        window = None;
    if (window) {
        m_last_focus = focus;
        m_last_focus_child = window;
    }
    return window;
}

::Window KeyHook::client_in(::Window child)
{
    if (child == None)
        return None;
    if (child == m_last_child)
        return m_last_client;
    Display* display = m_connection.display();
    m_connection.begin_trap();
    ::Window client = client_window_in(display, m_connection.atoms().wm_state, child);
    if (!m_connection.end_trap())
        client = None;
    // A window not named yet may be named by the next press.
    if (client) {
        m_last_child = child;
        m_last_client = client;
    }
    return client;
}

void KeyHook::forget(::Window window)
{
    if (window == m_last_child || window == m_last_client)
        m_last_child = m_last_client = None;
    if (window == m_last_focus || window == m_last_focus_child)
        m_last_focus = m_last_focus_child = None;
}

} // namespace display::x11
