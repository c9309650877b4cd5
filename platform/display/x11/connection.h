// The connection to the X server, shared by every thread of the program.
// Each use of Xlib holds the connection's lock (Connection::Lock); when the
// last lock is let go, what was asked is sent, and the event thread is woken
// when a reply brought events along that it has not read yet. Protocol
// errors are logged, never fatal; a server that goes away marks the
// connection closed, after which every use is a no-op.
#pragma once

#include "display/x11/atoms.h"

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace display::x11 {

class Connection {
public:
    // Opens the display named by DISPLAY; null when that fails or the
    // server cannot show our pixels.
    static Connection* open();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    class Lock {
    public:
        explicit Lock(Connection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        Connection& m_connection;
    };

    Display* display() const { return m_display; }
    ::Window root() const { return m_root; }
    int screen() const { return m_screen; }
    Visual* visual() const { return m_visual; }
    int depth() const { return m_depth; }
    Colormap colormap() const { return m_colormap; }
    GC gc() const { return m_gc; }
    const Atoms& atoms() const { return m_atoms; }
    int randr_event_base() const { return m_randr_event_base; }
    bool has_randr() const { return m_has_randr; }

    bool closed() const { return m_closed.load(std::memory_order_acquire); }
    void mark_closed();

    // The descriptors the event thread waits on: the connection's and the
    // read end of the wake-up pipe.
    int fd() const { return m_fd; }
    int wake_fd() const { return m_wake[0]; }
    // Makes the event thread look again. Only a thread that is about to
    // wait, or waits, needs the pipe: it says so (Lock held) before it
    // last looks at what there is to do, and again when it is done waiting.
    void wake();
    void set_waiting(bool waiting) { m_waiting.store(waiting); }
    void drain_wake();

    // The last server time seen in an event, for requests that need one.
    Time last_time() const { return m_last_time.load(std::memory_order_relaxed); }
    void note_time(Time time);

    // Runs requests whose errors the caller expects: errors that arrive
    // between begin_trap() and end_trap() are counted, not logged.
    // end_trap() waits for the server's answer. Lock held.
    void begin_trap();
    bool end_trap();  // true when no error came

    // The request numbers that failed in the last trap, in order.
    const std::vector<unsigned long>& trapped_requests() const { return m_trapped_requests; }

    // For the error handlers.
    static Connection* of(Display* display);
    bool trapping() const { return m_trapping; }
    void trapped_error(unsigned long request) { m_trapped_requests.push_back(request); }

private:
    Connection() = default;
    bool setup(Display* display);

    Display* m_display = nullptr;
    ::Window m_root = 0;
    int m_screen = 0;
    Visual* m_visual = nullptr;
    int m_depth = 0;
    Colormap m_colormap = 0;
    GC m_gc = nullptr;
    Atoms m_atoms {};
    bool m_has_randr = false;
    int m_randr_event_base = 0;
    int m_fd = -1;
    int m_wake[2] { -1, -1 };

    std::atomic<bool> m_waiting { false };
    std::recursive_mutex m_mutex;
    int m_depth_held = 0;
    unsigned long m_request_at_lock = 0;  // the request number when first held
    std::atomic<bool> m_closed { false };
    std::atomic<Time> m_last_time { CurrentTime };
    bool m_trapping = false;
    std::vector<unsigned long> m_trapped_requests;
};

} // namespace display::x11
