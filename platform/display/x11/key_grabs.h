// The passive grabs on the root through which other clients' key presses
// reach the message hooks for all threads: one synchronous grab per key and
// combination of Shift, Control and Alt, with each variant of Caps Lock and
// Num Lock, so that the keyboard freezes at each such press until we say
// whether it goes on. A combination that another client (a window
// manager's binding, say) grabbed first stays that client's.
#pragma once

#include "display/x11/connection.h"

#include <set>

namespace display::x11 {

class KeyGrabs {
public:
    explicit KeyGrabs(Connection& connection) : m_connection(connection) {}

    bool active() const { return m_active; }
    // Lock held for these.
    void start();
    void stop();
    // The keyboard's mapping changed: the grabs follow the new one, with
    // no moment without them.
    void mapping_changed();

    // Whether no other client held any of the combinations.
    bool all_ours() const { return m_all_ours; }

private:
    void grab_all();

    Connection& m_connection;
    bool m_active = false;
    bool m_all_ours = false;
    std::set<unsigned> m_keycodes;  // grabbed
    unsigned m_num_lock = 0;        // its modifier when they were
};

// The modifier-map bit of Num Lock, 0 when no modifier carries it.
unsigned num_lock_mask(Display* display);

} // namespace display::x11
