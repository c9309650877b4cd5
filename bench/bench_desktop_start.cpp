// From start to a desktop of 64 icons on the screen, and the memory it
// then holds: quorvel with a floater file of 64 floaters beside idesk with
// the same 64 icons, each on a private Xvfb. An icon counts as shown when
// its window is mapped; a program has settled when nothing more is mapped
// for a second, and its resident memory is read then.
#include "x_server.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

// Each benchmark case passes run() a function that writes a program's configuration into a fresh
// temporary directory and returns the command line and environment to start it with. measure()
// subscribes to the root window's events before it starts that program, collects the windows
// mapped, then reads the memory, kills the program and reaps it. The figures travel back in an
// Outcome, whose map time becomes the iteration's manual time and whose other fields become
// counters. Both configurations take their positions from place(), so the two programs lay out the
// same grid.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kIcons = 64;
constexpr auto kSettle = std::chrono::milliseconds(1000);
constexpr auto kGiveUp = std::chrono::seconds(20);

struct Program {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;  // added to ours
};

struct Place {
    int x;
    int y;
};

// The place of icon i: eight columns of eight.
Place place(int i)
{
    // The remainder picks the column and the quotient the row: icon 10 gives column 2, row 1, so x
    // = 180, y = 100, and the last one, 63, lands at 580, 580.
    return { 20 + 80 * (i % 8), 20 + 80 * (i / 8) };
}

void write_icon(const fs::path& file)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.1, 0.3, 0.7);
    // A new image surface starts fully transparent, so the 24 pixel square leaves a clear margin
    // of 4 pixels on each side.
    cairo_rectangle(cr, 4, 4, 24, 24);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
}

Program quorvel(const fs::path& dir)
{
    fs::path icon = dir / "icon.png";
    write_icon(icon);
    std::ofstream out(dir / "quorflt.ini", std::ios::binary);
    // The count comes first, then one record of ten lines per icon, two of them empty. Readers of
    // such a file go by line position, so a line added or dropped here shifts everything after it.
    out << kIcons << "\r\n";
    for (int i = 0; i < kIcons; ++i) {
        Place at = place(i);
        out << "App " << i + 1 << "\r\n" << icon.string() << "\r\n/usr/bin/xterm\r\n\r\n\r\n"
            << "0\r\n48\r\n" << at.x << "\r\n" << at.y << "\r\n0\r\n";
    }
    return { { QUORVEL_BUILD_DIR "/quorvel" }, { "QUORVEL_WINDIR=" + dir.string() } };
}

Program idesk(const fs::path& dir)
{
    fs::path icon = dir / "icon.png";
    write_icon(icon);
    std::ofstream rc(dir / ".ideskrc");
    rc << "table Config\n  FontName: DejaVu Sans\n  FontSize: 8\n  FontColor: #FFFFFF\n"
          "  Locked: false\n  Transparency: 0\n  Shadow: false\n  IconSnap: false\nend\n"
          "table Actions\n  Lock: control right doubleClk\n  Reload: middle doubleClk\n"
          "  Drag: left hold\n  EndDrag: left singleClk\n  Execute[0]: left doubleClk\nend\n";
    fs::create_directories(dir / ".idesktop");
    for (int i = 0; i < kIcons; ++i) {
        Place at = place(i);
        // The stream is closed at the end of each pass, so every link file is complete before the
        // program is started.
        std::ofstream link(dir / ".idesktop" / ("app" + std::to_string(i) + ".lnk"));
        link << "table Icon\n  Caption: App " << i + 1 << "\n  Command: /usr/bin/xterm\n  Icon: "
             << icon.string() << "\n  Width: 32\n  Height: 32\n  X: " << at.x << "\n  Y: " << at.y
             << "\nend\n";
    }
    return { { "idesk" }, { "HOME=" + dir.string() } };
}

