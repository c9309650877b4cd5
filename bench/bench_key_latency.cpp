// How long a typed key takes from XTest to the client that has the focus,
// on one private Xvfb: with nothing in between, with our message hook for
// all threads (which grabs every key and answers each press through the
// window system), and beside sxhkd with ten bindings of keys that are not
// typed. A client of the benchmark's own, on a thread with its own
// connection, takes the focus and notes when each key event reaches it.
//
// Figures per setup: the median press latency (the case's time) and its
// 99th percentile, the same for releases, what the setup adds to a run
// with nothing in between made just before it, and how many presses and
// releases did not arrive, or arrived out of order.
#include "x_server.h"

#include <benchmark/benchmark.h>

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <windows.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kPresses = 200;                 // each with its release
constexpr long kPaceNs = 2'000'000;           // between one event and the next
constexpr long kArrivalBoundNs = 1'000'000'000;  // after the last one is sent
constexpr size_t kMatchWindow = 8;            // how far out of place an event is still found

long long now_ns()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1'000'000'000 + t.tv_nsec;
}

void sleep_until_ns(long long when)
{
    timespec t { time_t(when / 1'000'000'000), long(when % 1'000'000'000) };
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

struct KeyEvent {
    unsigned keycode = 0;
    bool press = false;
    long long at_ns = 0;
};

// The client that receives the keys: a window of its own that has the
// focus, read on its own thread so that nothing else delays it.
class Receiver {
public:
    explicit Receiver(const std::string& display_name)
    {
        m_display = XOpenDisplay(display_name.c_str());
        if (!m_display || pipe(m_stop) != 0)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 20, 20, 240, 120, 0, 0,
                                       WhitePixel(m_display, DefaultScreen(m_display)));
        // The hook offers keys of windows that name their class.
        XClassHint hint { const_cast<char*>("keybench"), const_cast<char*>("QvKeyBench") };
        XSetClassHint(m_display, m_window, &hint);
        XStoreName(m_display, m_window, "key latency");
        XSelectInput(m_display, m_window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapWindow(m_display, m_window);
        for (;;) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == MapNotify)
                break;
        }
        m_thread = std::thread([this] { read_events(); });
    }

    ~Receiver()
    {
        if (m_thread.joinable()) {
            char stop = 1;
            if (write(m_stop[1], &stop, 1) == 1)
                m_thread.join();
            else
                m_thread.detach();
        }
        if (m_display)
            XCloseDisplay(m_display);
        for (int fd : m_stop) {
            if (fd >= 0)
                close(fd);
        }
    }

    bool ok() const { return m_thread.joinable(); }
    ::Window window() const { return m_window; }

    std::vector<KeyEvent> take()
    {
        std::lock_guard lock(m_mutex);
        return std::move(m_events);
    }

    size_t count()
    {
        std::lock_guard lock(m_mutex);
        return m_events.size();
    }

private:
    void read_events()
    {
        pollfd fds[2] = { { ConnectionNumber(m_display), POLLIN, 0 }, { m_stop[0], POLLIN, 0 } };
        for (;;) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                long long at = now_ns();
                if (event.type == KeyPress || event.type == KeyRelease) {
                    std::lock_guard lock(m_mutex);
                    m_events.push_back(KeyEvent { event.xkey.keycode, event.type == KeyPress, at });
                }
            }
            if (poll(fds, 2, -1) < 0 && errno != EINTR)
                return;
            if (fds[1].revents)
                return;
        }
    }

    Display* m_display = nullptr;
    ::Window m_window = None;
    int m_stop[2] = { -1, -1 };
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<KeyEvent> m_events;
};

// The server and the receiver stay for the whole run: the window system,
// once it has opened the display, keeps it.
struct Bench {
    std::unique_ptr<XServer> server;
    std::unique_ptr<Receiver> receiver;
    std::vector<unsigned> letters;  // keycodes
    std::string failure;
    bool window_system = false;     // it has been up
};

Bench* g_bench = nullptr;

