// Where other clients' new windows first show: the share of xterm windows
// (class BenchTerm) whose frame is at the stored place from the moment it
// is mapped, placed by a creation hook of our own, beside Openbox and
// without a window manager, and by devilspie2 with the same rule. When a
// window first shows elsewhere, the time until it reaches the place (or
// until the watch ends) is the time a wrong place was shown. The line's
// own figure is the mean time from a start to the first map.
#include "x_server.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kClass = "BenchTerm";
constexpr RECT kStored { 310, 190, 310 + 480, 190 + 320 };
constexpr int kStarts = 12;
// After the first map the frame is followed this long for a late move.
constexpr auto kFollow = std::chrono::milliseconds(1500);
constexpr auto kGiveUp = std::chrono::seconds(10);
// xterm sizes itself by whole character cells.
constexpr int kSlackX = 20, kSlackY = 30;

struct Figures {
    int starts = 0;
    int at_place = 0;       // first shown frame at the stored place
    int reached_later = 0;  // shown elsewhere first, at (or near) the place within kFollow
    double wrong_ms = 0;    // summed over the starts shown elsewhere first
    double map_ms = 0;      // from the start to the first map, summed
};

bool sized_as_stored(const RECT& r)
{
    return std::abs((r.right - r.left) - (kStored.right - kStored.left)) < kSlackX
        && std::abs((r.bottom - r.top) - (kStored.bottom - kStored.top)) < kSlackY;
}

bool at_stored_place(const RECT& r)
{
    return r.left == kStored.left && r.top == kStored.top && sized_as_stored(r);
}

// A placer that takes the place for the client's rather than the frame's
// ends up off by the frame's edges: its rule still took effect.
bool near_stored_place(const RECT& r)
{
    return std::abs(r.left - kStored.left) < kSlackX && std::abs(r.top - kStored.top) < kSlackY
        && sized_as_stored(r);
}

LRESULT CALLBACK place_hook(int code, WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CWPSTRUCT*>(lParam);
    char name[64] {};
    if (code >= 0 && message->message == WM_CREATE && GetClassNameA(message->hwnd, name, sizeof name)
        && std::strcmp(name, kClass) == 0) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(message->lParam);
        create->x = kStored.left;
        create->y = kStored.top;
        create->cx = kStored.right - kStored.left;
        create->cy = kStored.bottom - kStored.top;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// With our own environment.
pid_t spawn(const std::vector<std::string>& arguments)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.push_back(*entry);
    return spawn_quietly(arguments, environment);
}

