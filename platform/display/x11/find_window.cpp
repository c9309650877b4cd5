// FindWindowA beyond our own windows: another client's top-level window by
// its WM_CLASS class and its title, so that a second program can see that
// a first one already runs on the display.
#include "display/x11/foreign_windows.h"
#include "display/x11/properties.h"
#include "display/x11/x11_backend.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <strings.h>

namespace display::x11 {

namespace {

std::string class_of(Display* display, ::Window client)
{
    XClassHint hint {};
    if (!XGetClassHint(display, client, &hint))
        return {};
    std::string name = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

std::string title_of(Display* display, const Atoms& atoms, ::Window client)
{
    Property name = read_property(display, client, atoms.net_wm_name, false);
    if (name.type == None)
        name = read_property(display, client, XA_WM_NAME, false);
    return name.bytes;
}

} // namespace

bool X11Backend::find_foreign_window(const char* class_name, const char* title, ForeignWindow* found)
{
    Connection& c = *m_connection;
    Connection::Lock lock(c);
    if (c.closed())
        return false;
    Display* display = c.display();
    ::Window match = None;
    c.begin_trap();
    ::Window root = None, parent = None;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, c.root(), &root, &parent, &children, &count)) {
        // Topmost first, as the platform searches its own windows.
        for (unsigned i = count; i-- > 0 && !match;) {
            ::Window child = children[i];
            if (m_by_frame.count(child) || child == m_utility)
                continue;
            ::Window client = m_foreign->client_in(child);
            if (!client || find(client))
                continue;
            if (class_name && strcasecmp(class_of(display, client).c_str(), class_name) != 0)
                continue;
            if (title && strcasecmp(title_of(display, c.atoms(), client).c_str(), title) != 0)
                continue;
            match = client;
        }
        if (children)
            XFree(children);
    }
    c.end_trap();
    // A window that went away meanwhile is no answer.
    return match && m_foreign->describe(match, found);
}

} // namespace display::x11
