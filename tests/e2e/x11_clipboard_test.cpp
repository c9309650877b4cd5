// The edit controls' clipboard as the X CLIPBOARD selection, shared with
// other clients.
#include "x11_fixture.h"

#include <X11/Xatom.h>

#include <atomic>
#include <poll.h>
#include <thread>

namespace {

// Another client that owns the clipboard and answers (or not) from a
// thread and a connection of its own.
class ClipboardOwner {
public:
    // Ownership is claimed before the thread starts, so the connection is used by one thread at a
    // time: this one up to here, then serve(), then the destructor after the join. If the display
    // cannot be opened, m_display stays null, no thread runs and owns() returns false.
    ClipboardOwner(const std::string& display_name, bool utf8, const std::string& text,
                   bool answers)
        : m_text(text)
        , m_answers(answers)
    {
        m_display = XOpenDisplay(display_name.c_str());
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        m_clipboard = XInternAtom(m_display, "CLIPBOARD", False);
        m_targets = XInternAtom(m_display, "TARGETS", False);
        m_type = utf8 ? XInternAtom(m_display, "UTF8_STRING", False) : XA_STRING;
        XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
        // Waits until the server has handled the ownership request, so a paste begun after
        // construction already finds this owner.
        XSync(m_display, False);
        m_thread = std::thread([this] { serve(); });
    }

    ~ClipboardOwner()
    {
        // The order matters: the flag ends serve() and also a held answer(), the join waits for
        // the thread's last use of the connection, and only then may the display be closed.
        // Closing it makes the server drop the window and with it the selection ownership.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool owns() const { return m_display != nullptr; }
    int requests() const { return m_requests; }
    // Holds the answers back until release().
    void hold() { m_held = true; }
    void release() { m_held = false; }

private:
    void serve()
    {
        while (!m_stop) {
            // Xlib may already have read events into its own queue, where poll() on the socket
            // would not see them, so the queue is emptied before sleeping. The 20 ms limit on the
            // poll bounds how long a set m_stop goes unnoticed.
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == SelectionRequest)
                    answer(event.xselectionrequest);
            }
            pollfd fd { ConnectionNumber(m_display), POLLIN, 0 };
            poll(&fd, 1, 20);
        }
    }

    void answer(const XSelectionRequestEvent& request)
    {
        // Counted before any silence or delay, so requests() tells a test that the paste has asked
        // even while no answer has gone out.
        ++m_requests;
        if (!m_answers)
            return;
        // With no descriptors poll() is just a 5 ms sleep. Testing m_stop as well lets the
        // destructor join the thread when release() was never called.
        while (m_held && !m_stop) {
            pollfd none {};
            poll(&none, 0, 5);
        }
        XEvent notify {};
        notify.xselection.type = SelectionNotify;
        notify.xselection.requestor = request.requestor;
        notify.xselection.selection = request.selection;
        notify.xselection.target = request.target;
        notify.xselection.time = request.time;
        // None tells the requestor that the conversion was refused. It stays that way for a target
        // other than TARGETS and the one text type; those two branches put in the property they
        // have written.
        notify.xselection.property = None;
        if (request.target == m_targets) {
            // Xlib takes format 32 data as an array of long, even where long has 64 bits; an array
            // of 32-bit integers would be misread there.
            long targets[] = { long(m_targets), long(m_type) };
            XChangeProperty(m_display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(targets), 2);
            notify.xselection.property = request.property;
        } else if (request.target == m_type) {
            XChangeProperty(m_display, request.requestor, request.property, m_type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(m_text.data()), int(m_text.size()));
            notify.xselection.property = request.property;
        }
        // Sent after the property is written on the same connection, so the requestor finds the
        // data in place when the notification arrives.
        XSendEvent(m_display, request.requestor, False, NoEventMask, &notify);
        XFlush(m_display);
    }

    std::string m_text;
    bool m_answers;
    Display* m_display = nullptr;
    ::Window m_window = None;
    Atom m_clipboard = None, m_targets = None, m_type = None;
    // These three are shared between the test's thread and serve(), hence atomic. The other
    // members are set before the thread starts and are not changed afterwards.
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_held { false };
    std::atomic<int> m_requests { 0 };
    std::thread m_thread;
};

