/*
 * Carries out the display's window, pointer, focus, cursor and clipboard calls on an X server.
 * m_windows holds a record for each top-level window and is used under the connection lock; most
 * calls look up the record, update it and send the X request under that same lock. Requests and
 * their effects are apart in time: `shown` and `rect` hold what was asked for, while `viewable`
 * tells whether pixels and focus can go to the window now. The constructor starts an event thread
 * and a delivery thread once the helpers exist, and the destructor joins both before it frees the
 * surfaces. sync_for_test() waits until what was asked for and what the server reports agree.
 */
#include "display/x11/x11_backend.h"
#include "display/input_sink.h"
#include "display/x11/clipboard.h"
#include "display/x11/creation_watch.h"
#include "display/x11/cursors.h"
#include "display/x11/desktop_picture.h"
#include "display/x11/drop_target.h"
#include "display/x11/foreign_windows.h"
#include "display/x11/key_grabs.h"
#include "display/x11/key_hook.h"
#include "display/x11/keyboard_map.h"
#include "display/x11/pixels.h"
#include "display/x11/properties.h"
#include "display/x11/root_redirect.h"
#include "display/x11/screen_info.h"
#include "display/x11/show_state.h"
#include "display/x11/stacking.h"
#include "display/x11/test_channel.h"
#include "display/x11/window_setup.h"

#include <win/testing.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <chrono>

namespace display {

Backend* create_x11_backend()
{
    return x11::X11Backend::create();
}

} // namespace display

