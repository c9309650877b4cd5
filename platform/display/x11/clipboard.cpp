/*
 * Serves our text to other clients and fetches theirs. A paste spans two threads: text() sends the
 * request and sleeps on m_answered, while the event thread feeds handle(), whose receive() and
 * receive_piece() collect the answer until finish() converts it and ends the paste. m_pending
 * tells both sides whether a paste is still wanted.
 */
#include "display/x11/clipboard.h"
#include "display/x11/properties.h"
#include "kernel/utf8.h"

#include <X11/Xatom.h>

#include <chrono>

namespace display::x11 {

namespace {

// How long a paste waits for the owner's answer, or for its next piece.
constexpr auto kPasteBound = std::chrono::seconds(2);

// A Latin-1 byte is its own code point: 0xE9 becomes the two bytes C3 A9. Reading it as unsigned
// keeps bytes above 0x7F from turning negative.
std::string latin1_to_utf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
        kernel::utf8::append(out, c);
    return out;
}

// Characters beyond Latin-1 and stray bytes become '?'.
std::string utf8_to_latin1(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        kernel::utf8::Character c = kernel::utf8::decode(text, i);
        out += c.valid && c.code <= 0xFF ? char(c.code) : '?';
        i += c.length;
    }
    return out;
}

} // namespace

Clipboard::Clipboard(Connection& connection, ::Window window)
    : m_connection(connection)
    , m_window(window)
    , m_sends(connection)
{
}

void Clipboard::set_text(const std::string& text)
{
    Connection::Lock lock(m_connection);
    if (m_connection.closed())
        return;
    Display* display = m_connection.display();
    m_text = text;
    XSetSelectionOwner(display, m_connection.atoms().clipboard, m_window, CurrentTime);
    // XSetSelectionOwner reports no outcome, so the owner is read back, and m_owned holds only if
    // the server names our window.
    m_owned = XGetSelectionOwner(display, m_connection.atoms().clipboard) == m_window;
}

std::string Clipboard::text()
{
    std::lock_guard paste(m_paste_mutex);
    {
        Connection::Lock lock(m_connection);
        // Our own text needs no round trip through the server, and can be pasted even after the
        // connection has closed.
        if (m_owned || m_connection.closed())
            return m_owned ? m_text : std::string();
        const Atoms& atoms = m_connection.atoms();
        if (XGetSelectionOwner(m_connection.display(), atoms.clipboard) == None)
            return {};
        // The paste's state is set while the connection's lock is still held, so the event thread
        // cannot handle the answer before m_pending is true.
        std::lock_guard wait(m_wait_mutex);
        m_pending = true;
        m_incremental = false;
        m_asked = atoms.utf8_string;
        m_answer.clear();
        // Clears what an earlier paste may have left in the property, so it cannot be taken for
        // part of this answer.
        XDeleteProperty(m_connection.display(), m_window, atoms.clipboard_property);
        XConvertSelection(m_connection.display(), atoms.clipboard, m_asked,
                          atoms.clipboard_property, m_window, CurrentTime);
    }
    // The connection's lock is released by now: the event thread needs it to handle the answer
    // this wait is for.
    std::unique_lock wait(m_wait_mutex);
    for (;;) {
        // The bound applies to each step, not to the whole transfer: every piece moves m_progress
        // on, which ends this wait and starts another of two seconds. An answer that came before
        // the wait is not missed, as the condition is tested before sleeping.
        uint64_t progress = m_progress;
        if (!m_answered.wait_for(wait, kPasteBound, [&] { return !m_pending || m_progress != progress; })) {
            // A stalled owner gives nothing, not a part.
            m_pending = m_incremental = false;
            m_answer.clear();
            break;
        }
        if (!m_pending)
            break;
    }
    return std::move(m_answer);
}

bool Clipboard::handle(const XEvent& event)
{
    const Atoms& atoms = m_connection.atoms();
    switch (event.type) {
    case SelectionRequest:
        if (event.xselectionrequest.selection != atoms.clipboard)
            return false;
        answer(event.xselectionrequest);
        return true;
    case SelectionClear:
        if (event.xselectionclear.selection != atoms.clipboard || event.xselectionclear.window != m_window)
            return false;
        m_owned = false;
        return true;
    case SelectionNotify:
        if (event.xselection.requestor != m_window || event.xselection.selection != atoms.clipboard)
            return false;
        receive(event.xselection);
        return true;
    case PropertyNotify:
        // Outgoing transfers look at the event first; what they do not claim may be a piece of the
        // paste coming in.
        return m_sends.handle(event.xproperty) || receive_piece(event.xproperty);
    default:
        return false;
    }
}

