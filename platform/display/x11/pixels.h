// Backing stores the X server can read cheaply, and sending their pixels
// to a window. With MIT-SHM on a local server a large backing store lies
// in shared memory and a change costs one request, without copying;
// otherwise only the changed rectangle travels over the connection.
#pragma once

#include "display/x11/connection.h"

#include <windows.h>

#include <cairo.h>

namespace display::x11 {

class Pixels {
public:
    // Lock held.
    explicit Pixels(Connection& connection);

    bool shared_memory() const { return m_shared_memory; }

    // An ARGB32 image surface, in shared memory where that works and the
    // image is large.
    cairo_surface_t* create_surface(int width, int height);

    // Sends `area` (window coordinates) of the surface to the window at
    // the same place. Lock held.
    void put(::Window window, cairo_surface_t* surface, const RECT& area);

private:
    Connection& m_connection;
    bool m_shared_memory = false;
};

} // namespace display::x11