namespace display::x11 {

namespace {

// How many asked-for rectangles a window keeps in `requested`; set_rect() drops the oldest beyond
// that.
constexpr size_t kRequestsRemembered = 32;
// The time sync_for_test() gives the events and the window manager before it stops waiting.
constexpr auto kSyncBound = std::chrono::seconds(5);
// The longest pause between two looks at the server when no events come but the windows are not
// yet as asked.
constexpr auto kSettlePoll = std::chrono::milliseconds(20);

bool same_rect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

unsigned width_of(const RECT& rect)
{
    return unsigned(std::max<LONG>(rect.right - rect.left, 1));
}

unsigned height_of(const RECT& rect)
{
    return unsigned(std::max<LONG>(rect.bottom - rect.top, 1));
}

} // namespace

// Gives null when no connection can be opened.
X11Backend* X11Backend::create()
{
    Connection* connection = Connection::open();
    if (!connection)
        return nullptr;
    return new X11Backend(connection);
}

// Everything that talks to the server is set up under the lock, and the threads start last, so
// that they find each helper made and the screen size and window manager known.
X11Backend::X11Backend(Connection* connection)
    : m_connection(connection)
{
    Connection& c = *m_connection;
    {
        Connection::Lock lock(c);
        Display* display = c.display();
        m_pixels = std::make_unique<Pixels>(c);
        m_cursors = std::make_unique<Cursors>(c);

        // A window of one pixel outside the screen that is never mapped here: it serves the
        // clipboard as its window and hears property changes. Override-redirect would keep a
        // window manager away from it.
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        attributes.event_mask = PropertyChangeMask;
        m_utility = XCreateWindow(display, c.root(), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                                  CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
        m_clipboard = std::make_unique<Clipboard>(c, m_utility);
        m_show_states = std::make_unique<ShowStates>(c);
        m_foreign = std::make_unique<ForeignWindows>(c);
        m_creation = std::make_unique<CreationWatch>(c, *m_foreign);
        m_redirect = std::make_unique<RootRedirect>(c);
        m_key_grabs = std::make_unique<KeyGrabs>(c);
        m_key_hook = std::make_unique<KeyHook>(c, *m_key_grabs);
        m_drop_target = std::make_unique<DropTarget>(
            c,
            [this](::Window window) {
                // find() takes no lock itself, so this must be called with the connection lock
                // held.
                TopLevel* top = find(window);
                return top && top->accepts_files;
            },
            [](POINT screen, std::vector<std::string> paths) {
                if (InputSink* sink = input_sink())
                    sink->files_dropped(screen, paths);
            });

        // XSelectInput() replaces the whole mask this connection has on the root: a later call on
        // the root must name these three again or their events stop. The substructure mask reports
        // the root's children, other programs' windows among them.
        XSelectInput(display, c.root(), StructureNotifyMask | SubstructureNotifyMask | PropertyChangeMask);
        if (c.has_randr())
            XRRSelectInput(display, c.root(), RRScreenChangeNotifyMask);
        int xkb_opcode = 0, xkb_event = 0, xkb_error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        if (XkbQueryExtension(display, &xkb_opcode, &xkb_event, &xkb_error, &major, &minor)) {
            Bool supported = False;
            // With this on, a held key sends repeated presses without a release before each one;
            // `supported` tells whether the server does it.
            XkbSetDetectableAutoRepeat(display, True, &supported);
            m_detectable_repeat = supported;
        }
        SIZE size = root_size(display, c.root());
        m_screen_width = size.cx;
        m_screen_height = size.cy;
        int dpi = resource_dpi(display);
        m_dpi = SIZE { dpi, dpi };
        detect_window_manager();
        // One that runs already lost nothing of ours.
        m_map_again_until = {};
    }
    m_delivery_thread = std::thread([this] { run_deliveries(); });
    m_event_thread = std::thread([this] { run_events(); });
}

// The order matters: the stop flag is set before either thread is woken, and both are joined
// before the surfaces are released, so that neither can still be using one.
X11Backend::~X11Backend()
{
    m_stopping = true;
    m_connection->wake();
    if (m_event_thread.joinable())
        m_event_thread.join();
    {
        // Notifying under the mutex means that a thread which has just tested its condition under
        // it, and is about to sleep, cannot miss the call.
        std::lock_guard progress(m_progress_mutex);
        m_delivery_ready.notify_all();
    }
    if (m_delivery_thread.joinable())
        m_delivery_thread.join();
    Connection::Lock lock(*m_connection);
    for (auto& [id, top] : m_windows) {
        if (top.backing)
            cairo_surface_destroy(top.backing);
        top.backing = nullptr;
    }
}

// The caller holds the connection lock and uses the pointer only while it does: destroy_window()
// erases the record under the same lock.
X11Backend::TopLevel* X11Backend::find(::Window window)
{
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : &it->second;
}

// A window that a running window manager looks after.
bool X11Backend::managed(const TopLevel& window) const
{
    return m_window_manager && !unmanaged_kind(window.kind);
}

// Takes no lock; the two sizes are atomics.
SIZE X11Backend::screen_size() const
{
    return SIZE { m_screen_width.load(), m_screen_height.load() };
}

// Gives 0 when the connection is closed or X makes no window. The window comes back unmapped;
// set_visible() shows it.
NativeWindow X11Backend::create_window(const TopLevelInfo& info)
{
    Connection& c = *m_connection;
    NativeWindow id = 0;
    {
        Connection::Lock lock(c);
        if (c.closed())
            return 0;
        // Read before create_top_level() sends anything, so it is the number of the first request
        // that call makes.
        unsigned long serial = NextRequest(c.display());
        ::Window window = create_top_level(c, info);
        if (!window)
            return 0;
        m_stack.created(serial, window);
        TopLevel& top = m_windows[window];
        top.handle = info.handle;
        top.kind = info.kind;
        top.rect = info.rect;
        // Until a window manager puts a frame around it, a window counts as its own frame;
        // m_by_frame finds it by that id.
        top.frame = window;
        top.accepts_files = info.accepts_files;
        m_by_frame[window] = window;
        // The desktop surface takes drops whatever it is asked.
        if (info.accepts_files || info.kind == WindowKind::Bottom) {
            top.accepts_files = true;
            m_drop_target->set_aware(window, true);
        }
        // set_cursor() reaches only the windows that exist when it is called, so a new one takes
        // over the present cursor here.
        if (m_cursor)
            XDefineCursor(c.display(), window, m_cursor);
        if (info.kind == WindowKind::Bottom)
            show_desktop_picture(c, window, m_window_manager);
        id = NativeWindow(window);
    }
    // Open once the program has a window, so that a test that talks to it
    // finds the backend settled.
    std::call_once(m_test_channel_started,
                   [this] { TestChannel::start_if_asked([this] { return sync_for_test(); }); });
    return id;
}

// The record goes even when the connection is closed; only the X requests are left out then. An
// unknown window is ignored.
void X11Backend::destroy_window(NativeWindow native)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    ::Window window = ::Window(native);
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    if (it->second.backing)
        cairo_surface_destroy(it->second.backing);
    // A framed window can be listed under its frame as well as under its own id, and both entries
    // must go, or shown_order() would report a window that no longer exists.
    if (it->second.frame != window)
        m_by_frame.erase(it->second.frame);
    m_by_frame.erase(window);
    m_windows.erase(it);
    if (m_pending_focus == window)
        m_pending_focus = 0;
    if (m_focus_known == window)
        m_focus_known = 0;
    // The stack is told before the request is sent, as in set_rect() and restack().
    if (!c.closed()) {
        m_stack.destroying(c.display(), window);
        XDestroyWindow(c.display(), window);
    }
}

void X11Backend::set_rect(NativeWindow native, const RECT& rect)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    TopLevel* top = find(::Window(native));
    if (!top || c.closed() || same_rect(top->rect, rect))
        return;
    // The record takes the new rectangle at once, so a second call with the same one stops at the
    // test above and sends nothing.
    top->rect = rect;
    // While `requested` holds an entry, settled() reports false.
    top->requested.push_back(rect);
    if (top->requested.size() > kRequestsRemembered)
        top->requested.pop_front();
    // A hidden window has its place in the hints too, for the window manager to read when the
    // window is mapped.
    if (!top->shown)
        set_placement_hints(c, ::Window(native), rect);
    // A managed window is left out, since there the window manager decides what becomes of the
    // request.
    if (!managed(*top))
        m_stack.configuring(c.display(), ::Window(native));
    XMoveResizeWindow(c.display(), ::Window(native), rect.left, rect.top, width_of(rect), height_of(rect));
}

