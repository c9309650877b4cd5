/*
 * Runs one drag at a time as a small state machine in m_drag, fed by handle. Enter starts it and
 * notes whether files are offered, each position updates the point and is answered with a status,
 * and drop asks the source to convert its selection. The data comes later as a SelectionNotify;
 * receive then reads the paths, tells the source the outcome, clears the state and queues the
 * callback.
 */
#include "display/x11/drop_target.h"
#include "display/x11/properties.h"
#include "display/x11/uri_list.h"

#include <X11/Xatom.h>

#include <unistd.h>

#include <algorithm>

namespace display::x11 {

namespace {

std::string this_host()
{
    // Zero filled and passed one byte short, so the name ends in a zero even when it is cut. A
    // failure gives an empty name.
    char name[256] {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

} // namespace

DropTarget::DropTarget(Connection& connection, Accepts accepts, Dropped dropped)
    : m_connection(connection)
    , m_accepts(std::move(accepts))
    , m_dropped(std::move(dropped))
    , m_host_name(this_host())
{
}

void DropTarget::set_aware(::Window window, bool aware)
{
    Display* display = m_connection.display();
    if (aware)
        set_cardinals(display, window, m_connection.atoms().xdnd_aware, XA_ATOM, { kVersion });
    else
        XDeleteProperty(display, window, m_connection.atoms().xdnd_aware);
}

bool DropTarget::handle(const XEvent& event, std::vector<std::function<void()>>& later)
{
    const Atoms& atoms = m_connection.atoms();
    // Notifies for other selections are left to other handlers by returning false.
    if (event.type == SelectionNotify) {
        if (event.xselection.selection != atoms.xdnd_selection)
            return false;
        receive(event.xselection, later);
        return true;
    }
    if (event.type != ClientMessage || event.xclient.format != 32)
        return false;
    const XClientMessageEvent& message = event.xclient;
    if (message.message_type == atoms.xdnd_enter)
        enter(message);
    else if (message.message_type == atoms.xdnd_position)
        position(message);
    else if (message.message_type == atoms.xdnd_leave) {
        // Once a drop is under way, the state must last until the data arrives, so a leave no
        // longer clears it.
        if (::Window(message.data.l[0]) == m_drag.source && !m_drag.dropping)
            m_drag = Drag {};
    } else if (message.message_type == atoms.xdnd_drop)
        drop(message);
    else
        return false;
    return true;
}

void DropTarget::enter(const XClientMessageEvent& message)
{
    const Atoms& atoms = m_connection.atoms();
    // The top byte holds the version and bit 0 says that the types are in a property: 0x05000001
    // is version 5 with a type list.
    long version = (message.data.l[1] >> 24) & 0xFF;
    m_drag = Drag {};
    // With a newer version the state stays empty, so the positions that follow count as unknown
    // and are refused.
    if (version > kVersion)
        return;
    m_drag.source = ::Window(message.data.l[0]);
    m_drag.target = message.window;
    m_drag.version = version;
    std::vector<Atom> types;
    if (message.data.l[1] & 1) {
        Property list = read_property(m_connection.display(), m_drag.source, atoms.xdnd_type_list, false);
        if (list.type == XA_ATOM)
            types.assign(list.items.begin(), list.items.end());
    } else {
        // Up to three types fit in the message itself; unused slots are zero.
        for (int i = 2; i <= 4; ++i) {
            if (message.data.l[i])
                types.push_back(Atom(message.data.l[i]));
        }
    }
    m_drag.offers_files = std::find(types.begin(), types.end(), atoms.uri_list) != types.end();
}

void DropTarget::position(const XClientMessageEvent& message)
{
    ::Window source = ::Window(message.data.l[0]);
    bool known = source == m_drag.source && source != None && !m_drag.dropping;
    if (known) {
        // The same source may move on to another of our windows.
        m_drag.target = message.window;
        unsigned long packed = static_cast<unsigned long>(message.data.l[2]);
        // The x is in the high half and y in the low one, both signed: 0xFFF60014 gives -10, 20.
        // Without the cast to short, points left of or above the root's origin would turn into
        // large positive ones.
        m_drag.point = POINT { LONG(short((packed >> 16) & 0xFFFF)), LONG(short(packed & 0xFFFF)) };
        m_drag.accepted = m_drag.offers_files && m_accepts(message.window);
    }
    // In the status, bit 0 accepts the drop and bit 1 asks for further positions, hence 3 or 2. An
    // unknown source gets a refusal too, so that it isn't left waiting.
    bool accepted = known && m_drag.accepted;
    // No rectangle: every move is reported.
    send(source, m_connection.atoms().xdnd_status, accepted ? 3 : 2, 0, 0,
         accepted ? long(m_connection.atoms().xdnd_action_copy) : long(None), message.window);
}

void DropTarget::drop(const XClientMessageEvent& message)
{
    ::Window source = ::Window(message.data.l[0]);
    // A stray drop, or a second one during a transfer, is answered as failed without touching the
    // current drag.
    if (source != m_drag.source || source == None || m_drag.dropping) {
        if (source != None)
            send(source, m_connection.atoms().xdnd_finished, 0, long(None), 0, 0, message.window);
        return;
    }
    if (!m_drag.accepted) {
        finish(false);
        return;
    }
    m_drag.dropping = true;
    // Version 0 carries no timestamp in its drop message.
    Time time = m_drag.version >= 1 ? Time(message.data.l[2]) : CurrentTime;
    const Atoms& atoms = m_connection.atoms();
    // Whatever an earlier transfer left is removed, so that it can't be read as this one's data.
    XDeleteProperty(m_connection.display(), m_drag.target, atoms.drop_property);
    XConvertSelection(m_connection.display(), atoms.xdnd_selection, atoms.uri_list, atoms.drop_property,
                      m_drag.target, time);
}

void DropTarget::receive(const XSelectionEvent& notify, std::vector<std::function<void()>>& later)
{
    if (!m_drag.dropping || notify.requestor != m_drag.target)
        return;
    std::vector<std::string> paths;
    // A property of None means that the source could not convert; paths stay empty and the drop is
    // reported as failed.
    if (notify.property != None) {
        Property data = read_property(m_connection.display(), notify.requestor, notify.property, true);
        if (data.format == 8)
            paths = local_paths_of_uri_list(data.bytes, m_host_name);
    }
    bool done = !paths.empty();
    // Taken before finish, which resets m_drag.
    POINT point = m_drag.point;
    finish(done);
    if (done) {
        // The queued work holds its own copies of the callback, point and paths, so it doesn't
        // depend on this object's state when it runs.
        Dropped dropped = m_dropped;
        later.push_back([dropped, point, paths = std::move(paths)]() mutable {
            dropped(point, std::move(paths));
        });
    }
}

// Ends the drag for both sides: the source hears the result and the action done, then the state is
// cleared for the next enter.
void DropTarget::finish(bool done)
{
    if (m_drag.source != None) {
        long action = done ? long(m_connection.atoms().xdnd_action_copy) : long(None);
        send(m_drag.source, m_connection.atoms().xdnd_finished, done ? 1 : 0, action, 0, 0,
             m_drag.target);
    }
    m_drag = Drag {};
}

void DropTarget::send(::Window to, Atom type, long l1, long l2, long l3, long l4, ::Window about)
{
    if (to == None)
        return;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.display = m_connection.display();
    event.xclient.window = to;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    // The first item names our window; the meaning of the other four depends on the message type.
    event.xclient.data.l[0] = long(about);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(m_connection.display(), to, False, NoEventMask, &event);
}

} // namespace display::x11