pid_t start(const Program& program, const std::string& display)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // These entries are left out so that the caller's display and QUORVEL_ settings can't
        // reach the measured program; HOME and DISPLAY are put back below.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("HOME=", 0) != 0 && entry.rfind("QUORVEL_", 0) != 0)
            env.push_back(entry);
    }
    if (const char* home = std::getenv("HOME"))
        env.push_back(std::string("HOME=") + home);
    env.push_back("DISPLAY=" + display);
    for (const std::string& extra : program.environment) {
        // A later HOME replaces the one kept above.
        std::string key = extra.substr(0, extra.find('=') + 1);
        // The key keeps its equals sign, so "HOME=/tmp/x" gives "HOME=" and doesn't also remove a
        // variable whose name merely begins with HOME.
        std::erase_if(env, [&](const std::string& e) { return e.rfind(key, 0) == 0; });
        env.push_back(extra);
    }
    return spawn_quietly(program.arguments, env);
}

double resident_megabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel gives this value in kB: "VmRSS: 20480 kB" yields 20.0. A process that has
        // already exited has no such line, and the result is then 0.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

struct Outcome {
    double last_map_ms = 0;
    int windows = 0;
    double rss_mb = 0;
};

// Starts the program and follows the root's new windows until nothing more
// is mapped for kSettle.
bool measure(XServer& server, const Program& program, Outcome& outcome)
{
    Display* watcher = XOpenDisplay(server.display_name().c_str());
    if (!watcher)
        return false;
    XSelectInput(watcher, DefaultRootWindow(watcher), SubstructureNotifyMask);
    // The round trip makes sure the server has the event selection before the program starts, so
    // no early map is missed.
    XSync(watcher, False);

    Clock::time_point started = Clock::now();
    pid_t pid = start(program, server.display_name());
    if (pid < 0) {
        XCloseDisplay(watcher);
        return false;
    }
    std::set<::Window> mapped;
    Clock::time_point last = started;
    pollfd fd { ConnectionNumber(watcher), POLLIN, 0 };
    while (Clock::now() - started < kGiveUp) {
        while (XPending(watcher)) {
            XEvent event;
            XNextEvent(watcher, &event);
            // Only a window's first map moves the time on; one that is hidden and mapped again
            // counts once.
            if (event.type == MapNotify && mapped.insert(event.xmap.window).second)
                last = Clock::now();
        }
        // Until something is mapped only kGiveUp ends the wait, so a slow starter isn't taken for
        // a settled one.
        if (!mapped.empty() && Clock::now() - last > kSettle)
            break;
        // The timeout lets the loop check its clocks even when no event arrives.
        poll(&fd, 1, 50);
    }
    // The settling wait isn't included: with the last map at 300 ms the loop ends after about 1300
    // ms, yet 300 is reported.
    outcome.last_map_ms = std::chrono::duration<double, std::milli>(last - started).count();
    outcome.windows = int(mapped.size());
    outcome.rss_mb = resident_megabytes(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(watcher);
    return !mapped.empty();
}

void run(benchmark::State& state, Program (*make)(const fs::path&))
{
    XServer server;
    if (!server.ok()) {
        state.SkipWithError(server.failure().c_str());
        return;
    }
    Outcome outcome;
    for (auto _ : state) {
        fs::path dir = fs::temp_directory_path() / ("quorvel-bench-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // make(dir) is evaluated before measure() is entered, so writing the files stays outside
        // the measured time.
        bool ok = measure(server, make(dir), outcome);
        fs::remove_all(dir);
        if (!ok) {
            state.SkipWithError("the program showed no window");
            return;
        }
        state.SetIterationTime(outcome.last_map_ms / 1000.0);
    }
    state.counters["windows"] = outcome.windows;
    state.counters["rss_mb"] = outcome.rss_mb;
}

void DesktopStart_quorvel(benchmark::State& state) { run(state, quorvel); }
void DesktopStart_idesk(benchmark::State& state) { run(state, idesk); }

} // namespace

BENCHMARK(DesktopStart_quorvel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DesktopStart_idesk)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
