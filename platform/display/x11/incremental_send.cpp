#include "display/x11/incremental_send.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace display::x11 {

namespace {

// A requestor that has not taken a piece for this long has gone away.
constexpr auto kAbandoned = std::chrono::seconds(30);

} // namespace

IncrementalSends::IncrementalSends(Connection& connection)
    : m_connection(connection)
{
}

size_t IncrementalSends::piece_size() const
{
    // The core request size, not the extended one: a requestor cannot be
    // counted on to read a property as large as the server would take, and
    // the pieces stay small enough not to hold the server up.
    return size_t(XMaxRequestSize(m_connection.display())) * 4 - 256;
}

bool IncrementalSends::start(::Window requestor, Atom property, Atom type, std::string data)
{
    Display* display = m_connection.display();
    Clock::time_point now = Clock::now();
    for (size_t i = m_transfers.size(); i-- > 0;) {
        if (now - m_transfers[i].last > kAbandoned
            || (m_transfers[i].requestor == requestor && m_transfers[i].property == property))
            finish(i);
    }

    auto sibling = std::find_if(m_transfers.begin(), m_transfers.end(),
                                [&](const Transfer& t) { return t.requestor == requestor; });
    bool watched_already = sibling != m_transfers.end() && sibling->watched_already;
    m_connection.begin_trap();
    XWindowAttributes attributes {};
    bool alive = XGetWindowAttributes(display, requestor, &attributes) != 0;
    if (alive && sibling == m_transfers.end()) {
        watched_already = attributes.your_event_mask & PropertyChangeMask;
        if (!watched_already)
            XSelectInput(display, requestor, attributes.your_event_mask | PropertyChangeMask);
    }
    long size = long(data.size());
    if (alive)
        XChangeProperty(display, requestor, property, m_connection.atoms().incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
    if (!m_connection.end_trap() || !alive)
        return false;
    m_transfers.push_back(Transfer { requestor, property, type, std::move(data), 0, watched_already, now });
    return true;
}

bool IncrementalSends::handle(const XPropertyEvent& event)
{
    if (event.state != PropertyDelete)
        return false;
    auto it = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer& t) {
        return t.requestor == event.window && t.property == event.atom;
    });
    if (it == m_transfers.end())
        return false;
    Transfer& transfer = *it;
    size_t piece = std::min(piece_size(), transfer.data.size() - transfer.sent);
    m_connection.begin_trap();
    XChangeProperty(m_connection.display(), transfer.requestor, transfer.property, transfer.type, 8,
                    PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer.data.data() + transfer.sent), int(piece));
    bool delivered = m_connection.end_trap();
    transfer.sent += piece;
    transfer.last = Clock::now();
    // The empty piece was the last one.
    if (piece == 0 || !delivered)
        finish(size_t(it - m_transfers.begin()));
    return true;
}

void IncrementalSends::finish(size_t index)
{
    Transfer transfer = std::move(m_transfers[index]);
    m_transfers.erase(m_transfers.begin() + long(index));
    bool others = std::any_of(m_transfers.begin(), m_transfers.end(),
                              [&](const Transfer& t) { return t.requestor == transfer.requestor; });
    if (transfer.watched_already || others)
        return;
    Display* display = m_connection.display();
    m_connection.begin_trap();
    XWindowAttributes attributes {};
    if (XGetWindowAttributes(display, transfer.requestor, &attributes))
        XSelectInput(display, transfer.requestor, attributes.your_event_mask & ~PropertyChangeMask);
    m_connection.end_trap();
}

} // namespace display::x11
