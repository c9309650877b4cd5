#include "display/x11/show_state.h"
#include "display/x11/properties.h"
#include "display/x11/screen_info.h"
#include "kernel/started_programs.h"

#include <windows.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace display::x11 {

namespace {

// A session makes windows all the time; the ones of interest show soon.
constexpr size_t kWatchedAtMost = 256;

constexpr long kNetWmStateAdd = 1;

} // namespace

void ShowStates::created(::Window window, bool managed)
{
    if (std::find(m_watched.begin(), m_watched.end(), window) != m_watched.end())
        return;
    // Its own events stay its own; we only hear of its mapping. It may be
    // gone already.
    Display* display = m_connection.display();
    m_connection.begin_trap();
    XSelectInput(display, window, StructureNotifyMask);
    XWindowAttributes attributes {};
    bool known = XGetWindowAttributes(display, window, &attributes);
    if (!m_connection.end_trap() || !known)
        return;
    // A program that maps at once is shown before we hear of its window;
    // asked after the selection, so that a later mapping is heard.
    if (attributes.map_state != IsUnmapped) {
        show_first(window, managed);
        return;
    }
    m_watched.push_back(window);
    if (m_watched.size() > kWatchedAtMost)
        m_watched.pop_front();
}

void ShowStates::destroyed(::Window window)
{
    auto it = std::find(m_watched.begin(), m_watched.end(), window);
    if (it != m_watched.end())
        m_watched.erase(it);
}

bool ShowStates::mapped(::Window window, bool managed)
{
    auto it = std::find(m_watched.begin(), m_watched.end(), window);
    if (it == m_watched.end())
        return false;
    m_watched.erase(it);
    show_first(window, managed);
    return true;
}

// The window's selection stays as it is: others watch the same window
// through our connection.
void ShowStates::show_first(::Window window, bool managed)
{
    m_connection.begin_trap();
    Property pid = read_property(m_connection.display(), window, m_connection.atoms().net_wm_pid, false);
    bool known = m_connection.end_trap();
    int state = 0;
    if (known && pid.type == XA_CARDINAL && !pid.items.empty() && take_show_state(pid_t(pid.items[0]), &state))
        apply(window, state, managed);
}

void ShowStates::apply(::Window window, int state, bool managed)
{
    Display* display = m_connection.display();
    switch (state) {
    case SW_HIDE:
        if (managed)
            XWithdrawWindow(display, window, m_connection.screen());
        else
            XUnmapWindow(display, window);
        return;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        // Without a window manager there is nowhere to keep an icon.
        if (managed)
            XIconifyWindow(display, window, m_connection.screen());
        else
            XUnmapWindow(display, window);
        return;
    case SW_SHOWMAXIMIZED:
        if (managed) {
            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = kNetWmStateAdd;
            event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
            event.xclient.data.l[2] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
            event.xclient.data.l[3] = 1;  // from an application
            XSendEvent(display, m_connection.root(), False,
                       SubstructureNotifyMask | SubstructureRedirectMask, &event);
        } else {
            // The whole screen, the window's border included.
            SIZE screen = root_size(display, m_connection.root());
            XWindowAttributes attributes {};
            int border = XGetWindowAttributes(display, window, &attributes) ? attributes.border_width : 0;
            XMoveResizeWindow(display, window, 0, 0, unsigned(std::max<LONG>(screen.cx - 2 * border, 1)),
                              unsigned(std::max<LONG>(screen.cy - 2 * border, 1)));
        }
        return;
    default:
        return;
    }
}

} // namespace display::x11
