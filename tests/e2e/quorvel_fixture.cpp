/*
 * Runs the built program as a child process on a private X server and drives it from outside.
 * SetUp brings up the server; a test then writes the floater file and starts the program, which
 * must come in that order if the program is to find the floaters at startup. Input goes in through
 * the server, and results come back two ways: window queries over the probe connection and text
 * answers from the test socket. Both the file and the socket path hang on m_dir.
 */
#include "quorvel_fixture.h"

#include "x11_fixture.h"

#include <X11/Xutil.h>
#include <cairo.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// Cuts two path components off the helper's path: build/tests/echo_state becomes build/tests, then
// build, and /quorvel is appended.
std::string quorvel_program()
{
    // The helpers lie in build/tests/, the program in build/.
    std::string helpers = helper_program("echo_state");
    helpers = helpers.substr(0, helpers.rfind('/'));
    return helpers.substr(0, helpers.rfind('/')) + "/quorvel";
}

std::string class_of(Display* display, ::Window window)
{
    XClassHint hint {};
    if (!XGetClassHint(display, window, &hint))
        return {};
    // The hint's strings belong to the caller once XGetClassHint succeeds, so the name is copied
    // before both are freed.
    std::string name = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

} // namespace

void QuorvelTest::SetUp()
{
    m_server = std::make_unique<XServer>(GetParam());
    ASSERT_TRUE(m_server->ok()) << m_server->failure();
}

void QuorvelTest::TearDown()
{
    // The check matters: kill with -1, the value m_pid starts with, would signal every process the
    // user may signal. Only m_pid is ended here; a test that calls start_quorvel itself keeps that
    // process id and has to end it.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

void QuorvelTest::write_floaters(const std::vector<FloaterLine>& floaters)
{
    // A count line, then ten lines per floater, each ended by CR LF; the second is left empty. The
    // show code is written as its character number, so '0' becomes 48 and '-' becomes 45.
    std::string text = std::to_string(floaters.size()) + "\r\n";
    for (const FloaterLine& f : floaters) {
        text += f.title + "\r\n\r\n" + f.program + "\r\n" + f.arguments + "\r\n" + f.directory + "\r\n0\r\n"
            + std::to_string(int(f.show)) + "\r\n" + std::to_string(f.x) + "\r\n" + std::to_string(f.y)
            + "\r\n0\r\n";
    }
    m_dir.write("quorflt.ini", text);
}

FloaterLine QuorvelTest::echo_floater(int x, int y, const std::string& output) const
{
    return { "Echo", helper_program("echo_state"), output, m_dir.path(), x, y, '0' };
}

pid_t QuorvelTest::start_quorvel(bool channel)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        // An inherited socket variable is dropped, so that a start without channel really has none
        // and a start with it has just one. 20 is the length of the name with its equals sign.
        if (std::strncmp(*entry, "QUORVEL_TEST_SOCKET=", 20) != 0)
            variables.push_back(*entry);
    }
    if (channel)
        variables.push_back("QUORVEL_TEST_SOCKET=" + socket_path());
    // These pointers lead into the strings of variables, so they are taken only after the last
    // push_back, which could move the strings.
    std::vector<char*> env;
    for (std::string& variable : variables)
        env.push_back(variable.data());
    env.push_back(nullptr);

    std::string program = quorvel_program();
    char* argv[] = { program.data(), nullptr };
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()), 0);
    if (channel && pid > 0) {
        EXPECT_TRUE(wait_for([&] { return ask("sync") == "ok\n"; }));
    }
    return pid;
}

void QuorvelTest::start_with_floaters(const std::vector<std::pair<int, int>>& places)
{
    m_pid = start_quorvel();
    ASSERT_GT(m_pid, 0);
    for (auto [x, y] : places)
        ASSERT_TRUE(wait_for([&] { return floater_at(x, y); })) << x << "," << y;
    sync();
}

