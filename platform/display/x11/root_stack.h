// The stacking of the root's children as we last knew it, so that keeping
// our windows in order costs no round trip. Our own restacking requests are
// applied here as the server applies them, and their events are recognised
// when they come back (the request's number and window); any other change
// that an event reports (another client, a window manager) makes the order
// unknown, and the next look asks the server again.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace display::x11 {

class RootStack {
public:
    // The root's children, bottom first. Asks the server when the order is
    // not known. Lock held.
    const std::vector<::Window>& order(Display* display, ::Window root);
    void forget();

    // Our requests, each noted just before it is sent (Lock held): the
    // order they leave, and the event they bring back.
    // `serial` is NextRequest() from just before XCreateWindow.
    void created(unsigned long serial, ::Window window);
    void destroying(Display* display, ::Window window);   // before XDestroyWindow
    void raising(Display* display, ::Window window);      // XRaiseWindow
    void lowering(Display* display, ::Window window);     // XLowerWindow
    void placing_above(Display* display, ::Window window, ::Window sibling);
    // A move or a resize that the server carries out itself (no window
    // manager redirects it) and that changes the window's place or size:
    // its event says nothing new of the order.
    void configuring(Display* display, ::Window window);

    // An event of the root's substructure about `window`: false when it was
    // not one of ours, and the order is now unknown.
    bool heard(unsigned long serial, ::Window window);

private:
    void expect(unsigned long serial, ::Window window);
    void take_out(::Window window);

    std::vector<::Window> m_order;  // bottom first
    bool m_known = false;
    std::deque<std::pair<unsigned long, ::Window>> m_expected;  // oldest first
};

} // namespace display::x11
