/*
 * Runs a private X server for a test and keeps a connection of its own to it, m_probe, through
 * which windows, properties and pixels are read and input is faked. The constructor starts the
 * server, points DISPLAY at it, opens the probe and starts Openbox if asked; the destructor stops
 * what was started and restores DISPLAY. A step that fails leaves its reason in m_failure and m_ok
 * unset, and the methods that use the probe need a successful start. Child processes come from
 * spawn_quietly() and are ended and reaped by stop().
 */
#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

// Bounds each wait by itself, so a start with several waits can take a multiple of it.
constexpr int kStartBoundMs = 10000;

// Xlib's default handler ends the process when a connection breaks. Returning from this one lets
// the test go on after its server has died.
void ignore_io_exit(Display*, void*) {}

// Xlib's default handler exits on any error. Returning instead lets a query about a vanished
// window simply report failure to its caller. The handler is set for the whole process, not just
// for the probe.
int log_error(Display* display, XErrorEvent* error)
{
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "test probe: X error: %s (request %d)\n", text, int(error->request_code));
    return 0;
}

void stop(pid_t& pid, int signal)
{
    // kill() with 0 or -1 would signal a whole group of processes. The check also makes a second
    // call harmless, since pid is set to -1 below.
    if (pid <= 0)
        return;
    kill(pid, signal);
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again; otherwise the child would
    // stay behind as a zombie. There is no time limit, so the child has to end on the given
    // signal.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
}

// Descriptors without close-on-exec are inherited.
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extra_env)
{
    // Builds the child's environment from ours, leaving out each variable that extra_env sets
    // anew, so that no name appears twice.
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& extra : extra_env) {
            // Compares up to and including the '='. For "HOME=/tmp/x" that is five characters, so
            // "HOME=/root" is replaced and "HOMEPAGE=y" stays. Each extra entry must contain a
            // '=': without one the length becomes 0 and every inherited entry would match.
            if (entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0)
                replaced = true;
        }
        if (!replaced)
            env_text.push_back(entry);
    }
    for (const std::string& extra : extra_env)
        env_text.push_back(extra);
    return spawn_quietly(arguments, env_text);
}

bool our_class(Display* display, ::Window window)
{
    XClassHint hint {};
    // Fails for a window without the property, such as a manager's frame, and then there is
    // nothing to free.
    if (!XGetClassHint(display, window, &hint))
        return false;
    bool ours = hint.res_name && std::strcmp(hint.res_name, "quorvel") == 0;
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return ours;
}

::Window find_class(Display* display, ::Window window, const std::string& res_class, int depth)
{
    ::Window root = None, parent = None;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return None;
    ::Window found = None;
    // None is 0, so the loop ends at the first match, also when a deeper call found it.
    for (unsigned i = 0; i < count && !found; ++i) {
        XClassHint hint {};
        if (XGetClassHint(display, children[i], &hint)) {
            if (hint.res_class && res_class == hint.res_class)
                found = children[i];
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        // The root's children have depth 0, so the search reaches four levels below the root.
        if (!found && depth < 3)
            found = find_class(display, children[i], res_class, depth + 1);
    }
    if (children)
        XFree(children);
    return found;
}

// Lists the topmost windows of ours in each branch. It does not look below a match, so children of
// our windows are left out. The server lists siblings from bottom to top, and the result keeps
// that order.
void collect(Display* display, ::Window window, int depth, std::vector<::Window>& out)
{
    ::Window root = None, parent = None;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        if (our_class(display, children[i]))
            out.push_back(children[i]);
        else if (depth < 4)
            collect(display, children[i], depth + 1, out);
    }
    if (children)
        XFree(children);
}

} // namespace