int QuorvelTest::wait_exit(pid_t pid, int bound_ms)
{
    int status = 0;
    for (int waited = 0; waited < bound_ms; waited += 10) {
        // WNOHANG makes this a poll every 10 ms, 500 times with the default bound. A process ended
        // by a signal gives 128 plus its number, so SIGKILL gives 137.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(10000);
    }
    return -1;
}

std::vector<Shown> QuorvelTest::shown(const std::string& klass)
{
    std::vector<Shown> out;
    for (::Window window : m_server->our_windows()) {
        XWindowAttributes attributes {};
        if (class_of(m_server->probe(), window) != klass
            || !XGetWindowAttributes(m_server->probe(), window, &attributes)
            || attributes.map_state != IsViewable)
            continue;
        Shown s { window, 0, 0, 0, 0 };
        if (m_server->geometry(window, s.x, s.y, s.width, s.height))
            out.push_back(s);
    }
    return out;
}

::Window QuorvelTest::floater_window(int x, int y)
{
    for (const Shown& s : shown("FloaterWClass")) {
        // Position and size must match exactly, so a floater still on its way to x, y does not
        // count.
        if (s.x == x && s.y == y && s.width == 36 && s.height == 36)
            return s.window;
    }
    return 0;
}

std::string QuorvelTest::focused_class()
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_server->probe(), &focus, &revert);
    // None (0) and PointerRoot (1) are special focus values, not windows, and have no class to ask
    // for.
    return focus > PointerRoot ? class_of(m_server->probe(), focus) : std::string();
}

bool QuorvelTest::floater_at(int x, int y)
{
    return floater_window(x, y) != 0;
}

std::string QuorvelTest::ask(const std::string& request)
{
    return ask_test_socket(socket_path(), request);
}

void QuorvelTest::sync()
{
    m_server->sync();
    ASSERT_EQ(ask("sync"), "ok\n");
}

std::string QuorvelTest::dump()
{
    std::string answer = ask("dump");
    size_t line = answer.find('\n');
    // The first line of the answer is cut off; an answer without a newline gives an empty string.
    return line == std::string::npos ? std::string() : answer.substr(line + 1);
}

void QuorvelTest::click(int x, int y, unsigned button)
{
    // The button events carry no position, so the pointer has to be at the point first.
    m_server->move_pointer(x, y);
    m_server->button(button, true);
    m_server->button(button, false);
}

void QuorvelTest::press_key(KeySym key)
{
    ASSERT_TRUE(m_server->key(key, true));
    ASSERT_TRUE(m_server->key(key, false));
}

void QuorvelTest::type(const std::string& text)
{
    for (char c : text) {
        // A keysym lookup goes by name. Letters and digits are named by themselves, but the space
        // is called "space" and is set by hand below. Other punctuation has longer names and is
        // not handled.
        KeySym key = XStringToKeysym(std::string(1, c).c_str());
        bool upper = c >= 'A' && c <= 'Z';
        if (c == ' ')
            key = XK_space;
        if (upper) {
            // Shift is held around a capital, since the key alone would give the small letter.
            ASSERT_TRUE(m_server->key(XK_Shift_L, true));
        }
        press_key(key);
        if (upper) {
            ASSERT_TRUE(m_server->key(XK_Shift_L, false));
        }
    }
}

void QuorvelTest::save_screenshot(const char* name)
{
    const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR");
    if (!dir)
        return;
    Display* probe = m_server->probe();
    int width = DisplayWidth(probe, 0), height = DisplayHeight(probe, 0);
    std::vector<unsigned long> pixels = m_server->pixels(0, 0, width, height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows in the image start a stride apart, counted in bytes, while pixels is packed by
        // width. Each RGB24 pixel fills 32 bits.
        for (int x = 0; x < width; ++x)
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = uint32_t(pixels[size_t(y * width + x)]);
    }
    // Cairo has to be told that the pixels were changed without its drawing calls.
    cairo_surface_mark_dirty(surface);
    EXPECT_EQ(cairo_surface_write_to_png(surface, (std::string(dir) + "/" + name).c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}
