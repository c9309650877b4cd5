/*
 * Finds, measures and moves other clients' windows by the outer rectangle of their frames. The
 * measuring is shared: describe reports the frame, while move uses the same extents to turn a
 * wanted frame into the client geometry to request. Windows that describe could measure are
 * remembered under both client and frame, so that the end of either can be traced back to the
 * client. As these windows can vanish between two requests, the work on them runs inside error
 * traps.
 */
#include "display/x11/foreign_windows.h"
#include "display/x11/client_window.h"
#include "display/x11/properties.h"
#include "display/x11/stacking.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace display::x11 {

namespace {

// How far along the frame's width (or height) the window's reference point
// lies for its gravity, in halves: the window manager keeps that point of
// the frame where the client asks for the same point of itself.
int reference_halves(int gravity, bool horizontal)
{
    // NorthEastGravity gives 2 across and 0 down, the top right corner. StaticGravity doesn't fit
    // this scheme, and move handles it before calling here.
    switch (gravity) {
    case NorthGravity:
        return horizontal ? 1 : 0;
    case NorthEastGravity:
        return horizontal ? 2 : 0;
    case WestGravity:
        return horizontal ? 0 : 1;
    case CenterGravity:
        return 1;
    case EastGravity:
        return horizontal ? 2 : 1;
    case SouthWestGravity:
        return horizontal ? 0 : 2;
    case SouthGravity:
        return horizontal ? 1 : 2;
    case SouthEastGravity:
        return 2;
    default:
        return 0;
    }
}

} // namespace

::Window ForeignWindows::client_in(::Window child)
{
    return client_window_in(m_connection.display(), m_connection.atoms().wm_state, child);
}

bool ForeignWindows::at(POINT screen, const std::function<bool(::Window)>& ours, ForeignWindow* found)
{
    Display* display = m_connection.display();
    ::Window root = None, parent = None;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, m_connection.root(), &root, &parent, &children, &count))
        return false;
    std::vector<::Window> bottom_to_top(children, children + count);
    if (children)
        XFree(children);
    m_connection.begin_trap();
    ::Window client = None;
    // The server lists children from bottom to top, so walking backwards meets the topmost first.
    // A child in which no client is found doesn't end the search.
    for (size_t i = bottom_to_top.size(); i-- > 0 && !client;) {
        ::Window child = bottom_to_top[i];
        XWindowAttributes attributes {};
        if (!XGetWindowAttributes(display, child, &attributes) || attributes.map_state != IsViewable)
            continue;
        // The position is the border's outer corner but the size leaves the border out: x 100,
        // width 200 and border 2 cover 100 to 303.
        int border = attributes.border_width;
        if (screen.x < attributes.x || screen.y < attributes.y
            || screen.x >= attributes.x + attributes.width + 2 * border
            || screen.y >= attributes.y + attributes.height + 2 * border)
            continue;
        // One of our windows covers whatever lies below it, so the answer is that no foreign
        // window is there.
        if (ours(child))
            break;
        client = client_in(child);
    }
    m_connection.end_trap();
    return client && describe(client, found);
}

// Callers hold an error trap around this. On false, neither result has been written.
bool ForeignWindows::frame_and_extents(::Window client, RECT* frame, Extents* extents)
{
    Display* display = m_connection.display();
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(display, client, &attributes))
        return false;
    int x = 0, y = 0;
    ::Window child = None;
    if (!XTranslateCoordinates(display, client, m_connection.root(), 0, 0, &x, &y, &child))
        return false;
    int border = attributes.border_width;
    // The translated point lies inside the client's border. An origin of 110, 130 with border 1
    // and size 400 by 300 gives 109, 129, 511, 431.
    RECT outer { x - border, y - border, x + attributes.width + border, y + attributes.height + border };
    ::Window holder = frame_of(display, m_connection.root(), client);
    XWindowAttributes held {};
    if (holder != client && XGetWindowAttributes(display, holder, &held)) {
        int frame_border = held.border_width;
        *frame = { held.x, held.y, held.x + held.width + 2 * frame_border,
                   held.y + held.height + 2 * frame_border };
    } else {
        // A window manager that draws no frame window of its own may still
        // say how much it adds around the client.
        Property sizes = read_property(display, client, XInternAtom(display, "_NET_FRAME_EXTENTS", False), false);
        *frame = outer;
        // The property's order is left, right, top, bottom, unlike that of a RECT.
        if (sizes.type == XA_CARDINAL && sizes.items.size() >= 4) {
            frame->left -= sizes.items[0];
            frame->right += sizes.items[1];
            frame->top -= sizes.items[2];
            frame->bottom += sizes.items[3];
        }
    }
    // What the frame adds beyond the client's own border on each side: an outer left of 109 and a
    // frame left of 105 make 4. All four are zero when neither a frame window nor the property was
    // found.
    extents->left = outer.left - frame->left;
    extents->right = frame->right - outer.right;
    extents->top = outer.top - frame->top;
    extents->bottom = frame->bottom - outer.bottom;
    return true;
}

