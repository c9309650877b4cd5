#include "display/x11/connection.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace display::x11 {

namespace {

// One connection per process: the handlers find it here.
std::atomic<Connection*> g_connection { nullptr };

int on_error(Display* display, XErrorEvent* error)
{
    Connection* connection = Connection::of(display);
    if (connection && connection->trapping()) {
        connection->trapped_error(error->serial);
        return 0;
    }
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "quorvel: X error: %s (request %d.%d, resource 0x%lx)\n", text,
                 int(error->request_code), int(error->minor_code), error->resourceid);
    return 0;
}

int on_io_error(Display* display)
{
    if (Connection* connection = Connection::of(display))
        connection->mark_closed();
    return 0;
}

// Returning lets Xlib give up on the connection instead of ending the
// process; the event thread tells the program.
void on_io_error_exit(Display* display, void*)
{
    if (Connection* connection = Connection::of(display))
        connection->mark_closed();
}

bool standard_masks(const Visual* visual)
{
    return visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00
        && visual->blue_mask == 0xFF;
}

} // namespace

Connection* Connection::open()
{
    static bool threads = XInitThreads() != 0;
    if (!threads)
        return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    auto* connection = new Connection;
    if (!connection->setup(display)) {
        delete connection;
        return nullptr;
    }
    return connection;
}

bool Connection::setup(Display* display)
{
    m_display = display;
    m_screen = DefaultScreen(display);
    m_root = RootWindow(display, m_screen);
    m_fd = ConnectionNumber(display);

    // Our pixels are cairo's: 32-bit words of 8-bit red, green and blue.
    Visual* visual = DefaultVisual(display, m_screen);
    int depth = DefaultDepth(display, m_screen);
    if (visual->c_class == TrueColor && (depth == 24 || depth == 32) && standard_masks(visual)) {
        m_visual = visual;
        m_depth = depth;
        m_colormap = DefaultColormap(display, m_screen);
    } else {
        XVisualInfo info {};
        if (!XMatchVisualInfo(display, m_screen, 24, TrueColor, &info) || !standard_masks(info.visual)) {
            std::fprintf(stderr, "quorvel: the X display has no 24-bit true-colour visual\n");
            XCloseDisplay(display);
            m_display = nullptr;
            return false;
        }
        m_visual = info.visual;
        m_depth = 24;
        m_colormap = XCreateColormap(display, m_root, m_visual, AllocNone);
    }
    if (!m_atoms.intern(display, m_screen)) {
        XCloseDisplay(display);
        m_display = nullptr;
        return false;
    }
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        XCloseDisplay(display);
        m_display = nullptr;
        return false;
    }
    fcntl(m_fd, F_SETFD, FD_CLOEXEC);

    int randr_error_base = 0;
    m_has_randr = XRRQueryExtension(display, &m_randr_event_base, &randr_error_base);

    // A GC for our depth: a window of another visual needs a matching one.
    Pixmap probe = XCreatePixmap(display, m_root, 1, 1, unsigned(m_depth));
    XGCValues values {};
    values.graphics_exposures = False;
    m_gc = XCreateGC(display, probe, GCGraphicsExposures, &values);
    XFreePixmap(display, probe);

    g_connection.store(this, std::memory_order_release);
    XSetErrorHandler(on_error);
    XSetIOErrorHandler(on_io_error);
    XSetIOErrorExitHandler(display, on_io_error_exit, nullptr);
    return true;
}

Connection::~Connection()
{
    if (m_display) {
        if (!closed()) {
            if (m_gc)
                XFreeGC(m_display, m_gc);
            XCloseDisplay(m_display);
        }
    }
    for (int fd : m_wake) {
        if (fd >= 0)
            close(fd);
    }
    Connection* self = this;
    g_connection.compare_exchange_strong(self, nullptr);
}

Connection* Connection::of(Display* display)
{
    Connection* connection = g_connection.load(std::memory_order_acquire);
    return connection && connection->m_display == display ? connection : nullptr;
}

Connection::Lock::Lock(Connection& connection)
    : m_connection(connection)
{
    m_connection.m_mutex.lock();
    if (m_connection.m_depth_held++ == 0 && !m_connection.closed())
        m_connection.m_request_at_lock = NextRequest(m_connection.m_display);
}

Connection::Lock::~Lock()
{
    Connection& c = m_connection;
    // A flush reads the socket as well: a hold that asked nothing
    // (a look-up, a change that came to nothing) costs no system call.
    if (--c.m_depth_held == 0 && !c.closed()) {
        if (NextRequest(c.m_display) != c.m_request_at_lock)
            XFlush(c.m_display);
        // A round trip may have read events off the socket: the event
        // thread would not see them by waiting on it.
        if (!c.closed() && XEventsQueued(c.m_display, QueuedAlready) > 0)
            c.wake();
    }
    c.m_mutex.unlock();
}

void Connection::mark_closed()
{
    if (!m_closed.exchange(true, std::memory_order_acq_rel))
        wake();
}

void Connection::wake()
{
    char byte = 1;
    if (m_wake[1] >= 0 && m_waiting.exchange(false)) {
        ssize_t written = write(m_wake[1], &byte, 1);
        (void)written;  // a full pipe already wakes the thread
    }
}

void Connection::drain_wake()
{
    char buffer[64];
    while (read(m_wake[0], buffer, sizeof buffer) > 0) {
    }
}

void Connection::note_time(Time time)
{
    if (time != CurrentTime)
        m_last_time.store(time, std::memory_order_relaxed);
}

void Connection::begin_trap()
{
    XSync(m_display, False);
    m_trapping = true;
    m_trapped_requests.clear();
}

bool Connection::end_trap()
{
    XSync(m_display, False);
    m_trapping = false;
    return m_trapped_requests.empty();
}

} // namespace display::x11