class X11ClipboardTest : public X11Test {
protected:
    void SetUp() override
    {
        start();
        HWND top = make_window("Clipboard", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 200);
        app().run([&] {
            m_first = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 300, 24,
                                      top, nullptr, nullptr, nullptr);
            m_second = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 50, 300, 24,
                                       top, nullptr, nullptr, nullptr);
        });
        ASSERT_NE(m_first, nullptr);
        ASSERT_NE(m_second, nullptr);
        sync();
    }

    void copy_from_first(const char* text)
    {
        app().run([&] {
            SetWindowTextA(m_first, text);
            // The range 0 to -1 selects the whole text; WM_COPY takes only what is selected.
            SendMessageA(m_first, EM_SETSEL, 0, -1);
            SendMessageA(m_first, WM_COPY, 0, 0);
        });
        sync();
    }

    std::string paste_into_second(const char* before = "")
    {
        char text[256] {};
        app().run([&] {
            SetWindowTextA(m_second, before);
            // The old text is selected so that a successful paste replaces it entirely, while a
            // paste that gets nothing leaves `before` to be read back. The buffer limits the
            // result to 255 bytes.
            SendMessageA(m_second, EM_SETSEL, 0, -1);
            SendMessageA(m_second, WM_PASTE, 0, 0);
            GetWindowTextA(m_second, text, sizeof text);
        });
        return text;
    }

    // What the clipboard gives the probe for a target; `type` receives the
    // answer's type, None when the owner refused.
    std::string convert(const char* target, Atom* type)
    {
        Display* probe = server().probe();
        ::Window requestor = XCreateSimpleWindow(probe, server().root(), 0, 0, 1, 1, 0, 0, 0);
        Atom property = server().atom("TEST_CLIPBOARD");
        XConvertSelection(probe, server().atom("CLIPBOARD"), server().atom(target), property, requestor,
                          CurrentTime);
        XFlush(probe);
        std::string data;
        *type = None;
        // A refusal counts as an answer too: the wait ends, but data stays empty and the type
        // stays None. Only a missing notification fails the expectation below. The window is new
        // for each call, so an earlier conversion cannot leave an event or property on it.
        bool answered = wait_for([&] {
            XEvent event;
            while (XCheckTypedWindowEvent(probe, requestor, SelectionNotify, &event)) {
                if (event.xselection.property != None)
                    data = server().property_text(requestor, "TEST_CLIPBOARD", type);
                return true;
            }
            return false;
        });
        EXPECT_TRUE(answered) << target;
        XDestroyWindow(probe, requestor);
        return data;
    }

    std::vector<long> targets()
    {
        Display* probe = server().probe();
        ::Window requestor = XCreateSimpleWindow(probe, server().root(), 0, 0, 1, 1, 0, 0, 0);
        XConvertSelection(probe, server().atom("CLIPBOARD"), server().atom("TARGETS"),
                          server().atom("TEST_TARGETS"), requestor, CurrentTime);
        XFlush(probe);
        std::vector<long> values;
        // The result of the wait is not checked here; without an answer the list stays empty and
        // the caller's search for the atoms fails.
        wait_for([&] {
            XEvent event;
            if (!XCheckTypedWindowEvent(probe, requestor, SelectionNotify, &event))
                return false;
            values = server().property_values(requestor, "TEST_TARGETS");
            return true;
        });
        XDestroyWindow(probe, requestor);
        return values;
    }

    HWND second() const { return m_second; }

private:
    HWND m_first = nullptr;
    HWND m_second = nullptr;
};