// Compares with what was last asked, not with what the server shows, so calling it twice before
// the map event arrives sends one request.
void X11Backend::set_visible(NativeWindow native, bool visible)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    ::Window window = ::Window(native);
    TopLevel* top = find(window);
    if (!top || c.closed() || top->shown == visible)
        return;
    top->shown = visible;
    Display* display = c.display();
    if (visible) {
        // Written again before mapping because a window manager reads the hints when it takes the
        // window in.
        set_placement_hints(c, window, top->rect);
        XMapWindow(display, window);
        // Mapping one of these may upset the order at the bottom of the stack, which is put right
        // at once.
        if (top->kind == WindowKind::Bottom || top->kind == WindowKind::Floater)
            keep_bottom_band(true);
    } else if (managed(*top)) {
        // The window manager hears that the window is withdrawn.
        XWithdrawWindow(display, window, c.screen());
    } else {
        XUnmapWindow(display, window);
    }
}

void X11Backend::set_title(NativeWindow native, const char* title)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (find(::Window(native)) && !c.closed())
        x11::set_title(c, ::Window(native), title ? title : "");
}

void X11Backend::set_accepts_files(NativeWindow native, bool accepts)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    TopLevel* top = find(::Window(native));
    if (!top || c.closed())
        return;
    // The desktop surface cannot be made to refuse files, as in create_window() and set_kind().
    if (top->kind == WindowKind::Bottom)
        accepts = true;
    top->accepts_files = accepts;
    m_drop_target->set_aware(::Window(native), accepts);
}

