#include "display/x11/creation_watch.h"
#include "display/x11/properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace display::x11 {

namespace {

// A session makes windows all the time; the ones of interest show soon.
constexpr size_t kWatchedAtMost = 256;

constexpr long kWatchMask = StructureNotifyMask | PropertyChangeMask;

} // namespace

void CreationWatch::created(::Window window, bool managed)
{
    if (m_watched.count(window) || m_watched.size() >= kWatchedAtMost)
        return;
    Display* display = m_connection.display();
    if (!m_frame_extents)
        m_frame_extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    m_connection.begin_trap();
    XSelectInput(display, window, kWatchMask);
    if (managed) {
        // The window manager tells the frame it will add before the window
        // shows, so that a place can be given by the frame.
        XEvent request {};
        request.xclient.type = ClientMessage;
        request.xclient.window = window;
        request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
        request.xclient.format = 32;
        XSendEvent(display, m_connection.root(), False, SubstructureNotifyMask | SubstructureRedirectMask,
                   &request);
    }
    if (!m_connection.end_trap())
        return;
    Watched& watched = m_watched[window];
    announce_if_named(window, watched);
}

void CreationWatch::announce_if_named(::Window window, Watched& watched)
{
    if (watched.announced)
        return;
    m_connection.begin_trap();
    bool named = read_property(m_connection.display(), window, XA_WM_CLASS, false).type != None;
    if (!m_connection.end_trap() || !named)
        return;
    watched.announced = true;
    m_announced.push_back(window);
}

void CreationWatch::property_changed(::Window window, Atom property)
{
    auto it = m_watched.find(window);
    if (it == m_watched.end())
        return;
    if (property == XA_WM_CLASS)
        announce_if_named(window, it->second);
    else if ((property == XA_WM_NORMAL_HINTS || property == m_frame_extents) && it->second.placed)
        assert_place(window, it->second);
}

void CreationWatch::configured(const XConfigureEvent& event)
{
    auto it = m_watched.find(event.window);
    if (it != m_watched.end() && it->second.placed)
        assert_place(event.window, it->second);
}

void CreationWatch::placed(::Window window, const RECT& frame)
{
    auto it = m_watched.find(window);
    if (it == m_watched.end())
        return;
    it->second.placed = true;
    it->second.frame = frame;
    assert_place(window, it->second);
}

// The hints say the place was the user's, which a window manager keeps;
// the window goes there unless it is there already (our own requests come
// back as events too, and must not start again).
void CreationWatch::assert_place(::Window window, const Watched& watched)
{
    Display* display = m_connection.display();
    ForeignWindow now;
    bool known = m_foreign.describe(window, &now);
    m_connection.begin_trap();
    XSizeHints hints {};
    long supplied = 0;
    if (!XGetWMNormalHints(display, window, &hints, &supplied))
        hints.flags = 0;
    LONG width = watched.frame.right - watched.frame.left;
    LONG height = watched.frame.bottom - watched.frame.top;
    bool hinted = (hints.flags & (USPosition | USSize)) == (USPosition | USSize) && hints.x == watched.frame.left
        && hints.y == watched.frame.top;
    if (!hinted) {
        hints.flags |= USPosition | USSize;
        hints.x = watched.frame.left;
        hints.y = watched.frame.top;
        hints.width = width;
        hints.height = height;
        XSetWMNormalHints(display, window, &hints);
    }
    m_connection.end_trap();
    if (known && !EqualRect(&now.rect, &watched.frame))
        m_foreign.move(window, watched.frame);
}

void CreationWatch::mapped(::Window window)
{
    auto it = m_watched.find(window);
    if (it == m_watched.end())
        return;
    Watched watched = it->second;
    stop(window);
    if (!watched.placed)
        return;
    // The window manager has taken it: where did the frame land?
    ForeignWindow now;
    if (m_foreign.describe(window, &now) && !EqualRect(&now.rect, &watched.frame))
        m_foreign.move(window, watched.frame);
}

void CreationWatch::destroyed(::Window window)
{
    m_watched.erase(window);
}

void CreationWatch::stop(::Window window)
{
    m_watched.erase(window);
    // Only its end stays of interest, for a handle it may have.
    m_connection.begin_trap();
    XSelectInput(m_connection.display(), window, StructureNotifyMask);
    m_connection.end_trap();
}

} // namespace display::x11