pid_t spawn_quietly(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, which stay alive for the whole call. The list
    // must not be empty, since its first entry names the program.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and error go to /dev/null, which keeps the children's chatter out of the
    // test log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // The call returns an error number and may leave pid undefined when it fails, so pid is set
    // back to -1 for the callers that test for it.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds bound)
{
    auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        // The condition is tested before the clock, so it runs at least once even with a bound of
        // zero. A slow condition can overrun the bound, because it is not interrupted.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

XServer::XServer(WindowManager manager, Screen screen, bool shared_memory)
{
    // Has to come before any other Xlib call in the process.
    XInitThreads();
    // The value is copied because a later setenv() may invalidate the pointer. The flag tells an
    // unset variable from an empty one.
    if (const char* old = std::getenv("DISPLAY")) {
        m_had_display = true;
        m_old_display = old;
    }
    // Returning early still leaves a complete object, so the destructor runs and clears away
    // whatever was started.
    if (!start_server(screen, shared_memory))
        return;
    if (manager == WindowManager::Openbox && !start_openbox(true))
        return;
    m_ok = true;
}

XServer::~XServer()
{
    stop(m_manager, SIGTERM);
    // Closed even when the server is gone: Xlib then frees the connection
    // without asking the server, and the IO error it meets is ignored.
    if (m_probe)
        XCloseDisplay(m_probe);
    // The server goes before its host: Xephyr is a client of the Xvfb it is shown on.
    stop(m_server, SIGTERM);
    stop(m_host, SIGTERM);
    if (m_had_display)
        setenv("DISPLAY", m_old_display.c_str(), 1);
    else
        unsetenv("DISPLAY");
    if (!m_config_dir.empty()) {
        std::string command = "rm -rf '" + m_config_dir + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "test: could not remove %s\n", m_config_dir.c_str());
    }
}

pid_t XServer::start_display(std::vector<std::string> arguments, const std::vector<std::string>& env,
                             std::string& name)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    // Only the write end is meant for the child; the read end must not be inherited.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // Goes right behind the program's name, for example "Xvfb -displayfd 5 -screen 0 ...". The
    // server picks a free display number itself, so tests running side by side do not collide.
    arguments.insert(arguments.begin() + 1, { "-displayfd", std::to_string(fds[1]) });
    pid_t pid = spawn(arguments, env);
    // With our copy closed, the server holds the write end. If it dies early, read() returns 0 and
    // the loop ends at once instead of waiting for the deadline.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    // The server writes the display's number once it listens.
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartBoundMs);
    // The number may arrive in pieces; only the newline says that it is complete.
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd fd { fds[0], POLLIN, 0 };
        if (poll(&fd, 1, 200) <= 0)
            continue;
        char buffer[32];
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, size_t(n));
    }
    close(fds[0]);
    // Reached after a timeout, an early end or a read error alike. The server may be hanging, so
    // it is killed outright.
    if (number.find('\n') == std::string::npos) {
        stop(pid, SIGKILL);
        return -1;
    }
    // "99\n" becomes ":99".
    name = ":" + number.substr(0, number.find('\n'));
    return pid;
}

