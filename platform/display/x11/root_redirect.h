// Where no window manager runs and other clients' new windows are being
// placed, we hold the root's substructure redirection, so that a new window
// maps only once it has its place. We own the manager selection while we
// hold it, and give both up to a window manager that asks for the
// selection; we never take them while one runs.
#pragma once

#include "display/x11/connection.h"

#include <chrono>
#include <map>

namespace display::x11 {

class RootRedirect {
public:
    explicit RootRedirect(Connection& connection) : m_connection(connection) {}

    bool held() const { return m_owner != None; }
    ::Window owner() const { return m_owner; }

    // Lock held for all of these.
    void take();
    void give_up();
    // A map, configure or circulate request, or the selection taken from
    // us; false when the event is none of ours.
    bool handle(const XEvent& event);
    // A window whose map is to wait: once its client asks, it maps when
    // `release` is called for it, or after a short bound.
    void hold_map(::Window window);
    void release(::Window window);
    // For the event loop: how long until a held map is due (-1: none), and
    // mapping those that are.
    int due_in_ms() const;
    void map_due();

private:
    using Clock = std::chrono::steady_clock;

    Connection& m_connection;
    ::Window m_owner = None;
    long m_root_mask = 0;  // what the root gave us before
    struct Held {
        Clock::time_point due;
        bool requested = false;  // the client asked to map it
    };
    std::map<::Window, Held> m_held;
};

} // namespace display::x11
