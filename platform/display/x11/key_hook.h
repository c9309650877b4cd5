// What happens to a key press that one of our grabs froze the keyboard
// for: our own window's goes straight on (the window system sees it as
// ours), another client's is offered to the message hooks, and their answer
// either replays it to that client or swallows it with its release. One
// press waits at a time, since the keyboard stays frozen until it is
// answered, so answers keep the order of the presses.
#pragma once

#include "display/input_sink.h"
#include "display/x11/connection.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace display::x11 {

class KeyGrabs;

class KeyHook {
public:
    // A hook that has not answered by then lets the key through: a shell
    // that stalls slows typing down by this much once, and never freezes
    // the keyboard. Presses that come while it is still busy go through at
    // once.
    static constexpr auto kAnswerBound = std::chrono::milliseconds(100);

    struct Offer {
        uint64_t id = 0;
        ForeignKey key;
    };

    KeyHook(Connection& connection, KeyGrabs& grabs) : m_connection(connection), m_grabs(grabs) {}

    // A key event that reached the root through a grab; `ours` tells our
    // own children of the root. True when the press is to be offered (and
    // answered through answer()). Lock held.
    bool grabbed(const XKeyEvent& event, bool press, const std::function<bool(::Window)>& ours,
                 Offer* offer);
    // The hooks' answer to an offer. Lock held.
    void answer(uint64_t id, bool swallow);
    // For the event loop: how long until the waiting press is overdue or
    // the grabs are to come back (-1: neither), and doing what is due.
    // Lock held.
    int due_in_ms() const;
    void expire();
    // No hook wants keys any more: a press that waits goes on. Lock held.
    void stop();
    // A window was destroyed. Lock held.
    void forget(::Window window);

private:
    using Clock = std::chrono::steady_clock;

    struct Waiting {
        uint64_t id = 0;
        unsigned keycode = 0;
        Time time = CurrentTime;
        Clock::time_point due {};
    };

    void replay(Time time);
    // The child of the root that holds the focus (for a focus that
    // follows the pointer, the one under it), remembered for the next press.
    ::Window focused_child(::Window under_pointer);
    // The client window in a child of the root, remembered likewise.
    ::Window client_in(::Window child);

    Connection& m_connection;
    KeyGrabs& m_grabs;
    uint64_t m_next_id = 1;
    Waiting m_waiting;             // id 0: none
    unsigned m_swallowed = 0;      // the keycode whose release we still hold
    uint64_t m_overdue = 0;        // an offer answered too late, still running
    ::Window m_last_focus = None;
    ::Window m_last_focus_child = None;
    ::Window m_last_child = None;
    ::Window m_last_client = None;
};

} // namespace display::x11