bool XServer::start_server(Screen screen, bool shared_memory)
{
    // Xephyr shows its screen as a window on another X server, so an Xvfb has to run first. Its
    // 1280x1024 screen leaves the 1024x768 one room to grow.
    if (screen == Screen::Resizable) {
        std::string host;
        m_host = start_display({ "Xvfb", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset" },
                               {}, host);
        if (m_host < 0) {
            m_failure = "Xvfb did not start";
            return false;
        }
        m_server = start_display({ "Xephyr", "-screen", "1024x768", "-resizeable", "-nolisten", "tcp",
                                   "-noreset" },
                                 { "DISPLAY=" + host }, m_display_name);
    } else {
        // -noreset keeps the server from resetting itself when its last client leaves, which would
        // drop its windows and properties between two clients.
        std::vector<std::string> arguments { "Xvfb", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                                             "-noreset" };
        // Only this branch looks at shared_memory.
        if (!shared_memory)
            arguments.insert(arguments.end(), { "-extension", "MIT-SHM" });
        m_server = start_display(arguments, {}, m_display_name);
    }
    if (m_server < 0) {
        m_failure = "the X server did not start";
        return false;
    }
    // Set before anything connects by default, so that the code under test and the programs it
    // starts find this server.
    setenv("DISPLAY", m_display_name.c_str(), 1);
    m_probe = XOpenDisplay(m_display_name.c_str());
    if (!m_probe) {
        m_failure = "cannot connect to " + m_display_name;
        return false;
    }
    XSetErrorHandler(log_error);
    XSetIOErrorExitHandler(m_probe, ignore_io_exit, nullptr);
    return true;
}

bool XServer::start_openbox(bool ready)
{
    // An array and not a pointer to a literal, because mkdtemp() writes the final name into it.
    char config[] = "/tmp/quorvel-openbox-XXXXXX";
    if (!mkdtemp(config)) {
        m_failure = "no directory for Openbox";
        return false;
    }
    m_config_dir = config;
    // Both directories point at the new empty one, so no user's Openbox configuration can change
    // the results.
    m_manager = spawn({ "openbox", "--sm-disable" },
                      { "DISPLAY=" + m_display_name, "XDG_CONFIG_HOME=" + m_config_dir,
                        "HOME=" + m_config_dir });
    if (m_manager < 0) {
        m_failure = "Openbox did not start";
        return false;
    }
    Atom selection = XInternAtom(m_probe, "WM_S0", False);
    Atom check = XInternAtom(m_probe, "_NET_SUPPORTING_WM_CHECK", False);
    bool running = wait_for(
        [&] {
            // Owning the selection comes first and the property on the root later; only both
            // together count as running.
            if (XGetSelectionOwner(m_probe, selection) == None)
                return false;
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            // Asks for one item, the id of the manager's check window; the type must be WINDOW for
            // count to be 1.
            bool set = XGetWindowProperty(m_probe, root(), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data)
                    == Success
                && count == 1;
            if (data)
                XFree(data);
            return set;
        },
        std::chrono::milliseconds(kStartBoundMs));
    if (!running) {
        m_failure = "Openbox did not take the screen";
        return false;
    }
    if (!ready)
        return true;
    // It owns the screen before it handles requests, and what was asked
    // while it started may be lost: a window that it takes in shows that
    // it is ready.
    ::Window trial = XCreateSimpleWindow(m_probe, root(), 0, 0, 10, 10, 0, 0, 0);
    Atom state = XInternAtom(m_probe, "WM_STATE", False);
    int tries = 0;
    bool managing = wait_for(
        [&] {
            // wait_for() polls about every 5 ms, so the window is mapped at tries 0, 20, 40 and so
            // on, roughly every 100 ms. Repeating it matters because an early request may get
            // lost.
            if (tries++ % 20 == 0) {
                XMapWindow(m_probe, trial);
                XSync(m_probe, False);
            }
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            // A manager sets WM_STATE on a window it has taken in; the trial window never sets it
            // itself.
            bool set = XGetWindowProperty(m_probe, trial, state, 0, 2, False, AnyPropertyType, &type,
                                          &format, &count, &after, &data)
                    == Success
                && count > 0;
            if (data)
                XFree(data);
            return set;
        },
        std::chrono::milliseconds(kStartBoundMs));
    // Removed whether it was managed or not, so that the tests start with an empty screen.
    XDestroyWindow(m_probe, trial);
    XSync(m_probe, False);
    if (!managing)
        m_failure = "Openbox did not manage a window";
    return managing;
}

void XServer::sync() const
{
    // Returns once the server has handled all requests of the probe; it says nothing about other
    // clients. False keeps the events that are waiting in the queue.
    XSync(m_probe, False);
}

void XServer::kill_server()
{
    // stop() sets m_server to -1, so the destructor does not signal it a second time.
    stop(m_server, SIGKILL);
}

void XServer::move_pointer(int x, int y) const
{
    // XTest events pass through the server like those of a real device, grabs and focus included,
    // unlike events sent with XSendEvent.
    XTestFakeMotionEvent(m_probe, DefaultScreen(m_probe), x, y, CurrentTime);
    XSync(m_probe, False);
}

void XServer::button(unsigned button, bool down) const
{
    XTestFakeButtonEvent(m_probe, button, down ? True : False, CurrentTime);
    XSync(m_probe, False);
}

bool XServer::key(KeySym symbol, bool down) const
{
    // Gives the key, not the modifiers: a and A have the same code, so the caller has to press
    // Shift itself. No code means that the layout lacks the symbol, and nothing is sent.
    KeyCode code = XKeysymToKeycode(m_probe, symbol);
    if (!code)
        return false;
    key_code(code, down);
    return true;
}

void XServer::key_code(unsigned keycode, bool down) const
{
    XTestFakeKeyEvent(m_probe, keycode, down ? True : False, CurrentTime);
    XSync(m_probe, False);
}

unsigned long XServer::pixel(int x, int y) const
{
    std::vector<unsigned long> one = pixels(x, y, 1, 1);
    // pixels() keeps 24 bits, so ~0UL cannot be mistaken for a colour.
    return one.empty() ? ~0UL : one[0];
}

std::vector<unsigned long> XServer::pixels(int x, int y, int width, int height) const
{
    std::vector<unsigned long> out;
    // Reads the root with the windows on it, that is, what the screen shows. A rectangle that
    // reaches beyond the screen is an X error and gives an empty result.
    XImage* image = XGetImage(m_probe, root(), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return out;
    out.reserve(size_t(width) * size_t(height));
    for (int row = 0; row < height; ++row) {
        // The mask drops the unused top byte, so values compare as 0xRRGGBB. The point (column,
        // row) lands at index row * width + column.
        for (int column = 0; column < width; ++column)
            out.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return out;
}

std::vector<::Window> XServer::our_windows() const
{
    std::vector<::Window> out;
    collect(m_probe, root(), 0, out);
    return out;
}

::Window XServer::window_of_class(const std::string& res_class) const
{
    return find_class(m_probe, root(), res_class, 0);
}

bool XServer::viewable(::Window window) const
{
    XWindowAttributes attributes {};
    // IsViewable means that the window and all its ancestors are mapped. A window that is gone
    // counts as not viewable.
    return XGetWindowAttributes(m_probe, window, &attributes) && attributes.map_state == IsViewable;
}

bool XServer::geometry(::Window window, int& x, int& y, int& width, int& height) const
{
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(m_probe, window, &attributes))
        return false;
    ::Window child = None;
    // The attributes give a position relative to the parent, which may be a manager's frame;
    // translating the window's own origin gives its place on the screen.
    if (!XTranslateCoordinates(m_probe, window, root(), 0, 0, &x, &y, &child))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

namespace {

// Owns the buffer that Xlib allocates, so each return path of the readers frees it. It is passed
// by reference, because a copy would free the same buffer twice.
struct RawProperty {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    ~RawProperty()
    {
        if (data)
            XFree(data);
    }
};

void read_raw(Display* display, ::Window window, Atom property, RawProperty& out)
{
    unsigned long after = 0;
    // The length counts units of four bytes, so up to 4 MiB are read. A missing property is a
    // success too, with type None and no data.
    if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, AnyPropertyType, &out.type,
                           &out.format, &out.count, &after, &out.data)
        != Success) {
        out.type = None;
        out.data = nullptr;
    }
}

} // namespace

std::string XServer::property_text(::Window window, const char* name, Atom* type) const
{
    RawProperty raw;
    read_raw(m_probe, window, atom(name), raw);
    // Set before the format is checked, so the caller learns the type even when the text comes
    // back empty.
    if (type)
        *type = raw.type;
    if (!raw.data || raw.format != 8)
        return {};
    return std::string(reinterpret_cast<const char*>(raw.data), raw.count);
}

std::vector<long> XServer::property_values(::Window window, const char* name, Atom* type) const
{
    RawProperty raw;
    read_raw(m_probe, window, atom(name), raw);
    if (type)
        *type = raw.type;
    if (!raw.data || raw.format != 32)
        return {};
    // Xlib hands out 32-bit items as an array of long, eight bytes each on common 64-bit systems;
    // reading them as 32-bit integers would give wrong values.
    const long* values = reinterpret_cast<const long*>(raw.data);
    return std::vector<long>(values, values + raw.count);
}
