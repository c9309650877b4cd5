/*
 * Creates top-level X windows and writes the properties by which a window manager judges them.
 * create_top_level() makes the window unmapped and fills in class, title, process, protocols,
 * place and type; the setters it uses for title, type and place are also called later, when one of
 * these changes. Whether a window is override-redirect follows from its kind through
 * unmanaged_kind() alone, both at creation and in set_type(), so the two cannot disagree.
 */
#include "display/x11/window_setup.h"
#include "display/x11/properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>

namespace display::x11 {

namespace {

// The bit in the first field of the Motif hints that says the decorations field counts.
constexpr long kMotifDecorationsFlag = 1L << 1;

// X refuses a window of zero width or height with a BadValue error, so an empty or reversed
// rectangle gets 1: left 10 and right 10 give 1, not 0.
unsigned width_of(const RECT& rect)
{
    return unsigned(std::max<LONG>(rect.right - rect.left, 1));
}

unsigned height_of(const RECT& rect)
{
    return unsigned(std::max<LONG>(rect.bottom - rect.top, 1));
}

// XClassHint wants writable strings, hence the two local copies, which must live until
// XSetClassHint() returns.
void set_class(Display* display, ::Window window, const std::string& class_name)
{
    XClassHint hint {};
    std::string name = "quorvel";
    std::string klass = class_name.empty() ? std::string("Quorvel") : class_name;
    hint.res_name = name.data();
    hint.res_class = klass.data();
    XSetClassHint(display, window, &hint);
}

void set_process(Display* display, ::Window window, const Atoms& atoms)
{
    set_cardinals(display, window, atoms.net_wm_pid, XA_CARDINAL, { long(getpid()) });
    // A process id means something only together with the machine.
    char host[256] {};
    // gethostname() need not end a name it cuts short; leaving out the last byte of the zeroed
    // buffer keeps the text terminated.
    if (gethostname(host, sizeof host - 1) == 0) {
        XTextProperty text {};
        char* list[] = { host };
        if (XStringListToTextProperty(list, 1, &text)) {
            XSetWMClientMachine(display, window, &text);
            XFree(text.value);
        }
    }
}

void set_window_manager_hints(Display* display, ::Window window)
{
    XWMHints hints {};
    hints.flags = InputHint | StateHint;
    // Tells the window manager that it may give this window the keyboard focus itself.
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display, window, &hints);
}

} // namespace

// StructureNotifyMask brings the map, unmap, move and reparent events of the window itself; a mask
// without it would leave the backend without news of these from the window.
long top_level_event_mask()
{
    return ExposureMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask | ButtonPressMask
        | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask | KeyPressMask
        | KeyReleaseMask;
}

::Window create_top_level(Connection& connection, const TopLevelInfo& info)
{
    Display* display = connection.display();
    const Atoms& atoms = connection.atoms();
    XSetWindowAttributes attributes {};
    attributes.background_pixmap = None;
    // The border pixel and the colormap must both be given: when the visual or depth differs from
    // the root's, X answers the inherited defaults with a BadMatch error.
    attributes.border_pixel = 0;
    attributes.colormap = connection.colormap();
    attributes.event_mask = top_level_event_mask();
    // On a resize the server keeps the old pixels at the top left corner instead of discarding
    // them.
    attributes.bit_gravity = NorthWestGravity;
    attributes.override_redirect = unmanaged_kind(info.kind) ? True : False;
    unsigned long mask = CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity
        | CWOverrideRedirect;
    ::Window window = XCreateWindow(display, connection.root(), info.rect.left, info.rect.top,
                                    width_of(info.rect), height_of(info.rect), 0, connection.depth(),
                                    InputOutput, connection.visual(), mask, &attributes);
    if (!window)
        return 0;

    set_class(display, window, info.class_name);
    set_title(connection, window, info.title);
    set_process(display, window, atoms);
    set_window_manager_hints(display, window);
    // With the first the close button sends a message instead of cutting the connection; with the
    // second the window manager can ask whether the program still answers.
    Atom protocols[] = { atoms.wm_delete_window, atoms.net_wm_ping };
    XSetWMProtocols(display, window, protocols, 2);
    set_placement_hints(connection, window, info.rect);

    set_type(connection, window, info.kind);
    if (!unmanaged_kind(info.kind) && info.transient_for)
        XSetTransientForHint(display, window, ::Window(info.transient_for));
    return window;
}

bool unmanaged_kind(WindowKind kind)
{
    return kind == WindowKind::Popup || kind == WindowKind::Floater;
}

void set_type(Connection& connection, ::Window window, WindowKind kind)
{
    Display* display = connection.display();
    const Atoms& atoms = connection.atoms();
    XSetWindowAttributes attributes {};
    attributes.override_redirect = unmanaged_kind(kind) ? True : False;
    XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
    // An override-redirect window is left without a type, so one that was managed before must lose
    // its old one.
    if (unmanaged_kind(kind)) {
        XDeleteProperty(display, window, atoms.net_wm_window_type);
        return;
    }
    // The flags field is 2, so the third field, decorations, counts, and its 0 asks for none; the
    // other fields are not flagged as valid.
    set_cardinals(display, window, atoms.motif_wm_hints, atoms.motif_wm_hints,
                  { kMotifDecorationsFlag, 0, 0, 0, 0 });
    Atom type = kind == WindowKind::Dialog   ? atoms.net_wm_window_type_dialog
              : kind == WindowKind::Bottom ? atoms.net_wm_window_type_desktop
                                           : atoms.net_wm_window_type_normal;
    set_atoms(display, window, atoms.net_wm_window_type, { type });
}

// Writes the title twice, as _NET_WM_NAME and as WM_NAME. One byte with its top bit set, as in the
// UTF-8 form of "é", is enough to give the second the UTF-8 type.
void set_title(Connection& connection, ::Window window, const std::string& title)
{
    Display* display = connection.display();
    set_utf8(display, window, connection.atoms().net_wm_name, connection.atoms().utf8_string, title);
    // WM_NAME for older window managers: plain ASCII is a STRING; other
    // text keeps its UTF-8 type, which they read better than a wrong one.
    bool ascii = std::all_of(title.begin(), title.end(), [](char c) { return (c & 0x80) == 0; });
    XChangeProperty(display, window, XA_WM_NAME, ascii ? XA_STRING : connection.atoms().utf8_string, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    int(title.size()));
}

void set_placement_hints(Connection& connection, ::Window window, const RECT& rect)
{
    XSizeHints hints {};
    // The user flags are set beside the program's because window managers commonly place a window
    // themselves when only the program asks for a position.
    hints.flags = USPosition | USSize | PPosition | PSize | PWinGravity;
    hints.x = rect.left;
    hints.y = rect.top;
    hints.width = int(width_of(rect));
    hints.height = int(height_of(rect));
    // The window's own corner stays where it is asked to be, whatever
    // frame a window manager puts around it.
    hints.win_gravity = StaticGravity;
    XSetWMNormalHints(connection.display(), window, &hints);
}

} // namespace display::x11
