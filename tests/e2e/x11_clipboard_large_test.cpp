// Clipboard text larger than one request crosses between clients by the
// incremental transfer (INCR), both ways.
#include "x11_fixture.h"

#include <X11/Xatom.h>

#include <atomic>
#include <poll.h>
#include <thread>

namespace {

// ASCII text without a line break (an edit takes a single line) that
// tells one place from another.
std::string numbered_text(size_t size)
{
    std::string text;
    text.reserve(size + 16);
    for (size_t i = 0; text.size() < size; ++i)
        text += std::to_string(i) + ' ';
    text.resize(size);
    return text;
}

// Waits for an event of the window; false when none came in time.
bool next_event(Display* display, ::Window window, int type, XEvent& event)
{
    return wait_for([&] { return XCheckTypedWindowEvent(display, window, type, &event) != 0; },
                    std::chrono::milliseconds(5000));
}

// Another client that owns the clipboard and gives its text only in pieces,
// from a thread and a connection of its own; with `stall_after` it stops
// sending after that many pieces.
class IncrementalOwner {
public:
    IncrementalOwner(const std::string& display_name, const std::string& text, size_t piece,
                     int stall_after = -1)
        : m_text(text)
        , m_piece(piece)
        , m_stall_after(stall_after)
    {
        m_display = XOpenDisplay(display_name.c_str());
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        m_clipboard = XInternAtom(m_display, "CLIPBOARD", False);
        m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        m_incr = XInternAtom(m_display, "INCR", False);
        XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
        XSync(m_display, False);
        m_thread = std::thread([this] { serve(); });
    }

    ~IncrementalOwner()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool owns() const { return m_display != nullptr; }
    int pieces() const { return m_pieces; }
    // The requestor deleted the empty piece as well.
    bool finished() const { return m_finished; }

private:
    void serve()
    {
        while (!m_stop) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == SelectionRequest)
                    start(event.xselectionrequest);
                else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete
                         && event.xproperty.window == m_requestor && event.xproperty.atom == m_property)
                    send_piece();
            }
            pollfd fd { ConnectionNumber(m_display), POLLIN, 0 };
            poll(&fd, 1, 20);
        }
    }

    void start(const XSelectionRequestEvent& request)
    {
        XEvent notify {};
        notify.xselection.type = SelectionNotify;
        notify.xselection.requestor = request.requestor;
        notify.xselection.selection = request.selection;
        notify.xselection.target = request.target;
        notify.xselection.time = request.time;
        notify.xselection.property = None;
        if (request.target == m_utf8) {
            m_requestor = request.requestor;
            m_property = request.property;
            m_sent = 0;
            XSelectInput(m_display, m_requestor, PropertyChangeMask);
            long size = long(m_text.size());
            XChangeProperty(m_display, m_requestor, m_property, m_incr, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&size), 1);
            notify.xselection.property = request.property;
        }
        XSendEvent(m_display, request.requestor, False, NoEventMask, &notify);
        XFlush(m_display);
    }

    void send_piece()
    {
        if (m_sent > m_text.size()) {
            m_finished = true;
            return;
        }
        if (m_pieces == m_stall_after)
            return;
        size_t piece = std::min(m_piece, m_text.size() - m_sent);
        XChangeProperty(m_display, m_requestor, m_property, m_utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(m_text.data() + m_sent), int(piece));
        XFlush(m_display);
        // After the empty piece nothing more is sent.
        m_sent += piece ? piece : 1;
        ++m_pieces;
    }

    std::string m_text;
    size_t m_piece;
    int m_stall_after;
    Display* m_display = nullptr;
    ::Window m_window = None;
    Atom m_clipboard = None, m_utf8 = None, m_incr = None;
    ::Window m_requestor = None;
    Atom m_property = None;
    size_t m_sent = 0;
    std::atomic<int> m_pieces { 0 };
    std::atomic<bool> m_finished { false };
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

