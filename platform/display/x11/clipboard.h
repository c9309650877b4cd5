// The CLIPBOARD selection: owned while our text is on the clipboard (we
// answer TARGETS, UTF8_STRING, STRING and TEXT, a large text by the
// incremental transfer), asked for with a bounded wait when another client
// owns it.
#pragma once

#include "display/x11/connection.h"
#include "display/x11/incremental_send.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace display::x11 {

class Clipboard {
public:
    // `window` is a window of ours that no one sees. Lock held.
    Clipboard(Connection& connection, ::Window window);

    void set_text(const std::string& text);
    // The clipboard's text as UTF-8; empty when there is none or the owner
    // did not answer in time. Call without the lock.
    std::string text();

    // The event thread's part: true when the event was the clipboard's.
    // Lock held.
    bool handle(const XEvent& event);

private:
    void answer(const XSelectionRequestEvent& request);
    void receive(const XSelectionEvent& notify);
    bool receive_piece(const XPropertyEvent& event);
    void finish(std::string text, Atom type);

    Connection& m_connection;
    ::Window m_window;

    // Under the connection's lock.
    std::string m_text;
    bool m_owned = false;
    IncrementalSends m_sends;

    // The paste under way, under m_wait_mutex (taken inside the
    // connection's lock, never the other way round).
    std::mutex m_paste_mutex;  // one paste at a time
    std::mutex m_wait_mutex;
    std::condition_variable m_answered;
    bool m_pending = false;
    Atom m_asked = 0;
    std::string m_answer;
    bool m_incremental = false;  // the owner sends the answer in pieces
    Atom m_piece_type = 0;
    uint64_t m_progress = 0;     // moves on with each piece
};

} // namespace display::x11
