/*
 * Runs one test's X server and a thread that owns the windows, and records what the windows are
 * told. start() brings up the server, registers the logging window class and starts the
 * application thread. The window procedure then appends each message to one process-wide log,
 * which logged() copies out for the test's thread under the same mutex. Other helpers send
 * requests over the Unix socket or read pixels back. TearDown() undoes it all and empties the log,
 * which would otherwise carry into the next test.
 */
#include "x11_fixture.h"

#include <X11/Xatom.h>

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kLogClass[] = "X11TestLogClass";

std::mutex g_log_mutex;
std::vector<Logged> g_log;

LRESULT logging_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        // The lock ends before DefWindowProcA, which can send further messages to this same
        // procedure. The mutex is not recursive, so holding it there would deadlock.
        std::lock_guard lock(g_log_mutex);
        g_log.push_back(Logged { window, message, wParam, lParam });
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Reads until the answer is whole: a line, or for a dump its length line
// and that many bytes.
bool answer_complete(const std::string& request, const std::string& answer)
{
    size_t line = answer.find('\n');
    if (line == std::string::npos)
        return false;
    if (request != "dump")
        return true;
    // strtoul stops at the newline. "5\nabcde" has its newline at 1 and is whole at 1 + 1 + 5 = 7
    // bytes.
    size_t length = std::strtoul(answer.c_str(), nullptr, 10);
    return answer.size() >= line + 1 + length;
}

std::string window_title(Display* display, ::Window window)
{
    Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length counts 32-bit units, so up to 4096 bytes are read. A window without the property
    // succeeds with no data and gives an empty title.
    if (XGetWindowProperty(display, window, name, 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &after, &data)
            == Success
        && data) {
        title.assign(reinterpret_cast<char*>(data), count);
    }
    if (data)
        XFree(data);
    return title;
}

} // namespace

std::string ask_test_socket(const std::string& path, const std::string& request)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and one byte is held back, so the path stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        std::string line = request + "\n";
        if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) == ssize_t(line.size())) {
            char buffer[4096];
            while (!answer_complete(request, answer)) {
                pollfd wait { fd, POLLIN, 0 };
                // The 20 seconds apply to each wait, not to the whole answer. On a timeout or a
                // closed connection the caller gets whatever part had come.
                if (poll(&wait, 1, 20000) <= 0)
                    break;
                ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                answer.append(buffer, size_t(n));
            }
        }
    }
    close(fd);
    return answer;
}

void X11Test::start(Manager manager, const std::function<void()>& before, bool channel)
{
    // Set before the application exists, since its first window opens the socket.
    setenv("QUORVEL_TEST_SOCKET", socket_path().c_str(), 1);
    m_server = std::make_unique<XServer>(manager, m_screen, m_shared_memory);
    ASSERT_TRUE(m_server->ok()) << m_server->failure();
    if (before)
        before();
    WNDCLASSA wc {};
    wc.lpfnWndProc = logging_proc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kLogClass;
    // A static, so the class is registered once per process and later tests reuse it.
    static ATOM registered = RegisterClassA(&wc);
    ASSERT_NE(registered, 0);
    // The application's first window opens the display and the socket.
    m_app = std::make_unique<OtherApp>();
    if (!channel)
        return;
    // The file's existence shows only that the socket was bound; the sync that follows shows that
    // requests are answered.
    ASSERT_TRUE(wait_for([&] { return access(socket_path().c_str(), F_OK) == 0; }));
    sync();
}

void X11Test::TearDown()
{
    // The application ends while its server is still there. Either pointer may be null when
    // start() failed early.
    if (m_app)
        m_app->end();
    m_app.reset();
    m_server.reset();
    unsetenv("QUORVEL_TEST_SOCKET");
    std::lock_guard lock(g_log_mutex);
    g_log.clear();
}

std::string X11Test::ask(const std::string& request)
{
    return ask_test_socket(socket_path(), request);
}

HWND X11Test::make_window(const char* title, DWORD style, int x, int y, int width, int height,
                          HWND owner, DWORD ex_style)
{
    HWND window = nullptr;
    // A window belongs to the thread that creates it, so creation runs on the application's
    // thread.
    app().run([&] {
        window = CreateWindowExA(ex_style, kLogClass, title, style & ~WS_VISIBLE, x, y, width, height,
                                 owner, nullptr, nullptr, nullptr);
        if (window && (style & WS_VISIBLE)) {
            ShowWindow(window, SW_SHOWNORMAL);
            UpdateWindow(window);
        }
    });
    EXPECT_NE(window, nullptr);
    return window;
}

::Window X11Test::x_window(const std::string& title)
{
    for (::Window window : server().our_windows()) {
        if (window_title(server().probe(), window) == title)
            return window;
    }
    return None;
}

std::vector<Logged> X11Test::logged(UINT first, UINT last, HWND window) const
{
    std::lock_guard lock(g_log_mutex);
    std::vector<Logged> out;
    for (const Logged& entry : g_log) {
        // Both ends of the message range are included, and a null window matches every window.
        if (entry.message >= first && entry.message <= last && (!window || entry.window == window))
            out.push_back(entry);
    }
    return out;
}

void X11Test::forget_logged()
{
    std::lock_guard lock(g_log_mutex);
    g_log.clear();
}

RECT X11Test::window_rect(HWND window)
{
    RECT rect {};
    GetWindowRect(window, &rect);
    return rect;
}

std::vector<unsigned long> X11Test::backing_pixels(HWND window, int width, int height)
{
    std::vector<unsigned long> out;
    app().run([&] {
        HDC dc = GetWindowDC(window);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                // COLORREF keeps red in the low byte, so pure red 0x0000FF becomes 0xFF0000.
                out.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
            }
        }
        ReleaseDC(window, dc);
    });
    return out;
}

size_t mismatches(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b)
{
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i];
    return count;
}
