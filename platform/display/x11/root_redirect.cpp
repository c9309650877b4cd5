/*
 * Does a window manager's minimum on the root window: take claims the manager selection and the
 * redirection, handle answers the requests the server then redirects, and give_up undoes both. A
 * map request for a window noted by hold_map waits in m_held until release or its deadline, which
 * the event loop follows through due_in_ms and map_due; other requests are carried out as asked.
 * m_owner is both the selection's window and the sign that we hold the root, so take sets it only
 * after every step has succeeded.
 */
#include "display/x11/root_redirect.h"

#include <algorithm>

namespace display::x11 {

namespace {

// A creation hook that does not answer within this lets the window show.
constexpr auto kHoldAtMost = std::chrono::milliseconds(250);

} // namespace

void RootRedirect::take()
{
    if (held())
        return;
    Display* display = m_connection.display();
    Atom selection = m_connection.atoms().wm_selection;
    if (XGetSelectionOwner(display, selection) != None)
        return;
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    ::Window owner = XCreateWindow(display, m_connection.root(), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                                   CopyFromParent, CWOverrideRedirect, &attributes);
    XSetSelectionOwner(display, selection, owner, m_connection.last_time());
    // XSetSelectionOwner reports no failure, and the server ignores a request with too old a time,
    // so the owner is asked for again.
    if (XGetSelectionOwner(display, selection) != owner) {
        XDestroyWindow(display, owner);
        return;
    }
    XWindowAttributes root {};
    XGetWindowAttributes(display, m_connection.root(), &root);
    m_connection.begin_trap();
    // One client at a time may select this mask; a second gets an error, which the trap catches.
    // XSelectInput replaces our whole mask on the root, so what we had selected is kept in.
    XSelectInput(display, m_connection.root(), root.your_event_mask | SubstructureRedirectMask);
    if (!m_connection.end_trap()) {
        // Someone holds it after all.
        XSetSelectionOwner(display, selection, None, m_connection.last_time());
        XDestroyWindow(display, owner);
        return;
    }
    m_root_mask = root.your_event_mask;
    m_owner = owner;
}

void RootRedirect::give_up()
{
    if (!held())
        return;
    Display* display = m_connection.display();
    XSelectInput(display, m_connection.root(), m_root_mask);
    // Nobody will release these any more, so windows whose clients have asked are mapped now. The
    // others map when their clients ask.
    for (auto& [window, held] : m_held) {
        if (held.requested)
            XMapWindow(display, window);
    }
    m_held.clear();
    // When SelectionClear brought us here, the selection already has another owner and must be
    // left alone.
    if (XGetSelectionOwner(display, m_connection.atoms().wm_selection) == m_owner)
        XSetSelectionOwner(display, m_connection.atoms().wm_selection, None, m_connection.last_time());
    // A new manager waits for the old owner's window to go.
    XDestroyWindow(display, m_owner);
    m_owner = None;
}

bool RootRedirect::handle(const XEvent& event)
{
    Display* display = m_connection.display();
    switch (event.type) {
    case MapRequest:
        if (!held() || event.xmaprequest.parent != m_connection.root())
            return false;
        // Only noted here; release or map_due does the mapping.
        if (auto it = m_held.find(event.xmaprequest.window); it != m_held.end()) {
            it->second.requested = true;
        } else {
            // The client may have destroyed the window meanwhile, hence the trap. The server does
            // not redirect our own requests back to us, so this maps at once.
            m_connection.begin_trap();
            XMapWindow(display, event.xmaprequest.window);
            m_connection.end_trap();
        }
        return true;
    case ConfigureRequest: {
        if (!held() || event.xconfigurerequest.parent != m_connection.root())
            return false;
        const XConfigureRequestEvent& request = event.xconfigurerequest;
        XWindowChanges changes {};
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        changes.border_width = request.border_width;
        changes.sibling = request.above;
        changes.stack_mode = request.detail;
        m_connection.begin_trap();
        // value_mask names the fields the client set; the server ignores the rest, so all of them
        // can be copied.
        XConfigureWindow(display, request.window, unsigned(request.value_mask), &changes);
        m_connection.end_trap();
        return true;
    }
    case CirculateRequest:
        if (!held() || event.xcirculaterequest.parent != m_connection.root())
            return false;
        m_connection.begin_trap();
        if (event.xcirculaterequest.place == PlaceOnTop)
            XRaiseWindow(display, event.xcirculaterequest.window);
        else
            XLowerWindow(display, event.xcirculaterequest.window);
        m_connection.end_trap();
        return true;
    case SelectionClear:
        if (!held() || event.xselectionclear.window != m_owner)
            return false;
        give_up();
        return true;
    default:
        return false;
    }
}

void RootRedirect::hold_map(::Window window)
{
    // emplace leaves an existing entry alone: a second call neither extends the deadline nor
    // forgets that the client asked.
    if (held())
        m_held.emplace(window, Held { Clock::now() + kHoldAtMost, false });
}

void RootRedirect::release(::Window window)
{
    auto it = m_held.find(window);
    if (it == m_held.end())
        return;
    // Read before the erase, which ends the entry. If the client has not asked yet, its later
    // request finds no entry and maps straight away.
    bool requested = it->second.requested;
    m_held.erase(it);
    if (requested) {
        m_connection.begin_trap();
        XMapWindow(m_connection.display(), window);
        m_connection.end_trap();
    }
}

int RootRedirect::due_in_ms() const
{
    if (m_held.empty())
        return -1;
    auto first = std::min_element(m_held.begin(), m_held.end(),
                                  [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(first->second.due - Clock::now()).count();
    // The cast drops fractions, so one is added to keep the loop from waking too early: 12.7 ms
    // left gives 13, an overdue entry gives 1.
    return int(std::max<long long>(left, 0) + 1);
}

void RootRedirect::map_due()
{
    auto now = Clock::now();
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->second.due <= now) {
            // An entry whose client never asked is dropped as well, so that a late request is not
            // held.
            if (it->second.requested) {
                m_connection.begin_trap();
                XMapWindow(m_connection.display(), it->first);
                m_connection.end_trap();
            }
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace display::x11