// Changes the kind of a window in place, keeping its id, rectangle and backing. `shown` stays as
// it is throughout, since for the caller the window never went away.
void X11Backend::set_kind(NativeWindow native, WindowKind kind)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    ::Window window = ::Window(native);
    TopLevel* top = find(window);
    if (!top || c.closed() || top->kind == kind)
        return;
    Display* display = c.display();
    // Override-redirect counts only when a window is mapped: a shown one
    // is taken down and put up again.
    bool shown = top->shown;
    if (shown) {
        // managed() goes by the kind in the record, so this has to come before the new kind is
        // stored: the window must be taken down in the way that fits what it was.
        if (managed(*top))
            XWithdrawWindow(display, window, c.screen());
        else
            XUnmapWindow(display, window);
        // Stops present() from drawing, and set_focus() from giving the focus directly, while the
        // window is down.
        top->viewable = false;
    }
    top->kind = kind;
    set_type(c, window, kind);
    if (kind == WindowKind::Bottom) {
        show_desktop_picture(c, window, m_window_manager);
        top->accepts_files = true;
        m_drop_target->set_aware(window, true);
    } else {
        // Back to having no background, as create_top_level() made it, whatever it had as the
        // desktop surface.
        XSetWindowBackgroundPixmap(display, window, None);
    }
    if (shown) {
        set_placement_hints(c, window, top->rect);
        XMapWindow(display, window);
    }
    // The window leaves both remembered orders, as its place was that of its old kind. A new
    // floater goes to the end of the band, the lowest place; any other kind has no place until the
    // next restack().
    m_wanted_order.erase(std::remove(m_wanted_order.begin(), m_wanted_order.end(), window),
                         m_wanted_order.end());
    m_band_order.erase(std::remove(m_band_order.begin(), m_band_order.end(), window), m_band_order.end());
    if (kind == WindowKind::Floater)
        m_band_order.push_back(window);
    keep_bottom_band(true);
}

// Splits the asked order into ordinary windows, raised here as far as needed, and floaters, left
// to keep_bottom_band(). Unknown windows are skipped.
void X11Backend::restack(const std::vector<NativeWindow>& top_to_bottom)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (c.closed())
        return;
    std::vector<::Window> wanted, band;
    // The first place of each window counts.
    std::vector<NativeWindow> sorted(top_to_bottom);
    // Finds duplicates without a set: lower_bound() gives equal ids the same slot. For 7, 3, 7 the
    // sorted list is 3, 7, 7; the first 7 marks slot 1, 3 marks slot 0, and the second 7 finds
    // slot 1 taken.
    std::sort(sorted.begin(), sorted.end());
    std::vector<bool> seen(sorted.size(), false);
    for (NativeWindow native : top_to_bottom) {
        size_t at = size_t(std::lower_bound(sorted.begin(), sorted.end(), native) - sorted.begin());
        if (seen[at])
            continue;
        seen[at] = true;
        TopLevel* top = find(::Window(native));
        if (!top)
            continue;
        if (top->kind == WindowKind::Floater)
            band.push_back(::Window(native));
        // A window manager stacks a window it has not taken in on its own.
        else if (top->kind != WindowKind::Bottom && (top->shown || !managed(*top)))
            wanted.push_back(::Window(native));
    }
    // Remembered so that settled() can later compare the order asked for with the one on the
    // screen.
    m_wanted_order = wanted;
    m_band_order = band;
    // A managed window's raise reaches the window manager, which raises
    // its frame in its own time.
    if (!wanted.empty()) {
        // The list comes lowest first, so each raise puts its window above those raised before it
        // and the first of `wanted` ends on top.
        for (::Window window : windows_to_raise(wanted, shown_order())) {
            // find() cannot give null here: `wanted` holds only windows found above, and the lock
            // has been held since. Where a managed window ends up is not ours to predict, so the
            // known order is dropped instead of updated.
            if (managed(*find(window)))
                m_stack.forget();
            else
                m_stack.raising(c.display(), window);
            XRaiseWindow(c.display(), window);
        }
    }
    keep_bottom_band(true);
}

// Our windows as they lie on the screen, topmost first. The stack runs from bottom to top, so it
// is read backwards, frames are turned into the windows they hold and foreign windows are dropped.
// If 5, 9, 7 lie from the bottom up, 9 being the frame of our window 4 and 7 a window of ours
// without a frame, the result is 7, 4.
std::vector<::Window> X11Backend::shown_order()
{
    Connection& c = *m_connection;
    const std::vector<::Window>& stack = m_stack.order(c.display(), c.root());
    std::vector<::Window> shown;
    for (auto child = stack.rbegin(); child != stack.rend(); ++child) {
        auto it = m_by_frame.find(*child);
        if (it != m_by_frame.end())
            shown.push_back(it->second);
    }
    return shown;
}

