// Other clients' key presses while a message hook for all threads is set:
// the grabs freeze the keyboard at each press, the event thread decides
// what it can at once, and the delivery thread asks the hooks and answers.
#include "display/input_sink.h"
#include "display/x11/key_grabs.h"
#include "display/x11/key_hook.h"
#include "display/x11/x11_backend.h"

namespace display::x11 {

void X11Backend::watch_keys(bool on)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (c.closed())
        return;
    if (on) {
        m_key_grabs->start();
    } else {
        m_key_grabs->stop();
        m_key_hook->stop();
    }
}

void X11Backend::on_grabbed_key(const XKeyEvent& event, bool down, Later& later)
{
    // Our own window's keys come to it as ours once replayed, and the
    // hooks see them as messages of ours.
    auto ours = [this](::Window child) { return m_by_frame.count(child) != 0 || child == m_utility; };
    KeyHook::Offer offer;
    if (!m_key_hook->grabbed(event, down, ours, &offer))
        return;
    later.push_back([this, offer] {
        InputSink* sink = input_sink();
        bool swallow = sink && sink->foreign_key(offer.key);
        Connection::Lock lock(*m_connection);
        m_key_hook->answer(offer.id, swallow);
    });
}

} // namespace display::x11