// Xvfb ends with the program. The window system hears of that on its own
// threads, so this runs before its statics go (see run_setup), and gives
// it a moment.
void end_bench()
{
    if (!g_bench || !g_bench->server)
        return;
    g_bench->receiver.reset();
    g_bench->server.reset();
    if (g_bench->window_system)
        usleep(300'000);
}

Bench& bench()
{
    if (g_bench)
        return *g_bench;
    XInitThreads();
    g_bench = new Bench;
    Bench& b = *g_bench;
    std::atexit(end_bench);
    b.server = std::make_unique<XServer>();
    if (!b.server->ok()) {
        b.failure = b.server->failure();
        return b;
    }
    b.receiver = std::make_unique<Receiver>(b.server->display_name());
    if (!b.receiver->ok()) {
        b.failure = "the receiving client did not start";
        return b;
    }
    Display* probe = b.server->probe();
    for (char c = 'a'; c <= 'z'; ++c) {
        if (KeyCode code = XKeysymToKeycode(probe, XStringToKeysym(std::string(1, c).c_str())))
            b.letters.push_back(code);
    }
    return b;
}

bool give_focus(Bench& b)
{
    Display* probe = b.server->probe();
    return wait_for([&] {
        XSetInputFocus(probe, b.receiver->window(), RevertToParent, CurrentTime);
        b.server->sync();
        ::Window focus = None;
        int revert = 0;
        XGetInputFocus(probe, &focus, &revert);
        return focus == b.receiver->window();
    });
}

void send_key(Display* probe, unsigned keycode, bool press)
{
    XTestFakeKeyEvent(probe, keycode, press ? True : False, CurrentTime);
    XFlush(probe);
}

struct Figures {
    double press_median_us = 0;
    double press_p99_us = 0;
    double release_median_us = 0;
    double release_p99_us = 0;
    int lost = 0;
};

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t rank = size_t(fraction * double(values.size()) + 0.999999);
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// Pairs what was sent with what arrived, in order: an event that is not
// found within a few places of where it belongs was lost or overtaken.
Figures compare(const std::vector<KeyEvent>& sent, const std::vector<KeyEvent>& arrived)
{
    Figures figures;
    std::vector<double> presses, releases;
    size_t next = 0;
    for (const KeyEvent& s : sent) {
        size_t found = next;
        while (found < arrived.size() && found < next + kMatchWindow
               && (arrived[found].keycode != s.keycode || arrived[found].press != s.press))
            ++found;
        if (found >= arrived.size() || found >= next + kMatchWindow) {
            ++figures.lost;
            continue;
        }
        double latency = double(arrived[found].at_ns - s.at_ns) / 1000.0;
        (s.press ? presses : releases).push_back(latency);
        next = found + 1;
    }
    figures.press_median_us = percentile(presses, 0.5);
    figures.press_p99_us = percentile(presses, 0.99);
    figures.release_median_us = percentile(releases, 0.5);
    figures.release_p99_us = percentile(releases, 0.99);
    return figures;
}

// Waits until `count` key events have reached the receiver.
bool arrived(Bench& b, size_t count, long long bound_ns)
{
    long long until = now_ns() + bound_ns;
    while (b.receiver->count() < count) {
        if (now_ns() > until)
            return false;
        usleep(200);
    }
    return true;
}

// A few keys that settle the path (the hook's first press looks up the
// focused window) and show that it is open; `ready` tells that whatever
// sits in between has seen them.
bool warm_up(Bench& b, const std::function<bool()>& ready)
{
    Display* probe = b.server->probe();
    long long until = now_ns() + 10'000'000'000LL;
    do {
        b.receiver->take();
        for (int i = 0; i < 8; ++i) {
            unsigned code = b.letters[size_t(i) % b.letters.size()];
            send_key(probe, code, true);
            send_key(probe, code, false);
        }
        bool all = arrived(b, 16, kArrivalBoundNs);
        b.receiver->take();
        if (all && ready())
            return true;
    } while (now_ns() < until);
    return false;
}

bool measure(Bench& b, Figures& figures)
{
    Display* probe = b.server->probe();
    b.receiver->take();
    std::vector<KeyEvent> sent;
    sent.reserve(2 * kPresses);
    long long slot = now_ns() + kPaceNs;
    for (int i = 0; i < 2 * kPresses; ++i) {
        sleep_until_ns(slot);
        slot += kPaceNs;
        KeyEvent event { b.letters[size_t(i / 2) % b.letters.size()], i % 2 == 0, now_ns() };
        send_key(probe, event.keycode, event.press);
        sent.push_back(event);
    }
    arrived(b, sent.size(), kArrivalBoundNs);
    // Anything that was going to come has come by now.
    usleep(50'000);
    std::vector<KeyEvent> received = b.receiver->take();
    figures = compare(sent, received);
    return !received.empty();
}

// --- the setups ---

std::atomic<int> g_hook_keys { 0 };
std::atomic<int> g_hot_keys { 0 };

// Passes every key on, as a hot-key hook does for a key that is not one of
// its own; like one, it reads the modifiers to tell.
LRESULT CALLBACK pass_keys(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code >= 0 && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
        bool control = GetKeyState(VK_CONTROL) < 0;
        bool shift = GetKeyState(VK_SHIFT) < 0;
        bool alt = GetKeyState(VK_MENU) < 0;
        if (msg->wParam == VK_F12 && control && alt && !shift)
            g_hot_keys++;
        g_hook_keys++;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int g_access_errors = 0;
int count_access(Display*, XErrorEvent* error)
{
    if (error->error_code == BadAccess)
        ++g_access_errors;
    return 0;
}

// Whether another client holds a passive grab of the key on the root.
bool grabbed_by_other(XServer& server, KeySym symbol)
{
    Display* probe = server.probe();
    KeyCode code = XKeysymToKeycode(probe, symbol);
    server.sync();
    g_access_errors = 0;
    auto old = XSetErrorHandler(count_access);
    XGrabKey(probe, code, 0, server.root(), False, GrabModeAsync, GrabModeAsync);
    server.sync();
    XUngrabKey(probe, code, 0, server.root());
    server.sync();
    XSetErrorHandler(old);
    return g_access_errors != 0;
}

pid_t start_sxhkd(const fs::path& config)
{
    std::string file = config.string();
    char* argv[] = { const_cast<char*>("sxhkd"), const_cast<char*>("-c"), file.data(), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void write_sxhkd_config(const fs::path& file)
{
    std::ofstream out(file);
    for (int i = 1; i <= 10; ++i)
        out << "F" << i << "\n    true\n\n";
}

// The window system comes up with a program's first window: a hidden one
// on a thread that pumps its messages, as a shell that sets such a hook
// has.
bool start_window_system()
{
    static bool started = [] {
        std::atomic<int> state { 0 };  // 1: the window is there, -1: it is not
        std::thread([&state] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = DefWindowProcA;
            wc.lpszClassName = "QvKeyBenchShell";
            HWND window = RegisterClassA(&wc)
                ? CreateWindowExA(0, wc.lpszClassName, "key bench", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr)
                : nullptr;
            state = window ? 1 : -1;
            MSG msg;
            while (window && GetMessageA(&msg, nullptr, 0, 0) > 0)
                DispatchMessageA(&msg);
        }).detach();
        while (state == 0)
            usleep(1000);
        return state > 0;
    }();
    return started;
}

enum class Setup { Nothing, Hook, Sxhkd };

// Sets the setup up, measures and takes it down again.
bool run_setup(Bench& b, Setup setup, Figures& figures, std::string& failure)
{
    if (!give_focus(b)) {
        failure = "the receiving client did not get the focus";
        return false;
    }
    bool ok = false;
    switch (setup) {
    case Setup::Nothing:
        ok = warm_up(b, [] { return true; }) && measure(b, figures);
        break;
    case Setup::Hook: {
        if (!start_window_system()) {
            failure = "the window system did not start";
            return false;
        }
        HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, pass_keys, nullptr, 0);
        if (!hook) {
            failure = "SetWindowsHookExA failed";
            return false;
        }
        int before = g_hook_keys.load();
        ok = warm_up(b, [&] { return g_hook_keys.load() > before; }) && measure(b, figures);
        UnhookWindowsHookEx(hook);
        if (!b.window_system) {
            // Exit handlers run in the reverse order of their coming:
            // this one now goes before the window system's statics do.
            b.window_system = true;
            std::atexit(end_bench);
        }
        break;
    }
    case Setup::Sxhkd: {
        fs::path dir = fs::temp_directory_path() / ("quorvel-keybench-" + std::to_string(getpid()));
        fs::create_directories(dir);
        write_sxhkd_config(dir / "sxhkdrc");
        pid_t pid = start_sxhkd(dir / "sxhkdrc");
        if (pid < 0) {
            failure = "sxhkd did not start";
            fs::remove_all(dir);
            return false;
        }
        ok = wait_for([&] { return grabbed_by_other(*b.server, XK_F10); }, std::chrono::milliseconds(10000))
            && warm_up(b, [] { return true; }) && measure(b, figures);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        fs::remove_all(dir);
        break;
    }
    }
    if (!ok && failure.empty())
        failure = "the keys did not come through";
    return ok;
}

void report(benchmark::State& state, const Figures& figures)
{
    state.SetIterationTime(figures.press_median_us / 1e6);
    state.counters["p99_us"] = figures.press_p99_us;
    state.counters["release_median_us"] = figures.release_median_us;
    state.counters["release_p99_us"] = figures.release_p99_us;
    state.counters["lost"] = figures.lost;
}

void run(benchmark::State& state, Setup setup)
{
    Bench& b = bench();
    if (!b.failure.empty()) {
        state.SkipWithError(b.failure.c_str());
        return;
    }
    for (auto _ : state) {
        Figures baseline, figures;
        std::string failure;
        if ((setup != Setup::Nothing && !run_setup(b, Setup::Nothing, baseline, failure))
            || !run_setup(b, setup, figures, failure)) {
            state.SkipWithError(failure.c_str());
            return;
        }
        report(state, figures);
        if (setup != Setup::Nothing) {
            state.counters["added_median_us"] = figures.press_median_us - baseline.press_median_us;
            state.counters["added_p99_us"] = figures.press_p99_us - baseline.press_p99_us;
        }
    }
}

void KeyLatency_none(benchmark::State& state) { run(state, Setup::Nothing); }
void KeyLatency_hook(benchmark::State& state) { run(state, Setup::Hook); }
void KeyLatency_sxhkd(benchmark::State& state) { run(state, Setup::Sxhkd); }

} // namespace

BENCHMARK(KeyLatency_none)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyLatency_hook)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyLatency_sxhkd)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
