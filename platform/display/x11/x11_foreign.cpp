/*
 * Answers questions about windows the backend does not own, and moves them, by passing each
 * request to a helper object. Every method first takes the connection lock and tests for a closed
 * connection under it, so a closed connection gives false or no action.
 */
#include "display/x11/creation_watch.h"
#include "display/x11/foreign_windows.h"
#include "display/x11/root_redirect.h"
#include "display/x11/x11_backend.h"

namespace display::x11 {

bool X11Backend::foreign_window_at(POINT screen, ForeignWindow* found)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (c.closed())
        return false;
    // The callback tells the search which windows are the backend's own: the frames in m_by_frame
    // and the utility window.
    return m_foreign->at(
        screen, [this](::Window child) { return m_by_frame.count(child) != 0 || child == m_utility; }, found);
}

bool X11Backend::foreign_window(NativeWindow native, ForeignWindow* info)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    return !c.closed() && !find(::Window(native)) && m_foreign->describe(::Window(native), info);
}

bool X11Backend::move_foreign_window(NativeWindow native, const RECT& rect)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (c.closed() || find(::Window(native)) || !m_foreign->move(::Window(native), rect))
        return false;
    // Reached only after a successful move, so m_creation hears of no rectangle that was refused.
    m_creation->placed(::Window(native), rect);
    return true;
}

void X11Backend::watch_creations(bool on)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (c.closed())
        return;
    // Giving up is unconditional, but taking is skipped while m_window_manager is set.
    if (!on)
        m_redirect->give_up();
    else if (!m_window_manager)
        m_redirect->take();
}

void X11Backend::foreign_window_offered(NativeWindow native)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (!c.closed())
        m_redirect->release(::Window(native));
}

} // namespace display::x11