class X11ClipboardLargeTest : public X11Test {
protected:
    void SetUp() override
    {
        start();
        HWND top = make_window("Clipboard", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 200);
        app().run([&] {
            m_edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_BORDER,
                                     10, 10, 300, 24, top, nullptr, nullptr, nullptr);
            SendMessageA(m_edit, EM_LIMITTEXT, 0, 0);
        });
        ASSERT_NE(m_edit, nullptr);
        sync();
    }

    void copy(const std::string& text)
    {
        app().run([&] {
            SetWindowTextA(m_edit, text.c_str());
            SendMessageA(m_edit, EM_SETSEL, 0, -1);
            SendMessageA(m_edit, WM_COPY, 0, 0);
        });
        sync();
    }

    std::string paste(const char* before)
    {
        std::string text;
        app().run([&] {
            SetWindowTextA(m_edit, before);
            SendMessageA(m_edit, EM_SETSEL, 0, -1);
            SendMessageA(m_edit, WM_PASTE, 0, 0);
            text.resize(size_t(GetWindowTextLengthA(m_edit)) + 1);
            text.resize(size_t(GetWindowTextA(m_edit, text.data(), int(text.size()))));
        });
        return text;
    }

    HWND m_edit = nullptr;
};

// Some megabytes: many times what one core request carries.
TEST_F(X11ClipboardLargeTest, OurLargeTextGoesOutInPieces)
{
    const std::string text = numbered_text(3000000);
    copy(text);

    // The probe reads it as a requestor that knows the incremental transfer.
    Display* probe = server().probe();
    ::Window requestor = XCreateSimpleWindow(probe, server().root(), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(probe, requestor, PropertyChangeMask);
    Atom property = server().atom("TEST_LARGE");
    XConvertSelection(probe, server().atom("CLIPBOARD"), server().atom("UTF8_STRING"), property,
                      requestor, CurrentTime);
    XFlush(probe);
    XEvent event;
    ASSERT_TRUE(next_event(probe, requestor, SelectionNotify, event));
    ASSERT_EQ(event.xselection.property, property);
    Atom type = None;
    std::vector<long> size = server().property_values(requestor, "TEST_LARGE", &type);
    ASSERT_EQ(type, server().atom("INCR"));
    ASSERT_EQ(size.size(), 1u);
    EXPECT_GE(size[0], long(text.size()));

    // Deleting the property asks for each piece; the empty one ends. The
    // setting of the size itself was a change too.
    XSync(probe, False);
    while (XCheckTypedWindowEvent(probe, requestor, PropertyNotify, &event)) {
    }
    std::string received;
    int pieces = 0;
    XDeleteProperty(probe, requestor, property);
    XFlush(probe);
    for (;;) {
        ASSERT_TRUE(next_event(probe, requestor, PropertyNotify, event)) << "after " << pieces << " pieces";
        if (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue)
            continue;
        std::string piece = server().property_text(requestor, "TEST_LARGE", &type);
        EXPECT_EQ(type, server().atom("UTF8_STRING"));
        XDeleteProperty(probe, requestor, property);
        XFlush(probe);
        if (piece.empty())
            break;
        received += piece;
        ++pieces;
    }
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(received.size(), text.size());
    EXPECT_TRUE(received == text) << "the pieces do not make up the text";
    XDestroyWindow(probe, requestor);

    // A small text afterwards is given whole again.
    copy("small");
    ::Window second = XCreateSimpleWindow(probe, server().root(), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(probe, server().atom("CLIPBOARD"), server().atom("UTF8_STRING"), property, second,
                      CurrentTime);
    XFlush(probe);
    ASSERT_TRUE(next_event(probe, second, SelectionNotify, event));
    EXPECT_EQ(server().property_text(second, "TEST_LARGE", &type), "small");
    EXPECT_EQ(type, server().atom("UTF8_STRING"));
    XDestroyWindow(probe, second);
}

// The edit keeps the first line; the owner has written every piece, the
// empty last one too, before the paste ends, and then sees that last one
// taken as well.
TEST_F(X11ClipboardLargeTest, PasteReadsAnotherClientsPiecesWhole)
{
    const size_t piece = 64 * 1024;
    const std::string text = "first line\n" + numbered_text(3 * 1024 * 1024 + 5);
    IncrementalOwner owner(server().display_name(), text, piece);
    ASSERT_TRUE(owner.owns());
    sync();
    EXPECT_EQ(paste(""), "first line");
    EXPECT_EQ(owner.pieces(), int((text.size() + piece - 1) / piece) + 1);
    // The owner's thread hears of the last deletion in its own time.
    EXPECT_TRUE(wait_for([&] { return owner.finished(); }, std::chrono::milliseconds(5000)));
}

TEST_F(X11ClipboardLargeTest, AnOwnerThatStallsMidwayGivesNothing)
{
    IncrementalOwner owner(server().display_name(), numbered_text(1024 * 1024), 64 * 1024, 3);
    ASSERT_TRUE(owner.owns());
    sync();
    EXPECT_EQ(paste("kept"), "kept");
    EXPECT_EQ(owner.pieces(), 3);
}

} // namespace