void Clipboard::answer(const XSelectionRequestEvent& request)
{
    Display* display = m_connection.display();
    const Atoms& atoms = m_connection.atoms();
    // Obsolete clients name no property: the target stands for it.
    Atom property = request.property != None ? request.property : request.target;
    // Stays false when we no longer own the selection, the target is unknown or an incremental
    // transfer could not start; the requestor is then told None.
    bool given = false;
    if (m_owned && request.owner == m_window) {
        if (request.target == atoms.targets) {
            Atom targets[] = { atoms.targets, atoms.utf8_string, XA_STRING, atoms.text };
            // Format 32 makes Xlib read an array of C longs, whatever their size, and Atom is an
            // unsigned long, so the array is passed as it is.
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(targets), 4);
            given = true;
        } else if (request.target == atoms.utf8_string || request.target == atoms.text
                   || request.target == XA_STRING) {
            bool latin1 = request.target == XA_STRING;
            std::string data = latin1 ? utf8_to_latin1(m_text) : m_text;
            // TEXT leaves the encoding to the owner, so it is answered as UTF8_STRING; only STRING
            // gets Latin-1.
            Atom type = latin1 ? XA_STRING : atoms.utf8_string;
            if (data.size() <= m_sends.piece_size()) {
                XChangeProperty(display, request.requestor, property, type, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
                given = true;
            } else {
                given = m_sends.start(request.requestor, property, type, std::move(data));
            }
        }
    }
    // The notice goes out last, because the requestor reads the property once it arrives. It is
    // sent for a refusal too, or the requestor would keep waiting.
    XEvent notify {};
    notify.xselection.type = SelectionNotify;
    notify.xselection.display = display;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.property = given ? property : None;
    notify.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &notify);
}

void Clipboard::receive(const XSelectionEvent& notify)
{
    std::lock_guard wait(m_wait_mutex);
    // An answer that arrives after text() gave up is dropped here.
    if (!m_pending)
        return;
    const Atoms& atoms = m_connection.atoms();
    Display* display = m_connection.display();
    if (notify.property == None) {
        // An owner that has no UTF-8 may still have Latin-1.
        if (m_asked == atoms.utf8_string) {
            // Remembering the new target makes a second refusal end the paste instead of asking
            // again. m_progress is not moved, so both attempts share one two-second wait.
            m_asked = XA_STRING;
            XConvertSelection(display, atoms.clipboard, m_asked, atoms.clipboard_property, m_window,
                              CurrentTime);
            return;
        }
        finish({}, None);
        return;
    }
    Property value = read_property(display, m_window, notify.property, true);
    if (value.type == atoms.incr) {
        // Deleting the property asked for the first piece.
        m_incremental = true;
        m_piece_type = None;
        m_answer.clear();
        ++m_progress;
        m_answered.notify_all();
        return;
    }
    finish(std::move(value.bytes), value.type);
}

bool Clipboard::receive_piece(const XPropertyEvent& event)
{
    if (event.window != m_window || event.atom != m_connection.atoms().clipboard_property)
        return false;
    // Our own deletion of the property is reported here as well; it carries no data.
    if (event.state != PropertyNewValue)
        return true;
    std::lock_guard wait(m_wait_mutex);
    if (!m_pending || !m_incremental)
        return true;
    // Reading also deletes the property, which tells the owner to send the next piece.
    Property piece = read_property(m_connection.display(), m_window, event.atom, true);
    // An empty piece ends the transfer. Conversion waits until then and uses the type of the last
    // piece that had data; with no such piece the type is None and the result is empty.
    if (piece.bytes.empty()) {
        finish(std::move(m_answer), m_piece_type);
        return true;
    }
    m_piece_type = piece.type;
    m_answer += piece.bytes;
    ++m_progress;
    m_answered.notify_all();
    return true;
}

// Expects m_wait_mutex to be held. Taking the text by value lets receive_piece() move m_answer in
// before it is assigned again here. A type other than the two known ones gives an empty text, not
// raw bytes.
void Clipboard::finish(std::string text, Atom type)
{
    const Atoms& atoms = m_connection.atoms();
    if (type == atoms.utf8_string)
        m_answer = std::move(text);
    else if (type == XA_STRING)
        m_answer = latin1_to_utf8(text);
    else
        m_answer.clear();
    m_pending = m_incremental = false;
    m_answered.notify_all();
}

} // namespace display::x11
