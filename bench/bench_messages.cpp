// Message round trips within a thread and across threads, and a full
// repaint of a screen of small popups.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <win/testing.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

constexpr UINT ping = WM_USER + 1;
constexpr char bench_class[] = "BenchWindow";
std::atomic<long> g_paints { 0 };

// Serves the windows of every case here. A ping is answered with its number plus one, so a caller
// can feed each reply into the next send.
LRESULT bench_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case ping:
        return LRESULT(wParam + 1);
    case WM_PAINT: {
        // Atomic because windows of this class live on more than one thread. The repaint case
        // reads the count before and after its loop.
        ++g_paints;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, 2, 2, "Popup", 5);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void setup()
{
    // The initialiser of a function-local static runs once, so the cases can each call setup()
    // first. The class must be registered before make_popup can create a window of it.
    static bool done = [] {
        QuorTestUseHeadless(1024, 768);
        WNDCLASSA wc {};
        wc.lpfnWndProc = bench_proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = bench_class;
        RegisterClassA(&wc);
        return true;
    }();
    (void)done;
}

// The window belongs to the calling thread, which must therefore handle its messages and destroy
// it.
HWND make_popup(int x, int y, int w, int h)
{
    return CreateWindowExA(0, bench_class, "", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr,
                           nullptr);
}

void BM_SendMessageSameThread(benchmark::State& state)
{
    setup();
    HWND w = make_popup(0, 0, 10, 10);
    WPARAM n = 0;
    // Each reply is the next wParam, 0, 1, 2 and so on, which makes every send depend on the one
    // before it.
    for (auto _ : state)
        benchmark::DoNotOptimize(n = WPARAM(SendMessageA(w, ping, n, 0)));
    DestroyWindow(w);
}
BENCHMARK(BM_SendMessageSameThread)->Unit(benchmark::kMicrosecond);

// A window on a thread of its own that sits in GetMessageA.
struct Peer {
    HANDLE thread = nullptr;
    HWND window = nullptr;
    std::mutex mutex;
    std::condition_variable ready;

    static DWORD main(LPVOID raw)
    {
        auto* self = static_cast<Peer*>(raw);
        HWND w = make_popup(20, 20, 10, 10);
        {
            // Stored under the mutex because the constructor tests this field in its wait.
            std::lock_guard lock(self->mutex);
            self->window = w;
        }
        self->ready.notify_all();
        MSG msg;
        // GetMessageA returns 0 for WM_QUIT and -1 on an error, and both end the loop. A ping sent
        // from another thread is delivered inside GetMessageA and doesn't reach DispatchMessageA.
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        // Only the thread that created a window can destroy it, so this can't move to the
        // destructor.
        DestroyWindow(w);
        return 0;
    }

    Peer()
    {
        DWORD id = 0;
        thread = CreateThread(nullptr, 0, main, this, 0, &id);
        std::unique_lock lock(mutex);
        // The predicate covers a thread that stored its window before the wait began. Afterwards
        // the field isn't written again, so the benchmark reads it without the lock.
        ready.wait(lock, [&] { return window != nullptr; });
        thread_id = id;
    }
    ~Peer()
    {
        // The thread uses members of this object, so it is told to quit and waited for before they
        // go away.
        PostThreadMessageA(thread_id, WM_QUIT, 0, 0);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    DWORD thread_id = 0;
};

void BM_SendMessageOtherThread(benchmark::State& state)
{
    setup();
    Peer peer;
    WPARAM n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = WPARAM(SendMessageA(peer.window, ping, n, 0)));
}
BENCHMARK(BM_SendMessageOtherThread)->Unit(benchmark::kMicrosecond);

void BM_RepaintScreenOf64Popups(benchmark::State& state)
{
    setup();
    std::vector<HWND> popups;
    // An eight by eight grid. The last popup, i = 63, starts at 860, 650 and ends at 960, 710,
    // inside the 1024 by 768 screen. The steps of 120 and 90 exceed the size of 100 by 60, so no
    // popup covers another.
    for (int i = 0; i < 64; ++i)
        popups.push_back(make_popup(20 + (i % 8) * 120, 20 + (i / 8) * 90, 100, 60));
    // Comes before the count is read, so that paints caused by creating the popups stay out of the
    // figure.
    QuorTestRunUntilIdle();
    long before = g_paints.load();
    for (auto _ : state) {
        for (HWND w : popups)
            InvalidateRect(w, nullptr, TRUE);
        QuorTestRunUntilIdle();
    }
    // Shows that every popup really painted each time.
    state.counters["paints_per_repaint"] = double(g_paints.load() - before) / double(state.iterations());
    for (HWND w : popups)
        DestroyWindow(w);
}
BENCHMARK(BM_RepaintScreenOf64Popups)->Unit(benchmark::kMillisecond);

} // namespace