bool ForeignWindows::describe(::Window client, ForeignWindow* info)
{
    Display* display = m_connection.display();
    m_connection.begin_trap();
    XClassHint hint {};
    bool named = XGetClassHint(display, client, &hint);
    RECT frame {};
    Extents extents;
    bool placed = frame_and_extents(client, &frame, &extents);
    if (named) {
        info->class_name = hint.res_class ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    } else {
        info->class_name.clear();
    }
    if (placed)
        remember(client);
    // The trap must be closed even when measuring failed, so end_trap comes first in the test. The
    // info is filled in either way and counts only when the result is true.
    bool alive = m_connection.end_trap() && placed;
    info->native = client;
    info->rect = frame;
    return alive;
}

void ForeignWindows::remember(::Window client)
{
    ::Window frame = frame_of(m_connection.display(), m_connection.root(), client);
    // The insertion succeeds only for a client not yet known, so the event mask is set once.
    if (m_client_by_frame.emplace(client, client).second) {
        // Its own events stay its own: we only hear of its end.
        XWindowAttributes attributes {};
        // XSelectInput replaces this connection's whole mask for the window, so what it had
        // already selected is added back.
        long mask = XGetWindowAttributes(m_connection.display(), client, &attributes) ? attributes.your_event_mask : 0;
        XSelectInput(m_connection.display(), client, mask | StructureNotifyMask);
    }
    // Set on each call, since a window manager may have put the client into another frame since.
    // Without a frame, both keys are the same window.
    m_client_by_frame[frame] = client;
}

bool ForeignWindows::move(::Window client, const RECT& rect)
{
    Display* display = m_connection.display();
    m_connection.begin_trap();
    RECT frame {};
    Extents extents;
    XWindowAttributes attributes {};
    bool known = frame_and_extents(client, &frame, &extents) && XGetWindowAttributes(display, client, &attributes);
    if (known) {
        XSizeHints hints {};
        long supplied = 0;
        int gravity = NorthWestGravity;
        if (XGetWMNormalHints(display, client, &hints, &supplied) && (hints.flags & PWinGravity))
            gravity = hints.win_gravity;
        int border = attributes.border_width;
        // From frame width to client width: 500 less extents of 4 and 4 and a border of 1 on both
        // sides is 490. X refuses a size of zero, hence the minimum of 1.
        long width = std::max<long>(rect.right - rect.left - extents.left - extents.right - 2 * border, 1);
        long height = std::max<long>(rect.bottom - rect.top - extents.top - extents.bottom - 2 * border, 1);
        long x = rect.left, y = rect.top;
        // Static gravity places the client itself, so the request names its own corner within the
        // frame.
        if (gravity == StaticGravity) {
            x += extents.left;
            y += extents.top;
        } else {
            // For a frame left of 100 and extents of 4 and 4, NorthEastGravity asks for 108 and
            // CenterGravity for 104. In the first case a client 492 wide with its border ends at
            // 600, just where a 500 wide frame does.
            x += reference_halves(gravity, true) * (extents.left + extents.right) / 2;
            y += reference_halves(gravity, false) * (extents.top + extents.bottom) / 2;
        }
        XMoveResizeWindow(display, client, int(x), int(y), unsigned(width), unsigned(height));
    }
    return m_connection.end_trap() && known;
}

::Window ForeignWindows::destroyed(::Window window)
{
    auto it = m_client_by_frame.find(window);
    if (it == m_client_by_frame.end())
        return None;
    ::Window client = it->second;
    // Either key leads here, and every entry of the client goes, older frames included. The client
    // was copied out first because its entry is erased too.
    std::erase_if(m_client_by_frame, [client](const auto& entry) { return entry.second == client; });
    return client;
}

} // namespace display::x11
