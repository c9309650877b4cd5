// A private X server for one test: Xvfb on a display it picks itself
// (-displayfd), optionally with Openbox managing it, and DISPLAY pointing
// at it for as long as the object lives. The test's own client connection
// ("the probe") reads the screen, plays the user through XTest and plays
// other clients.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class XServer {
public:
    enum class WindowManager { Without, Openbox };
    // A resizable screen is Xephyr's, shown on an Xvfb of its own: Xvfb
    // cannot change its size.
    enum class Screen { Fixed, Resizable };

    // Without `shared_memory` the server offers no MIT-SHM, as a remote
    // one cannot.
    explicit XServer(WindowManager manager = WindowManager::Without, Screen screen = Screen::Fixed,
                     bool shared_memory = true);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Whether the server (and the window manager asked for) came up; the
    // reason when not.
    bool ok() const { return m_ok; }
    const std::string& failure() const { return m_failure; }
    const std::string& display_name() const { return m_display_name; }

    Display* probe() const { return m_probe; }
    ::Window root() const { return DefaultRootWindow(m_probe); }
    // A round trip: the server has handled everything the probe sent.
    void sync() const;

    // Starts Openbox on a server that has none; with `ready`, returns once
    // it manages windows, else as soon as it owns the screen.
    bool start_openbox(bool ready);

    // Ends the server at once, as a crash would.
    void kill_server();

    // XTest input, sent at once.
    void move_pointer(int x, int y) const;
    void button(unsigned button, bool down) const;
    // The key that types the keysym on the server's layout.
    bool key(KeySym symbol, bool down) const;
    void key_code(unsigned keycode, bool down) const;

    // The screen's pixel as 0xRRGGBB.
    unsigned long pixel(int x, int y) const;
    // The screen's pixels of a rectangle, rows top to bottom, 0xRRGGBB.
    std::vector<unsigned long> pixels(int x, int y, int width, int height) const;

    // The top-level windows (children of the root, or of a frame) whose
    // WM_CLASS is ours, as the server has them.
    std::vector<::Window> our_windows() const;
    Atom atom(const char* name) const { return XInternAtom(m_probe, name, False); }
    // A property of format 8 as bytes, or of format 32 as values; `type`
    // receives its type (None when the window has no such property).
    std::string property_text(::Window window, const char* name, Atom* type = nullptr) const;
    std::vector<long> property_values(::Window window, const char* name, Atom* type = nullptr) const;

    // Another client's window whose WM_CLASS class is `res_class`, a child of
    // the root or a few levels down a window manager's frame; None when
    // there is none.
    ::Window window_of_class(const std::string& res_class) const;
    bool viewable(::Window window) const;

    // The window's place on the screen: its root coordinates and size.
    bool geometry(::Window window, int& x, int& y, int& width, int& height) const;

private:
    bool start_server(Screen screen, bool shared_memory);
    // Starts an X server that tells its display number on -displayfd.
    pid_t start_display(std::vector<std::string> arguments, const std::vector<std::string>& env,
                        std::string& name);

    bool m_ok = false;
    std::string m_failure;
    std::string m_display_name;
    std::string m_old_display;
    bool m_had_display = false;
    std::string m_config_dir;
    pid_t m_server = -1;
    pid_t m_host = -1;  // the Xvfb under a nested server
    pid_t m_manager = -1;
    Display* m_probe = nullptr;
};

// Starts a program found on PATH with exactly this environment, its output
// and errors going nowhere; -1 when it cannot be started. Descriptors
// without close-on-exec are inherited.
pid_t spawn_quietly(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);

// Polls `done` until it holds or `bound` passes; true when it held.
bool wait_for(const std::function<bool()>& done,
              std::chrono::milliseconds bound = std::chrono::milliseconds(5000));