TEST_F(X11ClipboardTest, CopiedTextIsOfferedToOtherClients)
{
    // The literal is split because a hex escape takes every hex digit that follows: \x9Fe would be
    // read as a single escape.
    copy_from_first("Gr\xC3\xBC\xC3\x9F" "e 1");
    EXPECT_NE(XGetSelectionOwner(server().probe(), server().atom("CLIPBOARD")), None);

    std::vector<long> offered = targets();
    for (const char* name : { "TARGETS", "UTF8_STRING", "STRING", "TEXT" })
        EXPECT_NE(std::find(offered.begin(), offered.end(), long(server().atom(name))), offered.end())
            << name;

    Atom type = None;
    EXPECT_EQ(convert("UTF8_STRING", &type), "Gr\xC3\xBC\xC3\x9F" "e 1");
    EXPECT_EQ(type, server().atom("UTF8_STRING"));
    // STRING is Latin-1, so each two-byte UTF-8 letter becomes one byte: C3 BC turns into FC and
    // C3 9F into DF. TEXT below is expected in UTF-8 like UTF8_STRING.
    EXPECT_EQ(convert("STRING", &type), "Gr\xFC\xDF" "e 1");
    EXPECT_EQ(type, XA_STRING);
    EXPECT_EQ(convert("TEXT", &type), "Gr\xC3\xBC\xC3\x9F" "e 1");
    convert("image/png", &type);
    // The owner does not offer this target, so convert() leaves the type at None.
    EXPECT_EQ(type, None);

    // And our other edit pastes it.
    EXPECT_EQ(paste_into_second(), "Gr\xC3\xBC\xC3\x9F" "e 1");
}

TEST_F(X11ClipboardTest, PasteTakesTheTextOfWhoeverOwnsTheClipboard)
{
    // Our own client owns the clipboard first, so the pastes below also show that a lost ownership
    // is noticed and the old text "ours" is not used again.
    copy_from_first("ours");
    {
        ClipboardOwner owner(server().display_name(), true, "from \xC3\xA9lsewhere", true);
        ASSERT_TRUE(owner.owns());
        sync();
        EXPECT_EQ(paste_into_second(), "from \xC3\xA9lsewhere");
        EXPECT_GE(owner.requests(), 1);
    }
    {
        // An owner with Latin-1 text only.
        ClipboardOwner owner(server().display_name(), false, "caf\xE9", true);
        ASSERT_TRUE(owner.owns());
        sync();
        // The single byte E9 of the STRING answer has to arrive in the edit as the UTF-8 pair C3
        // A9.
        EXPECT_EQ(paste_into_second(), "caf\xC3\xA9");
    }
}

TEST_F(X11ClipboardTest, InputWhileAPasteWaitsDoesNotStopIt)
{
    ClipboardOwner owner(server().display_name(), true, "late", true);
    ASSERT_TRUE(owner.owns());
    // Set before the paste is posted, so that even its first request is held back.
    owner.hold();
    sync();
    char text[64] {};
    std::atomic<bool> pasted { false };
    // Posted, not run: the paste cannot end before release(), which this thread calls further
    // down, so waiting for it here would block both. The text is written before the flag is set
    // and is read only once the flag is seen.
    app().post([&] {
        SendMessageA(second(), WM_PASTE, 0, 0);
        GetWindowTextA(second(), text, sizeof text);
        pasted = true;
    });
    // One counted request proves that the paste is under way and waiting when the pointer starts
    // to move.
    ASSERT_TRUE(wait_for([&] { return owner.requests() >= 1; }));
    // The pointer moves over the waiting window: the window system asks
    // that window's thread about its cursor while the answer comes in.
    for (int x = 120; x < 300; x += 30)
        server().move_pointer(x, 140);
    owner.release();
    ASSERT_TRUE(wait_for([&] { return pasted.load(); }));
    EXPECT_STREQ(text, "late");
}

TEST_F(X11ClipboardTest, AnOwnerThatNeverAnswersGivesNothing)
{
    ClipboardOwner owner(server().display_name(), true, "never sent", false);
    ASSERT_TRUE(owner.owns());
    sync();
    // The paste gives up on it and leaves the edit as it was.
    EXPECT_EQ(paste_into_second("kept"), "kept");
    // Shows that the edit kept its text after asking in vain, not because no request was made.
    EXPECT_GE(owner.requests(), 1);
}

} // namespace
