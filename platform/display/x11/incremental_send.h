// Selection data too large for one request, given by the incremental
// transfer (INCR): the requestor's property first holds the size, then one
// piece after each time the requestor deletes it, and an empty piece ends.
#pragma once

#include "display/x11/connection.h"

#include <chrono>
#include <string>
#include <vector>

namespace display::x11 {

class IncrementalSends {
public:
    explicit IncrementalSends(Connection& connection);

    // The largest piece we give in one property, and so the largest
    // answer we give whole.
    size_t piece_size() const;

    // Starts a transfer to the requestor's property; false when the
    // requestor is gone. Lock held.
    bool start(::Window requestor, Atom property, Atom type, std::string data);

    // The event thread's part: true when the event moved a transfer on.
    // Lock held.
    bool handle(const XPropertyEvent& event);

private:
    using Clock = std::chrono::steady_clock;
    struct Transfer {
        ::Window requestor;
        Atom property;
        Atom type;
        std::string data;
        size_t sent = 0;
        bool watched_already = false;  // we had PropertyChangeMask on it before
        Clock::time_point last;
    };

    void finish(size_t index);

    Connection& m_connection;
    std::vector<Transfer> m_transfers;  // under the connection's lock
};

} // namespace display::x11
