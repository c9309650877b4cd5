// X cursors made from the window system's cursor images, kept while the
// image lives so that a cursor shown again costs nothing.
#pragma once

#include "display/x11/connection.h"

#include <windows.h>

#include <cairo.h>

#include <vector>

namespace display::x11 {

class Cursors {
public:
    explicit Cursors(Connection& connection) : m_connection(connection) {}
    ~Cursors();
    Cursors(const Cursors&) = delete;
    Cursors& operator=(const Cursors&) = delete;

    // The cursor of an ARGB image with its hot spot; the standard arrow for
    // a null image. Lock held.
    ::Cursor cursor_for(cairo_surface_t* image, POINT hot_spot);

private:
    struct Entry {
        cairo_surface_t* image;  // referenced, so that its address names it
        POINT hot_spot;
        ::Cursor cursor;
    };

    ::Cursor make(cairo_surface_t* image, POINT hot_spot);

    Connection& m_connection;
    std::vector<Entry> m_entries;  // the most recently used last
    ::Cursor m_arrow = 0;
};

} // namespace display::x11
