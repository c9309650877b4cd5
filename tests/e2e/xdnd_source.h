// The dragging side of XDND (version 5), played by a test's own client:
// offers data under some types, moves over a target, drops, and answers the
// target's request for the data, as a file manager does.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

struct DragResult {
    bool status = false;      // the target answered the position
    bool accepted = false;    // ... and would take the drop
    bool asked_for_data = false;
    bool finished = false;    // the target said it is done
    bool success = false;     // ... and took the data
};

class XdndSource {
public:
    explicit XdndSource(Display* display);
    ~XdndSource();
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    ::Window window() const { return m_window; }

    // Enter, one position at the root point, then the drop: when the
    // target accepted, or in any case with `drop_anyway`.
    DragResult drag(::Window target, int x, int y, const std::string& data,
                    const std::vector<std::string>& types = { "text/uri-list" },
                    bool drop_anyway = false);

    // One XDND message of the given type with the data as given, for
    // sequences the protocol does not allow.
    void send(::Window target, const char* type, long l1, long l2, long l3, long l4, int format = 32);

    // Waits for a client message of that type; true when it came.
    bool wait_for_message(const char* type, XClientMessageEvent* out = nullptr);

private:
    // Handles the probe's events until a client message of `type` comes
    // (or the bound passes), serving requests for the data meanwhile.
    bool pump_until(Atom type, XClientMessageEvent* out);

    Display* m_display;
    ::Window m_window;
    std::string m_data;
    Atom m_offered = None;
    bool m_asked = false;
};