void end(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Whether the window or one below it (a frame's client) has the class.
bool holds_class(Display* display, ::Window window, int depth = 0)
{
    XClassHint hint {};
    bool ours = false;
    if (XGetClassHint(display, window, &hint)) {
        ours = hint.res_class && std::strcmp(hint.res_class, kClass) == 0;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    if (ours || depth >= 2)
        return ours;
    ::Window root = None, parent = None;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    for (unsigned i = 0; i < count && !ours; ++i)
        ours = holds_class(display, children[i], depth + 1);
    if (children)
        XFree(children);
    return ours;
}

RECT rect_of(int x, int y, int width, int height, int border)
{
    return { x, y, x + width + 2 * border, y + height + 2 * border };
}

// One xterm start watched from a connection of its own: the root's
// children's places as the server reports them, so that the place at the
// moment of the first map is known whatever follows it.
bool watch_one_start(const std::string& display_name, Figures& figures)
{
    Display* watcher = XOpenDisplay(display_name.c_str());
    if (!watcher)
        return false;
    ::Window root = DefaultRootWindow(watcher);
    XSelectInput(watcher, root, SubstructureNotifyMask);
    XSync(watcher, False);
    pid_t xterm = spawn({ "xterm", "-class", kClass });
    if (xterm < 0) {
        XCloseDisplay(watcher);
        return false;
    }

    std::map<::Window, RECT> places;
    ::Window shown = None;
    RECT place {};
    Clock::time_point started = Clock::now(), mapped {};
    bool right_first = false, reached = false;
    Clock::time_point reached_at {};
    pollfd fd { ConnectionNumber(watcher), POLLIN, 0 };
    for (;;) {
        Clock::time_point now = Clock::now();
        if (shown == None ? now - started > kGiveUp : (reached || now - mapped > kFollow))
            break;
        while (XPending(watcher)) {
            XEvent event;
            XNextEvent(watcher, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                const XCreateWindowEvent& e = event.xcreatewindow;
                places[e.window] = rect_of(e.x, e.y, e.width, e.height, e.border_width);
            } else if (event.type == ConfigureNotify && event.xconfigure.event == root) {
                const XConfigureEvent& e = event.xconfigure;
                places[e.window] = rect_of(e.x, e.y, e.width, e.height, e.border_width);
                if (e.window == shown && !right_first && !reached && near_stored_place(places[e.window])) {
                    reached = true;
                    reached_at = Clock::now();
                }
            } else if (event.type == MapNotify && event.xmap.event == root && shown == None
                       && places.count(event.xmap.window) && holds_class(watcher, event.xmap.window)) {
                shown = event.xmap.window;
                place = places[shown];
                mapped = Clock::now();
                right_first = at_stored_place(place);
            }
        }
        poll(&fd, 1, 10);
    }
    end(xterm);
    XCloseDisplay(watcher);
    if (shown == None)
        return false;
    figures.starts++;
    figures.map_ms += std::chrono::duration<double, std::milli>(mapped - started).count();
    if (right_first) {
        figures.at_place++;
    } else {
        figures.reached_later += reached;
        Clock::time_point until = reached ? reached_at : mapped + kFollow;
        figures.wrong_ms += std::chrono::duration<double, std::milli>(until - mapped).count();
    }
    return true;
}

bool watch_starts(const std::string& display_name, Figures& figures)
{
    for (int i = 0; i < kStarts; ++i) {
        if (!watch_one_start(display_name, figures))
            return false;
    }
    return true;
}

// Our hook runs in a child of its own: the window system connects once per
// process, to the server that DISPLAY names when it starts.
bool watch_with_our_hook(const std::string& display_name, Figures& figures)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return false;
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        close(pipe_ends[0]);
        fs::path dir = fs::temp_directory_path() / ("quorvel-bench-windir-" + std::to_string(getpid()));
        fs::create_directories(dir);
        setenv("QUORVEL_WINDIR", dir.c_str(), 1);
        Figures mine;
        // A window of ours, never shown, brings the window system up.
        HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        HHOOK hook = window ? SetWindowsHookExA(WH_CALLWNDPROC, place_hook, nullptr, 0) : nullptr;
        bool ok = hook && watch_starts(display_name, mine);
        if (hook)
            UnhookWindowsHookEx(hook);
        if (ok && write(pipe_ends[1], &mine, sizeof mine) != ssize_t(sizeof mine))
            ok = false;
        fs::remove_all(dir);
        _exit(ok ? 0 : 1);
    }
    close(pipe_ends[1]);
    bool ok = read(pipe_ends[0], &figures, sizeof figures) == ssize_t(sizeof figures);
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool watch_with_devilspie2(const std::string& display_name, Figures& figures)
{
    fs::path dir = fs::temp_directory_path() / ("quorvel-bench-devilspie2-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        std::ofstream rule(dir / "place.lua");
        rule << "if get_window_class() == \"" << kClass << "\" then\n  set_window_geometry("
             << kStored.left << ", " << kStored.top << ", " << kStored.right - kStored.left << ", "
             << kStored.bottom - kStored.top << ")\nend\n";
    }
    pid_t placer = spawn({ "devilspie2", "--folder", dir.string() });
    bool ok = placer > 0;
    if (ok) {
        // It reads its rules and the screen's windows before it acts.
        usleep(500 * 1000);
        int status = 0;
        ok = waitpid(placer, &status, WNOHANG) == 0 && watch_starts(display_name, figures);
    }
    end(placer);
    fs::remove_all(dir);
    return ok;
}

enum class Placer { OurHook, Devilspie2 };

void run(benchmark::State& state, Placer placer, XServer::WindowManager manager)
{
    if (placer == Placer::Devilspie2 && std::system("command -v devilspie2 >/dev/null 2>&1") != 0) {
        state.SkipWithError("devilspie2 is not installed (scripts/bench installs it)");
        return;
    }
    XServer server(manager);
    if (!server.ok()) {
        state.SkipWithError(server.failure().c_str());
        return;
    }
    Figures figures;
    for (auto _ : state) {
        bool ok = placer == Placer::OurHook ? watch_with_our_hook(server.display_name(), figures)
                                            : watch_with_devilspie2(server.display_name(), figures);
        if (!ok || figures.starts == 0) {
            state.SkipWithError("no window of the class was shown");
            return;
        }
        // The figure of the line is the time from a start to its first map.
        state.SetIterationTime(figures.map_ms / 1000.0 / figures.starts);
    }
    int wrong = figures.starts - figures.at_place;
    state.counters["starts"] = figures.starts;
    state.counters["at_place_percent"] = 100.0 * figures.at_place / figures.starts;
    state.counters["wrong_then_moved"] = figures.reached_later;
    state.counters["wrong_shown_ms"] = wrong ? figures.wrong_ms / wrong : 0.0;
}

void FirstFrame_hook_openbox(benchmark::State& state)
{
    run(state, Placer::OurHook, XServer::WindowManager::Openbox);
}
void FirstFrame_hook_no_manager(benchmark::State& state)
{
    run(state, Placer::OurHook, XServer::WindowManager::Without);
}
void FirstFrame_devilspie2_openbox(benchmark::State& state)
{
    run(state, Placer::Devilspie2, XServer::WindowManager::Openbox);
}
void FirstFrame_devilspie2_no_manager(benchmark::State& state)
{
    run(state, Placer::Devilspie2, XServer::WindowManager::Without);
}

} // namespace

BENCHMARK(FirstFrame_hook_openbox)->UseManualTime()->Iterations(1)->Repetitions(2)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrame_hook_no_manager)->UseManualTime()->Iterations(1)->Repetitions(2)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrame_devilspie2_openbox)->UseManualTime()->Iterations(1)->Repetitions(2)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrame_devilspie2_no_manager)->UseManualTime()->Iterations(1)->Repetitions(2)->Unit(benchmark::kMillisecond);
