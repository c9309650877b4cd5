// The receiving side of XDND (version 5): a drag of files from another
// client over one of our windows that accepts them, and the drop, which
// becomes the files' local paths at the point of the last position.
#pragma once

#include "display/x11/connection.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace display::x11 {

class DropTarget {
public:
    static constexpr long kVersion = 5;

    // `accepts` tells whether our window takes files; `dropped` receives
    // the paths of a drop and is called after the lock is let go.
    using Accepts = std::function<bool(::Window)>;
    using Dropped = std::function<void(POINT screen, std::vector<std::string> paths)>;

    DropTarget(Connection& connection, Accepts accepts, Dropped dropped);

    // Marks a window as a drop target, or no longer one. Lock held.
    void set_aware(::Window window, bool aware);

    // The event thread's part: true when the event belonged to a drag.
    // Work that calls out goes into `later`. Lock held.
    bool handle(const XEvent& event, std::vector<std::function<void()>>& later);

private:
    struct Drag {
        ::Window source = None;
        ::Window target = None;
        long version = 0;
        bool offers_files = false;
        bool accepted = false;
        bool dropping = false;
        POINT point {};
    };

    void enter(const XClientMessageEvent& message);
    void position(const XClientMessageEvent& message);
    void drop(const XClientMessageEvent& message);
    void receive(const XSelectionEvent& notify, std::vector<std::function<void()>>& later);
    void send(::Window to, Atom type, long l1, long l2, long l3, long l4, ::Window about);
    void finish(bool done);

    Connection& m_connection;
    Accepts m_accepts;
    Dropped m_dropped;
    std::string m_host_name;
    Drag m_drag;
};

} // namespace display::x11
