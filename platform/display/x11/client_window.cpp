/*
 * Searches a window and its descendants, depth first, for the property that marks a client window,
 * and falls back to the class property of the starting window alone.
 */
#include "display/x11/client_window.h"
#include "display/x11/properties.h"

#include <X11/Xatom.h>

namespace display::x11 {

namespace {

// Window managers nest a client a level or two inside its frame.
constexpr int kClientDepth = 4;

bool has_property(Display* display, ::Window window, Atom property)
{
    return read_property(display, window, property, false).type != None;
}

::Window with_state(Display* display, ::Window window, Atom wm_state, int depth)
{
    if (has_property(display, window, wm_state))
        return window;
    // The depth counts down from kClientDepth, so the search covers the starting window and four
    // levels below it.
    if (depth == 0)
        return None;
    ::Window root = None, parent = None;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return None;
    ::Window found = None;
    // XQueryTree lists children bottom to top; counting down tries the topmost first, and the
    // first match ends the loop.
    for (unsigned i = count; i-- > 0 && !found;)
        found = with_state(display, children[i], wm_state, depth - 1);
    if (children)
        XFree(children);
    return found;
}

} // namespace

::Window client_window_in(Display* display, Atom wm_state, ::Window child)
{
    if (child == None)
        return None;
    if (::Window client = with_state(display, child, wm_state, kClientDepth))
        return client;
    return has_property(display, child, XA_WM_CLASS) ? child : None;
}

} // namespace display::x11