// The caller gets one reference to the surface and the record takes another, so each can let go
// without the other losing it. For an unknown window only the caller's exists.
cairo_surface_t* X11Backend::create_backing(NativeWindow native, int width, int height)
{
    cairo_surface_t* surface = m_pixels->create_surface(width, height);
    Connection::Lock lock(*m_connection);
    if (TopLevel* top = find(::Window(native))) {
        if (top->backing)
            cairo_surface_destroy(top->backing);
        top->backing = cairo_surface_reference(surface);
    }
    return surface;
}

void X11Backend::present(NativeWindow native, cairo_surface_t* backing, const RECT& area)
{
    if (!backing)
        return;
    Connection::Lock lock(*m_connection);
    TopLevel* top = find(::Window(native));
    if (!top)
        return;
    // The record follows the surface presented last, also for a window that is not viewable. The
    // old reference is dropped and a new one taken only when the surface differs.
    if (top->backing != backing) {
        if (top->backing)
            cairo_surface_destroy(top->backing);
        top->backing = cairo_surface_reference(backing);
    }
    // An unmapped window gets its pixels when it is exposed; the desktop
    // surface shows the desktop instead of its own.
    if (top->viewable && top->kind != WindowKind::Bottom)
        m_pixels->put(::Window(native), backing, area);
}

void X11Backend::set_cursor(cairo_surface_t* image, POINT hotspot)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (c.closed())
        return;
    ::Cursor cursor = m_cursors->cursor_for(image, hotspot);
    // Pointer moves may set the same cursor over and over; nothing is sent unless it changes.
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    for (const auto& [window, top] : m_windows)
        XDefineCursor(c.display(), window, cursor);
}

// Gives the last known place when the connection is closed or when XQueryPointer() reports that
// the pointer is on another screen.
POINT X11Backend::pointer_position() const
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (c.closed())
        return m_last_pointer;
    ::Window root = None, child = None;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (XQueryPointer(c.display(), c.root(), &root, &child, &root_x, &root_y, &x, &y, &mask))
        m_last_pointer = POINT { root_x, root_y };
    return m_last_pointer;
}

// With the root as destination and no source window, the coordinates are absolute and the pointer
// moves wherever it is now.
void X11Backend::warp_pointer(POINT screen)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (!c.closed())
        XWarpPointer(c.display(), None, c.root(), 0, 0, 0, 0, screen.x, screen.y);
}

void X11Backend::grab_pointer(NativeWindow native)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (c.closed() || !find(::Window(native)))
        return;
    // The True is owner_events: while the grab lasts, events over another of our windows still go
    // to that window, and those elsewhere go to the grabbing one.
    XGrabPointer(c.display(), ::Window(native), True,
                 ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask
                     | LeaveWindowMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
}

void X11Backend::ungrab_pointer()
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (!c.closed())
        XUngrabPointer(c.display(), CurrentTime);
}

// Asks in two ways: a shown, managed window is announced to the window manager with
// _NET_ACTIVE_WINDOW, and a viewable one also gets the X focus directly.
void X11Backend::set_focus(NativeWindow native)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    ::Window window = ::Window(native);
    TopLevel* top = find(window);
    if (!top || c.closed())
        return;
    Display* display = c.display();
    // Recorded before the server confirms anything.
    m_focus_known = window;
    if (managed(*top) && top->shown) {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = c.atoms().net_active_window;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // from an application
        // The time of the last event lets a window manager tell a fresh request from a stale one.
        event.xclient.data.l[1] = long(c.last_time());
        XSendEvent(display, c.root(), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    }
    if (top->viewable) {
        // A focus still waiting for another window's mapping is given up, or it would take the
        // focus back from this one later.
        m_pending_focus = 0;
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
    } else {
        // Only a viewable window can take the focus: it does once mapped.
        m_pending_focus = window;
    }
}

