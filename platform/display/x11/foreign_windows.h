// Other clients' top-level windows: the one under a point, its class and
// the frame the user sees around it, and moving it by that frame. A window
// may vanish at any moment, so every request about one expects BadWindow.
#pragma once

#include "display/display.h"
#include "display/x11/connection.h"

#include <functional>
#include <unordered_map>

namespace display::x11 {

class ForeignWindows {
public:
    explicit ForeignWindows(Connection& connection) : m_connection(connection) {}

    // The client window of the topmost viewable child of the root at the
    // point, unless `ours` claims that child. Lock held.
    bool at(POINT screen, const std::function<bool(::Window)>& ours, ForeignWindow* found);
    // Lock held.
    bool describe(::Window client, ForeignWindow* info);
    bool move(::Window client, const RECT& rect);
    // A child of the root was destroyed: the client it held, or 0 when it
    // held none that we handed out. Lock held.
    ::Window destroyed(::Window window);
    // The client inside a child of the root (the child itself when no
    // window manager framed it), or None. Lock held.
    ::Window client_in(::Window child);

private:
    struct Extents {
        long left = 0, right = 0, top = 0, bottom = 0;
    };
    bool frame_and_extents(::Window client, RECT* frame, Extents* extents);
    void remember(::Window client);

    Connection& m_connection;
    std::unordered_map<::Window, ::Window> m_client_by_frame;  // handed out
};

} // namespace display::x11
