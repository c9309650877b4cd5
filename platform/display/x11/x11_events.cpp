// The event thread reads the connection and answers at once what the X
// side needs answered (exposures, selections, drags, pings); input and
// changes for the window system's sink go, in order, to the delivery
// thread, which calls the sink without the connection's lock (the sink
// takes the window system's own lock and may wait for window threads).
#include "display/input_sink.h"
#include "display/session_end.h"
#include "display/x11/clipboard.h"
#include "display/x11/creation_watch.h"
#include "display/x11/desktop_picture.h"
#include "display/x11/drop_target.h"
#include "display/x11/foreign_windows.h"
#include "display/x11/key_grabs.h"
#include "display/x11/key_hook.h"
#include "display/x11/keyboard_map.h"
#include "display/x11/pixels.h"
#include "display/x11/properties.h"
#include "display/x11/root_redirect.h"
#include "display/x11/show_state.h"
#include "display/x11/stacking.h"
#include "display/x11/window_setup.h"
#include "display/x11/x11_backend.h"

#include <windows.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <poll.h>

namespace display::x11 {

namespace {

// Events read at a time before their sink calls are handed on, so that
// input flows while events pour in.
constexpr size_t kBatch = 64;

// While map retries are on, the event thread wakes at least this often, so with nothing else to
// wake it the three seconds below give about 30 rounds.
constexpr int kMapAgainEveryMs = 100;
constexpr auto kMapAgainFor = std::chrono::seconds(3);

POINT root_point(int x, int y)
{
    return POINT { x, y };
}

} // namespace

// Each pass has three stages: look under the lock at what is pending, wait in poll without it so
// that window threads can use the connection, then take it again to read a batch. The gathered
// sink calls are handed to deliver after the lock is released.
void X11Backend::run_events()
{
    Connection& c = *m_connection;
    while (!m_stopping) {
        bool queued = false, mapping_again = false, woken = false;
        int held_due = -1, key_due = -1;
        {
            Connection::Lock lock(c);
            c.set_waiting(true);
            // Events that another thread's round trip already pulled into Xlib's queue no longer
            // make the socket readable. Without this test poll could sleep on them.
            queued = m_stopping || (!c.closed() && XEventsQueued(c.display(), QueuedAlready) > 0);
            // Taken before the wait, so a deadline that passes during poll still gets its last
            // round of map_again_where_lost.
            mapping_again = std::chrono::steady_clock::now() < m_map_again_until;
            held_due = m_redirect->due_in_ms();
            key_due = m_key_hook->due_in_ms();
        }
        if (!queued && !c.closed()) {
            // Here -1 means no limit, and the nearest deadline wins. With retries on (100),
            // held_due 40 and key_due -1 the wait is 40 ms; with no retries and both at -1 it
            // lasts until a descriptor is readable.
            int timeout = mapping_again ? kMapAgainEveryMs : -1;
            for (int due : { held_due, key_due }) {
                if (due >= 0)
                    timeout = timeout < 0 ? due : std::min(timeout, due);
            }
            pollfd fds[2] = { { c.fd(), POLLIN, 0 }, { c.wake_fd(), POLLIN, 0 } };
            // A signal merely ends the wait early, and the pass goes on as after a timeout.
            if (poll(fds, 2, timeout) < 0 && errno != EINTR)
                break;
            woken = (fds[1].revents & POLLIN) != 0;
        }
        c.set_waiting(false);
        if (woken)
            c.drain_wake();
        // The test is that a deadline was pending before the wait, not that it has passed: poll
        // may have returned early for other input.
        if (key_due >= 0) {
            Connection::Lock lock(c);
            m_key_hook->expire();
        }
        if (held_due >= 0) {
            Connection::Lock lock(c);
            if (!c.closed())
                m_redirect->map_due();
        }
        if (mapping_again) {
            Connection::Lock lock(c);
            if (!c.closed())
                map_again_where_lost();
        }
        if (m_stopping)
            break;

        Later later;
        uint64_t handled = 0;
        {
            Connection::Lock lock(c);
            Display* display = c.display();
            // The limit counts queued sink calls, not events. A long run of exposures, which queue
            // none, is read in one go, while 64 key presses end the batch. The lock is held
            // throughout, which dispatch and its handlers rely on.
            while (!c.closed() && later.size() < kBatch && XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                ++m_events_read;
                ++handled;
                dispatch(event, later);
            }
            // Settles a focus change that no input followed within the batch; dispatch handles the
            // case where input did. The flag is cleared first, so one run of changes costs one
            // question.
            if (m_focus_check && !c.closed()) {
                m_focus_check = false;
                report_focus(later);
            }
            // However many stacking changes the batch brought, they cost one look at the band,
            // made when the last of them has been read.
            if (m_band_check && !c.closed()) {
                m_band_check = false;
                keep_bottom_band(true);
            }
        }
        bool closing = c.closed();
        // A closed connection is delivered even with no events handled, because that entry is what
        // makes the delivery thread end the session, after all the input queued before it.
        if (handled || closing)
            deliver(std::move(later), handled, closing);
        if (closing)
            break;
    }
}

// Takes only the progress mutex, and run_events calls it without the connection's lock. An example
// of the count: with 10 events read, 6 in a waiting delivery and 4 that queued nothing, it rises
// to 4 at once and reaches 10 when the 6 are done.
void X11Backend::deliver(Later work, uint64_t events, bool closing)
{
    std::lock_guard progress(m_progress_mutex);
    // Events that ask nothing of the window system need not wake the
    // delivery thread: they count as done with those before them (the count
    // reaches what was read only once every delivery before is done too).
    if (work.empty() && !closing) {
        m_events_done += events;
        m_progress.notify_all();
        return;
    }
    m_deliveries.push_back(Delivery { std::move(work), events, closing });
    m_delivery_ready.notify_one();
}

// Runs deliveries one at a time in the order they were queued, which keeps input in the order the
// server sent it.
void X11Backend::run_deliveries()
{
    for (;;) {
        Delivery delivery;
        {
            std::unique_lock progress(m_progress_mutex);
            // Stopping wakes the wait but does not drop work: the thread returns only once the
            // queue is empty, so sink calls already queued still run.
            m_delivery_ready.wait(progress, [&] { return m_stopping || !m_deliveries.empty(); });
            if (m_deliveries.empty())
                return;
            // Moved out so that the calls run without the mutex. The event thread can go on
            // queuing while a sink call waits for a window thread.
            delivery = std::move(m_deliveries.front());
            m_deliveries.pop_front();
        }
        for (auto& work : delivery.work)
            work();
        {
            std::lock_guard progress(m_progress_mutex);
            // Counted after the calls have returned, so whoever waits for this number knows that
            // the sink has handled those events.
            m_events_done += delivery.events;
        }
        m_progress.notify_all();
        if (delivery.closing) {
            report_closed();
            return;
        }
    }
}

// Runs under the connection's lock and must not call the sink itself. What the sink needs is
// copied into a closure, since the event is gone by the time it runs, and the sink is looked up at
// that moment because there may be none.
void X11Backend::dispatch(XEvent& event, Later& later)
{
    Connection& c = *m_connection;
    const Atoms& atoms = c.atoms();
    // Where the focus went is asked once for a run of focus changes (a
    // round trip each would hold the connection from the window threads),
    // and before any input that the focus decides.
    if (m_focus_check) {
        switch (event.type) {
        case KeyPress: case KeyRelease: case ButtonPress: case ButtonRelease:
        case MotionNotify: case EnterNotify: case ClientMessage:
            m_focus_check = false;
            report_focus(later);
            break;
        default:
            break;
        }
    }
    switch (event.type) {
    case KeyPress:
    case KeyRelease:
        // The server times noted here and below also serve on_focus_in, which has no event time
        // for the releases it makes up.
        c.note_time(event.xkey.time);
        // Keys reach the root only through our grabs.
        if (event.xkey.window == c.root())
            on_grabbed_key(event.xkey, event.type == KeyPress, later);
        else
            on_key(event.xkey, event.type == KeyPress, later);
        return;
    case ButtonPress:
    case ButtonRelease:
        c.note_time(event.xbutton.time);
        on_button(event.xbutton, event.type == ButtonPress, later);
        return;
    case MotionNotify:
        c.note_time(event.xmotion.time);
        on_motion(event.xmotion, later);
        return;
    case EnterNotify:
        c.note_time(event.xcrossing.time);
        // Grabs starting and ending send crossings too, with other modes, though the pointer did
        // not move. A normal entry counts as a move, since it gives a position before any motion
        // in the window is heard.
        if (event.xcrossing.mode == NotifyNormal && find(event.xcrossing.window)) {
            POINT at = root_point(event.xcrossing.x_root, event.xcrossing.y_root);
            DWORD time = DWORD(event.xcrossing.time);
            later.push_back([at, time] {
                if (InputSink* sink = input_sink())
                    sink->pointer_moved(at, time);
            });
        }
        return;
    case FocusIn:
        // A keyboard grab sends focus events with these two modes while the focus itself stays
        // where it was, so they are passed over here and in FocusOut.
        if (event.xfocus.mode != NotifyGrab && event.xfocus.mode != NotifyUngrab && find(event.xfocus.window)) {
            on_focus_in(later);
            // The focus arriving where we put it needs no question: that
            // is where it is now, whatever moved it before.
            m_focus_check = event.xfocus.window != m_focus_known;
        }
        return;
    case FocusOut:
        if (event.xfocus.mode != NotifyGrab && event.xfocus.mode != NotifyUngrab && find(event.xfocus.window))
            m_focus_check = true;
        return;
    case Expose:
        on_expose(event.xexpose);
        return;
    case ConfigureNotify:
        // The event field names the window the notice was selected on. A window watched itself has
        // both fields equal; one heard of through the root has them different. A window of ours
        // directly under the root can therefore send two notices, one for its place and one for
        // the stacking.
        if (event.xconfigure.window == c.root())
            on_root_configure(event, later);
        else if (event.xconfigure.event == event.xconfigure.window && !find(event.xconfigure.window))
            m_creation->configured(event.xconfigure);
        else if (event.xconfigure.event == event.xconfigure.window)
            on_configure(event.xconfigure, later);
        else
            on_root_child_configure(event.xconfigure);
        return;
    case CirculateNotify:
        if (event.xcirculate.event == c.root()) {
            m_stack.forget();
            m_band_check = true;
        }
        return;
    case CreateNotify:
        if (event.xcreatewindow.parent == c.root())
            m_stack.heard(event.xcreatewindow.serial, event.xcreatewindow.window);
        // Another program's new window, which may have to start minimised,
        // maximised or hidden.
        if (event.xcreatewindow.parent == c.root() && !event.xcreatewindow.override_redirect
            && !find(event.xcreatewindow.window) && event.xcreatewindow.window != m_utility) {
            // Reached only for children of the root that are not ours and did not set
            // override_redirect, the flag that tells a window manager to leave a window alone.
            m_show_states->created(event.xcreatewindow.window, m_window_manager);
            m_creation->created(event.xcreatewindow.window, m_window_manager);
            announce_created(later);
        }
        return;
    case DestroyNotify:
        if (event.xdestroywindow.event == c.root())
            m_stack.heard(event.xdestroywindow.serial, event.xdestroywindow.window);
        m_show_states->destroyed(event.xdestroywindow.window);
        m_creation->destroyed(event.xdestroywindow.window);
        m_key_hook->forget(event.xdestroywindow.window);
        if (::Window client = m_foreign->destroyed(event.xdestroywindow.window)) {
            later.push_back([client] {
                if (InputSink* sink = input_sink())
                    sink->foreign_window_gone(client);
            });
        }
        return;
    case MapNotify:
        if (event.xmap.event == c.root())
            m_band_check = true;
        if (find(event.xmap.window)) {
            // The root may report the same map, so on_map runs for the window's own notice only
            // and the work is done once.
            if (event.xmap.event == event.xmap.window)
                on_map(event.xmap.window);
        } else if (event.xmap.event == event.xmap.window || event.xmap.event == c.root()) {
            // Without a window manager the root hears of a window mapped
            // before we could watch it.
            m_show_states->mapped(event.xmap.window, m_window_manager);
            m_creation->mapped(event.xmap.window);
        }
        return;
    case UnmapNotify:
        // Only viewable changes. The shown flag records what we asked for and stays, which lets
        // map_again_where_lost tell a lost map from a window we hid.
        if (event.xunmap.event == event.xunmap.window) {
            if (TopLevel* top = find(event.xunmap.window))
                top->viewable = false;
        }
        return;
    case ReparentNotify:
        // Only a window manager moves windows in and out of the root.
        if (event.xreparent.event == c.root() && event.xreparent.window != c.root()) {
            m_stack.forget();
            m_band_check = true;
        }
        // As with maps, the root's notice serves the stacking and the window's own notice the
        // frame, so on_reparent runs once for each move.
        if (event.xreparent.event == event.xreparent.window)
            on_reparent(event.xreparent);
        return;
    case PropertyNotify:
        c.note_time(event.xproperty.time);
        // Selection transfers are carried by property changes too, so the clipboard looks first,
        // and what it takes goes no further.
        if (m_clipboard->handle(event))
            return;
        if (event.xproperty.window == c.root() && event.xproperty.atom == atoms.net_supporting_wm_check)
            detect_window_manager();
        else if (event.xproperty.window == c.root()
                 && (event.xproperty.atom == atoms.root_picture || event.xproperty.atom == atoms.root_picture_old))
            show_desktop_pictures();
        else if (!find(event.xproperty.window)) {
            m_creation->property_changed(event.xproperty.window, event.xproperty.atom);
            announce_created(later);
        }
        return;
    case ClientMessage:
        on_client_message(event.xclient, later);
        return;
    case MapRequest:
    case ConfigureRequest:
    case CirculateRequest:
        // The server sends these requests only to the client that selected substructure
        // redirection on the parent, and one client at a time can hold that. Nothing happens to
        // the window until that client acts on the request.
        m_redirect->handle(event);
        return;
    case SelectionClear:
        if (m_redirect->handle(event))
            return;
        [[fallthrough]];
    case SelectionRequest:
    case SelectionNotify:
        // The clipboard is asked first and the drop target gets what it declines, as both work
        // through selections.
        if (!m_clipboard->handle(event))
            m_drop_target->handle(event, later);
        return;
    case MappingNotify:
        // A change of the pointer's buttons leaves keycodes alone. For the others Xlib's cached
        // table must be refreshed first, or later lookups would use the old layout.
        if (event.xmapping.request != MappingPointer) {
            XRefreshKeyboardMapping(&event.xmapping);
            m_key_grabs->mapping_changed();
        }
        return;
    default:
        // Extension events are numbered from a base the server assigns at run time, so this one
        // cannot be a case label.
        if (c.has_randr() && event.type == c.randr_event_base() + RRScreenChangeNotify)
            on_root_configure(event, later);
        return;
    }
}

// Keeps m_keys_down in step with the keyboard and derives the repeat flag from it. The set is
// updated even for keys without a virtual key, which are then not reported.
void X11Backend::on_key(const XKeyEvent& event, bool down, Later& later)
{
    Display* display = m_connection->display();
    unsigned keycode = event.keycode;
    // QueuedAfterReading also looks in the socket, where the matching press may still be, and the
    // count guards XPeekEvent, which blocks on an empty queue. Suppose keycode 38 has a release
    // and a press both at time 5000: the release is dropped, 38 stays in m_keys_down, and the
    // press comes out as a repeat.
    if (!down && !m_detectable_repeat && XEventsQueued(display, QueuedAfterReading) > 0) {
        // Without detectable repeat a held key sends a release and a press
        // at the same moment: that release never happened.
        XEvent next;
        XPeekEvent(display, &next);
        if (next.type == KeyPress && next.xkey.keycode == keycode && next.xkey.time == event.time)
            return;
    }
    // The layout group sits in bits 13 and 14 of the state, so 0x2000 gives group 1.
    m_group = XkbGroupForCoreState(event.state);
    UINT vk = virtual_key_for(display, keycode, event.state);
    bool repeat = false;
    if (down)
        repeat = !m_keys_down.insert(keycode).second;
    else
        m_keys_down.erase(keycode);
    if (!vk)
        return;
    // X keycodes start at 8, so the subtraction cannot wrap; keycode 38 becomes scan code 30.
    UINT scan = keycode - 8;
    KeyKind kind = key_kind_for(display, keycode);
    DWORD time = DWORD(event.time);
    later.push_back([vk, scan, kind, down, repeat, time] {
        if (InputSink* sink = input_sink())
            sink->key(vk, scan, kind, down, repeat, time);
    });
}

// Keys let go while another client had the keyboard are let go here too.
void X11Backend::on_focus_in(Later& later)
{
    if (m_keys_down.empty())
        return;
    Display* display = m_connection->display();
    char keys[32] {};
    // Costs a round trip, hence the early return when no key is thought to be down. The answer is
    // a bitmap of 256 keys.
    XQueryKeymap(display, keys);
    for (auto it = m_keys_down.begin(); it != m_keys_down.end();) {
        unsigned keycode = *it;
        // Keycode 38 is bit 6 of byte 4. The range test keeps the index inside the 32 bytes.
        bool down = keycode < 256 && (keys[keycode / 8] & (1 << (keycode % 8)));
        if (down) {
            ++it;
            continue;
        }
        it = m_keys_down.erase(it);
        // There is no event behind this release, so the key is looked up without modifiers and
        // stamped with the last server time noted.
        UINT vk = virtual_key_for(display, keycode, 0);
        if (!vk)
            continue;
        UINT scan = keycode - 8;
        KeyKind kind = key_kind_for(display, keycode);
        DWORD time = DWORD(m_connection->last_time());
        later.push_back([vk, scan, kind, time] {
            if (InputSink* sink = input_sink())
                sink->key(vk, scan, kind, false, false, time);
        });
    }
}

// Where the focus went, when someone else moved it: a window manager, or
// another client that took it. The focus falling back to the root (a
// window of ours was hidden) is the window system's to settle.
void X11Backend::report_focus(Later& later)
{
    Connection& c = *m_connection;
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(c.display(), &focus, &revert);
    // These answers leave m_focus_known as it was, so the focus coming back to the same window
    // afterwards is no change and is not reported.
    if (focus == None || focus == PointerRoot || focus == c.root())
        return;
    ::Window ours = 0;
    // A window manager may focus its frame instead of our window, so frames are mapped back. A
    // window that is neither leaves ours at 0, which tells the sink that the focus went to another
    // client.
    if (find(focus))
        ours = focus;
    else if (auto it = m_by_frame.find(focus); it != m_by_frame.end())
        ours = it->second;
    if (ours == m_focus_known)
        return;
    m_focus_known = ours;
    NativeWindow native = NativeWindow(ours);
    later.push_back([native] {
        if (InputSink* sink = input_sink())
            sink->focus_changed(native);
    });
}

void X11Backend::on_button(const XButtonEvent& event, bool down, Later& later)
{
    Button button;
    switch (event.button) {
    case Button1: button = Button::Left; break;
    case Button2: button = Button::Middle; break;
    case Button3: button = Button::Right; break;
    default: return;  // the wheel and the extra buttons mean nothing here
    }
    POINT at = root_point(event.x_root, event.y_root);
    m_last_pointer = at;
    DWORD time = DWORD(event.time);
    later.push_back([button, down, at, time] {
        if (InputSink* sink = input_sink())
            sink->pointer_button(button, down, at, time);
    });
}

void X11Backend::on_motion(const XMotionEvent& event, Later& later)
{
    Display* display = m_connection->display();
    // Only the latest of a run of moves matters.
    if (XEventsQueued(display, QueuedAlready) > 0) {
        XEvent next;
        XPeekEvent(display, &next);
        if (next.type == MotionNotify)
            return;
    }
    POINT at = root_point(event.x_root, event.y_root);
    m_last_pointer = at;
    DWORD time = DWORD(event.time);
    later.push_back([at, time] {
        if (InputSink* sink = input_sink())
            sink->pointer_moved(at, time);
    });
}

// Repaints from the backing store on the event thread, so a busy window thread does not leave the
// exposed area blank.
void X11Backend::on_expose(const XExposeEvent& event)
{
    TopLevel* top = find(event.window);
    if (!top || !top->backing)
        return;
    top->viewable = true;
    // The desktop surface is not painted from its backing here; show_desktop_pictures takes care
    // of its picture.
    if (top->kind == WindowKind::Bottom)
        return;
    // Right and bottom are exclusive: x 10 with width 20 covers 10 to 29 and gives right 30.
    RECT area { event.x, event.y, event.x + event.width, event.y + event.height };
    m_pixels->put(event.window, top->backing, area);
}

void X11Backend::announce_created(Later& later)
{
    for (::Window window : m_creation->take_announced()) {
        // Held before the sink call is queued, so the hold is in place by the time the sink hears
        // of the window.
        m_redirect->hold_map(window);
        later.push_back([window] {
            if (InputSink* sink = input_sink())
                sink->foreign_window_created(window);
        });
    }
}

// Tells the answers to our own requests from moves made by others. Only the latter go to the sink,
// which would otherwise be told its own moves back, perhaps after it had moved on.
void X11Backend::on_configure(const XConfigureEvent& event, Later& later)
{
    TopLevel* top = find(event.window);
    if (!top)
        return;
    Connection& c = *m_connection;
    int x = event.x, y = event.y;
    // A real event inside a frame tells where the window lies in the frame;
    // a window manager's own (sent) ones tell where it is on the screen.
    if (!event.send_event && top->frame != event.window) {
        ::Window child = None;
        // With the frame at 100,50 and the window at 4,24 inside it, this gives 104,74. The call
        // asks the server, so it is made only for framed windows.
        if (!XTranslateCoordinates(c.display(), event.window, c.root(), 0, 0, &x, &y, &child))
            return;
    }
    RECT rect { x, y, x + event.width, y + event.height };
    // Requests are answered in order, and some may never be seen singly. If A, B and C were asked
    // for and B is reported, A and B are removed and C is still awaited.
    for (auto it = top->requested.begin(); it != top->requested.end(); ++it) {
        if (it->left == rect.left && it->top == rect.top && it->right == rect.right
            && it->bottom == rect.bottom) {
            top->requested.erase(top->requested.begin(), it + 1);
            return;
        }
    }
    if (rect.left == top->rect.left && rect.top == top->rect.top && rect.right == top->rect.right
        && rect.bottom == top->rect.bottom)
        return;
    // Someone else moved or sized the window: the window system follows.
    top->rect = rect;
    // A place still awaited is forgotten here, so if it is reported later it counts as a move like
    // any other.
    top->requested.clear();
    NativeWindow native = NativeWindow(event.window);
    later.push_back([native, rect] {
        if (InputSink* sink = input_sink())
            sink->window_configured(native, rect);
    });
}

void X11Backend::on_root_child_configure(const XConfigureEvent& event)
{
    // Another client raised or lowered itself, or a window manager
    // restacked: the bottom band is looked at once the batch is read.
    if (!m_stack.heard(event.serial, event.window))
        m_band_check = true;
}

// Compares the wanted band with a local copy of the stacking and updates that copy as requests go
// out, so later steps see their effect without asking the server. The result tells how things
// stood on entry: it is false even when everything has just been mended.
bool X11Backend::keep_bottom_band(bool mend)
{
    Connection& c = *m_connection;
    Display* display = c.display();
    ::Window desktop = None;
    std::vector<::Window> floaters;  // bottom first
    // The order is kept topmost first and the stacking bottom first, hence the reverse walk.
    // Frames are collected, since those are what the root stacks.
    for (auto it = m_band_order.rbegin(); it != m_band_order.rend(); ++it) {
        TopLevel* top = find(*it);
        if (top && top->shown && top->kind == WindowKind::Floater)
            floaters.push_back(top->frame);
    }
    for (const auto& [window, top] : m_windows) {
        if (top.kind == WindowKind::Bottom && top.shown) {
            desktop = top.frame;
            break;
        }
    }
    if (!desktop && floaters.empty())
        return true;

    std::vector<::Window> stack = m_stack.order(display, c.root());  // bottom first
    // With no stacking to compare against, the band is left alone and counts as in place. The same
    // goes for a desktop window that is not found in it.
    if (stack.empty())
        return true;

    size_t above = 0;  // where the floaters belong
    bool in_place = true;
    if (desktop) {
        auto at = std::find(stack.begin(), stack.end(), desktop);
        if (at == stack.end())
            return true;
        // A window manager keeps its desktop windows at the bottom itself.
        if (!m_window_manager && at != stack.begin()) {
            in_place = false;
            if (mend) {
                // The tracker is told before the request is sent, here and for the floaters below,
                // so it knows of the change before the server's notice arrives.
                m_stack.lowering(display, desktop);
                XLowerWindow(display, desktop);
            }
            // Done without mend too, so that the floaters are judged as if the desktop were
            // already at the bottom. Both calls invalidate the iterator, which is why it is set
            // again.
            stack.erase(at);
            stack.insert(stack.begin(), desktop);
            at = stack.begin();
        }
        // With the desktop at index 0 the floaters start at 1; if a window manager keeps it at
        // index 2 they start at 3. Without a desktop they start at 0.
        above = size_t(at - stack.begin()) + 1;
    }
    // The size test comes first because std::equal would otherwise read past the end of a short
    // stack.
    bool floaters_in_place = above + floaters.size() <= stack.size()
        && std::equal(floaters.begin(), floaters.end(), stack.begin() + ptrdiff_t(above));
    if (floaters_in_place)
        return in_place;
    if (!mend)
        return false;
    // Only the floaters out of place move: a new one takes one request, not
    // one for each floater above it.
    ::Window below = desktop;
    // Take the stack D, F1, A, F2 and the floaters F1, F2. F1 is already at place 1; place 2 holds
    // A, so F2 is moved there and one request puts it above F1.
    size_t place = above;
    for (::Window floater : floaters) {
        if (place < stack.size() && stack[place] == floater) {
            below = floater;
            ++place;
            continue;
        }
        // Places before this one are settled, so the search starts here. A floater missing from
        // the stack is simply inserted.
        if (auto old = std::find(stack.begin() + ptrdiff_t(place), stack.end(), floater); old != stack.end())
            stack.erase(old);
        stack.insert(stack.begin() + ptrdiff_t(place), floater);
        ++place;
        if (below) {
            XWindowChanges changes {};
            // The server refuses a sibling with another parent. Both are frames directly under the
            // root, so the request is valid even when the windows themselves lie in different
            // frames.
            changes.sibling = below;
            changes.stack_mode = Above;
            m_stack.placing_above(display, floater, below);
            XConfigureWindow(display, floater, CWSibling | CWStackMode, &changes);
        } else {
            // With no desktop the first floater has nothing to stand on and goes to the very
            // bottom; the next ones are placed above it.
            m_stack.lowering(display, floater);
            XLowerWindow(display, floater);
        }
        below = floater;
    }
    return false;
}

void X11Backend::show_desktop_pictures()
{
    for (const auto& [window, top] : m_windows) {
        if (top.kind == WindowKind::Bottom)
            show_desktop_picture(*m_connection, window, m_window_manager);
    }
}

void X11Backend::on_root_configure(XEvent& event, Later& later)
{
    Connection& c = *m_connection;
    // Must come before the size is read below: DisplayWidth and DisplayHeight return values cached
    // in Xlib, which this call brings up to date.
    if (c.has_randr())
        XRRUpdateConfiguration(&event);
    SIZE size { m_screen_width.load(), m_screen_height.load() };
    if (event.type == ConfigureNotify)
        size = SIZE { event.xconfigure.width, event.xconfigure.height };
    else
        size = SIZE { DisplayWidth(c.display(), c.screen()), DisplayHeight(c.display(), c.screen()) };
    // One resize can arrive both as a configure of the root and as a RandR event. The second finds
    // the size already stored and is not reported.
    if (size.cx == m_screen_width.load() && size.cy == m_screen_height.load())
        return;
    m_screen_width = size.cx;
    m_screen_height = size.cy;
    later.push_back([size] {
        if (InputSink* sink = input_sink())
            sink->screen_changed(size);
    });
}

void X11Backend::on_map(::Window window)
{
    TopLevel* top = find(window);
    if (!top)
        return;
    top->viewable = true;
    Display* display = m_connection->display();
    // The server refuses the focus to a window that is not viewable, so a request made too early
    // waits in m_pending_focus until the window is mapped.
    if (m_pending_focus == window) {
        m_pending_focus = 0;
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
    }
    if (top->kind == WindowKind::Bottom || top->kind == WindowKind::Floater)
        m_band_check = true;
}

void X11Backend::on_reparent(const XReparentEvent& event)
{
    TopLevel* top = find(event.window);
    if (!top)
        return;
    Connection& c = *m_connection;
    if (top->frame != event.window)
        m_by_frame.erase(top->frame);
    // The new parent need not be the frame itself, as a manager may nest several windows, so the
    // lookup goes for the root's child that holds ours.
    top->frame = event.parent == c.root() ? event.window : frame_of(c.display(), c.root(), event.window);
    m_by_frame[top->frame] = event.window;
}

void X11Backend::on_client_message(const XClientMessageEvent& event, Later& later)
{
    Connection& c = *m_connection;
    const Atoms& atoms = c.atoms();
    if (event.message_type == atoms.wm_protocols && event.format == 32) {
        Atom protocol = Atom(event.data.l[0]);
        if (protocol == atoms.wm_delete_window && find(event.window)) {
            NativeWindow native = NativeWindow(event.window);
            later.push_back([native] {
                if (InputSink* sink = input_sink())
                    sink->close_requested(native);
            });
        } else if (protocol == atoms.net_wm_ping) {
            // The answer is the same message sent back to the root with only its window field
            // changed. It comes from the event thread, so a window whose own thread is busy still
            // answers.
            XEvent reply {};
            reply.xclient = event;
            reply.xclient.window = c.root();
            XSendEvent(c.display(), c.root(), False, SubstructureNotifyMask | SubstructureRedirectMask,
                       &reply);
        }
        return;
    }
    // A starting manager announces the selection it took in this message, with the selection's
    // atom in the second data item.
    if (event.window == c.root() && event.message_type == atoms.manager && event.format == 32
        && Atom(event.data.l[1]) == atoms.wm_selection) {
        detect_window_manager();
        return;
    }
    XEvent whole {};
    whole.xclient = event;
    m_drop_target->handle(whole, later);
}

void X11Backend::detect_window_manager()
{
    Connection& c = *m_connection;
    Display* display = c.display();
    const Atoms& atoms = c.atoms();
    bool running = false;
    // The window named by the property may be gone already, for instance after its manager died,
    // and reading from it would then raise an X error.
    c.begin_trap();
    Property check = read_property(display, c.root(), atoms.net_supporting_wm_check, false);
    if (check.type == XA_WINDOW && !check.items.empty()) {
        ::Window child = ::Window(check.items[0]);
        Property again = read_property(display, child, atoms.net_supporting_wm_check, false);
        // A live manager's check window carries the same property pointing at itself. A stale one
        // left on the root fails this test.
        running = again.type == XA_WINDOW && !again.items.empty() && ::Window(again.items[0]) == child;
    }
    c.end_trap();
    if (!running)
    {
        ::Window owner = XGetSelectionOwner(display, atoms.wm_selection);
        // Managers that do not set the property can still own the selection. Our own redirect may
        // own it too and must not be taken for a manager.
        running = owner != None && owner != m_redirect->owner();
    }
    // Only the step from no manager to one opens the retry period; repeated notices from a running
    // manager do not extend it.
    if (running && !m_window_manager) {
        m_map_again_until = std::chrono::steady_clock::now() + kMapAgainFor;
        m_key_grabs->manager_started(kMapAgainFor);
    }
    bool changed = running != m_window_manager;
    // Stored before the pictures are redone, since show_desktop_pictures passes this flag on.
    m_window_manager = running;
    if (changed)
        show_desktop_pictures();
}

void X11Backend::map_again_where_lost()
{
    Display* display = m_connection->display();
    for (auto& [window, top] : m_windows) {
        // A window the manager took in lies in its frame.
        if (!top.shown || unmanaged_kind(top.kind) || top.frame != window)
            continue;
        XWindowAttributes attributes {};
        // Asks the server about each candidate, and a window that is already mapped is left alone,
        // so repeating the round does no harm.
        if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsUnmapped)
            XMapWindow(display, window);
    }
}

// Called on the delivery thread after the last queued sink call and without the connection's lock.
void X11Backend::report_closed()
{
    std::fprintf(stderr, "quorvel: the X display closed\n");
    // Without its display the session is over: the windows hear of its end
    // and every thread with a window ends its message loop.
    display::end_session();
}

} // namespace display::x11