std::string X11Backend::key_text(UINT virtual_key, UINT scan_code, bool shift, bool caps_lock,
                                 bool control, bool alt) const
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (c.closed())
        return {};
    // X key codes begin at 8, so a scan code of 30 is looked up as key code 38.
    return key_text_for(c.display(), scan_code + 8, virtual_key, m_group.load(), shift, caps_lock,
                        control, alt);
}

void X11Backend::set_clipboard_text(const std::string& text)
{
    m_clipboard->set_text(text);
}

std::string X11Backend::clipboard_text()
{
    return m_clipboard->text();
}

void X11Backend::flush()
{
    // Letting go of the lock sends what is pending.
    Connection::Lock lock(*m_connection);
}

// Works in rounds: have the server answer, wait until the events known so far are handled, let the
// window system run idle, then look whether anything new came. Neither wait holds the connection
// lock, so the event thread can take it. False when the connection closes, the events are not
// handled in time or the window system does not become idle.
bool X11Backend::sync_for_test()
{
    Connection& c = *m_connection;
    auto deadline = std::chrono::steady_clock::now() + kSyncBound;
    for (;;) {
        uint64_t target = 0;
        {
            Connection::Lock lock(c);
            if (c.closed())
                return false;
            XSync(c.display(), False);
            // Events already read plus those waiting in Xlib's queue: 40 read and 3 queued give a
            // target of 43. XSync() has brought in what the server sent up to its answer, so
            // QueuedAlready is enough.
            target = m_events_read + uint64_t(XEventsQueued(c.display(), QueuedAlready));
        }
        // XSync() has moved the events from the socket into Xlib's queue, where waiting on the
        // socket alone would not show them.
        c.wake();
        {
            std::unique_lock progress(m_progress_mutex);
            if (!m_progress.wait_until(progress, deadline, [&] { return m_events_done >= target; }))
                return false;
        }
        if (!QuorTestRunUntilIdle())
            return false;
        bool quiet = false, done = false;
        {
            // What the window system did may have brought more events back,
            // and a window manager does what we ask in its own time.
            Connection::Lock lock(c);
            if (c.closed())
                return false;
            // Settled is asked first: what its answers say happened sent
            // its events before them.
            XSync(c.display(), False);
            done = settled();
            // The same sum as before: still equal to the target means that no event arrived during
            // the round.
            quiet = m_events_read + uint64_t(XEventsQueued(c.display(), QueuedAlready)) == target;
        }
        if (quiet && done)
            return true;
        // Past the deadline, quiet alone decides: a window manager that never does what was asked
        // does not make the answer false.
        if (std::chrono::steady_clock::now() > deadline)
            return quiet;
        // Quiet but not settled: waits for a further event or the poll time. When events did
        // arrive, the next round starts at once to handle them.
        if (quiet) {
            std::unique_lock progress(m_progress_mutex);
            m_progress.wait_for(progress, kSettlePoll, [&] { return m_events_done > target; });
        }
    }
}

// Called with the connection lock held. True when no window has a rectangle outstanding, each is
// viewable exactly when it should be shown, and the stacking is as last asked.
bool X11Backend::settled()
{
    Display* display = m_connection->display();
    // What the server holds, not what we expect it to.
    m_stack.forget();
    for (const auto& [window, top] : m_windows) {
        if (!top.requested.empty())
            return false;
        XWindowAttributes attributes {};
        // A window the server can no longer describe does not hold up the answer.
        if (!XGetWindowAttributes(display, window, &attributes))
            continue;
        if (top.shown != (attributes.map_state == IsViewable))
            return false;
    }
    // Only shown windows are compared: restack() also keeps hidden unmanaged ones in the order,
    // and their place cannot be seen.
    std::vector<::Window> wanted;
    for (::Window window : m_wanted_order) {
        auto it = m_windows.find(window);
        if (it != m_windows.end() && it->second.shown)
            wanted.push_back(window);
    }
    // The order is right when nothing would have to be raised; the band at the bottom is only
    // asked about here, as false is passed where the other calls pass true.
    return windows_to_raise(wanted, shown_order()).empty() && keep_bottom_band(false);
}

} // namespace display::x11
