/*
 * Plays the source of a drag with plain Xlib calls. drag() takes the XdndSelection, sends the
 * enter and position messages through send(), waits for the target's status and then sends a leave
 * or a drop. While it waits, pump_until() also answers selection requests, because the target
 * fetches the data from this same client. m_data, m_offered and m_asked link the two, so drag()
 * sets them before it sends anything.
 */
#include "xdnd_source.h"

#include <X11/Xatom.h>

#include <chrono>
#include <poll.h>

namespace {

constexpr auto kBound = std::chrono::seconds(5);

Atom atom(Display* display, const char* name)
{
    return XInternAtom(display, name, False);
}

} // namespace

XdndSource::XdndSource(Display* display)
    : m_display(display)
{
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    // Never mapped: the window only owns the selection and names the source in messages. An
    // InputOnly window must have border width and depth 0, and CopyFromParent is 0.
    m_window = XCreateWindow(display, DefaultRootWindow(display), -20, -20, 1, 1, 0, CopyFromParent,
                             InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
    // The window must exist on the server before another client is told its id.
    XSync(display, False);
}

XdndSource::~XdndSource()
{
    XDestroyWindow(m_display, m_window);
    XSync(m_display, False);
}

void XdndSource::send(::Window target, const char* type, long l1, long l2, long l3, long l4, int format)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.display = m_display;
    event.xclient.window = target;
    event.xclient.message_type = atom(m_display, type);
    event.xclient.format = format;
    // The first value names the source window, which is where the target sends its answers.
    event.xclient.data.l[0] = long(m_window);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    // With an empty event mask the event goes to the client that created the target window,
    // whatever that client selected.
    XSendEvent(m_display, target, False, NoEventMask, &event);
    XSync(m_display, False);
}

DragResult XdndSource::drag(::Window target, int x, int y, const std::string& data,
                            const std::vector<std::string>& types, bool drop_anyway)
{
    DragResult result;
    m_data = data;
    m_asked = false;
    // Only the first type is served when the target asks; requests for the others are refused.
    m_offered = atom(m_display, types.empty() ? "text/uri-list" : types.front().c_str());
    std::vector<Atom> offered;
    for (const std::string& type : types)
        offered.push_back(atom(m_display, type.c_str()));
    XSetSelectionOwner(m_display, atom(m_display, "XdndSelection"), m_window, CurrentTime);
    // XdndEnter has room for three types. With four, all go into XdndTypeList, the type slots stay
    // 0 and l1 becomes 0x5000001: version 5 in the top byte, bit 0 for the list.
    bool many = offered.size() > 3;
    if (many) {
        // Xlib takes format 32 data as an array of long, even where long has 64 bits.
        std::vector<long> values(offered.begin(), offered.end());
        XChangeProperty(m_display, m_window, atom(m_display, "XdndTypeList"), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(values.data()),
                        int(values.size()));
    }
    auto type_at = [&](size_t i) { return !many && i < offered.size() ? long(offered[i]) : 0L; };
    send(target, "XdndEnter", (5L << 24) | (many ? 1 : 0), type_at(0), type_at(1), type_at(2));
    // Root point 100, 50 is packed as 0x640032. The mask keeps the sign bits of a negative y out
    // of x.
    send(target, "XdndPosition", 0, (long(x) << 16) | long(y & 0xFFFF), CurrentTime,
         long(atom(m_display, "XdndActionCopy")));
    XClientMessageEvent status {};
    if (pump_until(atom(m_display, "XdndStatus"), &status)) {
        result.status = true;
        result.accepted = (status.data.l[1] & 1) != 0;
    }
    if (!result.accepted && !drop_anyway) {
        send(target, "XdndLeave", 0, 0, 0, 0);
        return result;
    }
    send(target, "XdndDrop", 0, CurrentTime, 0, 0);
    XClientMessageEvent finished {};
    if (pump_until(atom(m_display, "XdndFinished"), &finished)) {
        result.finished = true;
        result.success = (finished.data.l[1] & 1) != 0;
    }
    result.asked_for_data = m_asked;
    return result;
}

bool XdndSource::wait_for_message(const char* type, XClientMessageEvent* out)
{
    return pump_until(atom(m_display, type), out);
}

bool XdndSource::pump_until(Atom type, XClientMessageEvent* out)
{
    // One deadline for the whole wait, so unrelated events don't extend it.
    auto deadline = std::chrono::steady_clock::now() + kBound;
    while (std::chrono::steady_clock::now() < deadline) {
        // Events that Xlib has already read would not wake poll(), so the queue is emptied first.
        // Events of other kinds are dropped.
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == type) {
                if (out)
                    *out = event.xclient;
                return true;
            }
            if (event.type == SelectionRequest) {
                const XSelectionRequestEvent& request = event.xselectionrequest;
                XEvent notify {};
                notify.xselection.type = SelectionNotify;
                notify.xselection.requestor = request.requestor;
                notify.xselection.selection = request.selection;
                notify.xselection.target = request.target;
                notify.xselection.time = request.time;
                // None tells the requestor that it was refused; it stays so unless the data is
                // written below.
                notify.xselection.property = None;
                if (request.target == m_offered) {
                    m_asked = true;
                    XChangeProperty(m_display, request.requestor, request.property, m_offered, 8,
                                    PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(m_data.data()),
                                    int(m_data.size()));
                    notify.xselection.property = request.property;
                }
                XSendEvent(m_display, request.requestor, False, NoEventMask, &notify);
                XFlush(m_display);
            }
        }
        pollfd fd { ConnectionNumber(m_display), POLLIN, 0 };
        // Short waits let the loop look at the deadline again when nothing arrives.
        poll(&fd, 1, 20);
    }
    return false;
}
