// New top-level windows of other clients, watched from their creation until
// a window manager has shown them: once a window names its class it is
// announced (so that the window system can offer it to its creation hooks),
// and a place given to it before it shows is kept, however its program
// rewrites its hints and size on the way, and checked once it is shown.
#pragma once

#include "display/x11/connection.h"
#include "display/x11/foreign_windows.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace display::x11 {

class CreationWatch {
public:
    CreationWatch(Connection& connection, ForeignWindows& foreign)
        : m_connection(connection), m_foreign(foreign)
    {
    }

    // The event handlers, lock held. A window that is not watched is left
    // alone.
    void created(::Window window, bool managed);
    void property_changed(::Window window, Atom property);
    void configured(const XConfigureEvent& event);
    void mapped(::Window window);
    void destroyed(::Window window);
    // The windows whose class became known while they were unmapped, since
    // the last call. Lock held.
    std::vector<::Window> take_announced() { return std::exchange(m_announced, {}); }
    // A place given to a window: kept while it is watched. Lock held.
    void placed(::Window window, const RECT& frame);

private:
    struct Watched {
        bool announced = false;
        bool placed = false;
        RECT frame {};  // where it is to show, its frame included
    };
    void announce_if_named(::Window window, Watched& watched);
    void assert_place(::Window window, const Watched& watched);
    void stop(::Window window);

    Connection& m_connection;
    ForeignWindows& m_foreign;
    std::vector<::Window> m_announced;
    Atom m_frame_extents = None;
    std::unordered_map<::Window, Watched> m_watched;
};

} // namespace display::x11
