// The passive grabs on the root through which other clients' key presses
// reach the message hooks for all threads: synchronous, so that the
// keyboard freezes at each such press until we say whether it goes on.
//
// The server matches a press against the passive grabs on the root one by
// one, so their number is what a press costs: each key is grabbed once,
// with any modifiers. Where another client (a window manager's binding,
// say) holds some combination of a key, the server refuses that grab, and
// the key is grabbed per combination of Shift, Control and Alt, with each
// variant of Caps Lock and Num Lock, around the other client's.
#pragma once

#include "display/x11/connection.h"

#include <chrono>
#include <set>

namespace display::x11 {

// The modifier-map bits of the modifiers that the layout puts on keys of
// their own; 0 when no key carries one.
struct ModifierMasks {
    unsigned num_lock = 0;
    unsigned super = 0;   // Super or Hyper
    unsigned alt_gr = 0;  // the third level's shift
};

ModifierMasks modifier_masks(Display* display);

class KeyGrabs {
public:
    using Clock = std::chrono::steady_clock;

    explicit KeyGrabs(Connection& connection) : m_connection(connection) {}

    // Lock held for all of these.
    bool active() const { return m_active; }
    void start();
    void stop();
    // The keyboard's mapping changed: the grabs follow the new one, with
    // no moment without them.
    void mapping_changed();
    // A window manager came after us, and would find every combination of
    // our keys taken: the grabs go for `wait` while it takes its bindings,
    // and then come back around them.
    void manager_started(Clock::duration wait);
    // For the event loop: how long until the grabs come back (-1: they
    // are not away), and bringing them back when it is time.
    int due_in_ms() const;
    void come_back_if_due();

    const ModifierMasks& masks() const { return m_masks; }

private:
    void grab_all();

    Connection& m_connection;
    bool m_active = false;
    Clock::time_point m_back_at {};  // while away: when they come back
    std::set<unsigned> m_keycodes;   // grabbed
    std::set<unsigned> m_shared;     // of those, grabbed per combination
    ModifierMasks m_masks;           // as they were grabbed
};

} // namespace display::x11
