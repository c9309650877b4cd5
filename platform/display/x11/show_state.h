// The window state a started program was asked to start in (minimised,
// maximised, hidden), applied to the first of its windows that appears on
// the screen: the program cannot know of it, as it is not a program of
// this platform, so the display does it for it.
#pragma once

#include "display/x11/connection.h"

#include <deque>

namespace display::x11 {

class ShowStates {
public:
    explicit ShowStates(Connection& connection) : m_connection(connection) {}

    // `managed` tells whether a window manager runs; lock held for all.
    // A window another client made at the top of the tree: watched until
    // it is shown or gone, or given its state at once when it is shown
    // already.
    void created(::Window window, bool managed);
    void destroyed(::Window window);
    // Heard from the window itself or from the root (the first to come
    // counts). True when the window was watched.
    bool mapped(::Window window, bool managed);

private:
    void show_first(::Window window, bool managed);
    void apply(::Window window, int state, bool managed);

    Connection& m_connection;
    std::deque<::Window> m_watched;
};

} // namespace display::x11
