/*
 * Runs a test's code on a second thread by sending it to a hidden window there. The constructor
 * waits until that window has been created, since run() and post() address it. run() passes a
 * pointer to the caller's function and blocks, while post() hands over a heap copy that the
 * receiving side deletes. end() destroys the window, which ends the message loop.
 */
#include "support/other_app.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

constexpr UINT run_request = WM_APP + 0x3F0;
constexpr UINT post_request = WM_APP + 0x3F1;
constexpr char runner_class[] = "QuorTestOtherAppRunner";

LRESULT runner_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case run_request:
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 0;
    case post_request: {
        // Takes ownership, so the copy is freed after it has run.
        std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(lParam));
        (*work)();
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

struct Startup {
    std::mutex mutex;
    std::condition_variable ready;
    HWND runner = nullptr;
    bool started = false;
};

} // namespace

OtherApp::OtherApp()
{
    Startup startup;
    // Lives on this stack frame, so the thread may use it only until the wait below ends.
    m_startup = &startup;
    m_thread = CreateThread(nullptr, 0, &OtherApp::main, this, 0, &m_thread_id);
    std::unique_lock lock(startup.mutex);
    startup.ready.wait(lock, [&] { return startup.started; });
    m_runner = startup.runner;
    m_startup = nullptr;
}

OtherApp::~OtherApp()
{
    end();
}

DWORD OtherApp::main(LPVOID raw)
{
    auto* self = static_cast<OtherApp*>(raw);
    WNDCLASSA wc {};
    wc.lpfnWndProc = runner_proc;
    wc.lpszClassName = runner_class;
    RegisterClassA(&wc);  // a second OtherApp finds it registered
    HWND runner = CreateWindowExA(0, runner_class, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    {
        auto* startup = static_cast<Startup*>(self->m_startup);
        std::lock_guard lock(startup->mutex);
        startup->runner = runner;
        startup->started = true;
        // Notifying under the lock keeps the constructor from destroying startup during the call.
        startup->ready.notify_all();
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

void OtherApp::run(const std::function<void()>& work)
{
    SendMessageA(m_runner, run_request, 0, LPARAM(&work));
}

void OtherApp::post(std::function<void()> work)
{
    auto* copy = new std::function<void()>(std::move(work));
    // A message that was not queued never reaches runner_proc, so the copy is freed here.
    if (!PostMessageA(m_runner, post_request, 0, LPARAM(copy)))
        delete copy;
}

void OtherApp::end()
{
    // Lets the destructor follow an explicit end().
    if (!m_thread)
        return;
    // A window can be destroyed only by the thread that created it.
    run([this] { DestroyWindow(m_runner); });
    // The ending thread may still send to ours (activation moves here, for
    // one), so ours keeps answering while it waits.
    MSG msg;
    // PeekMessageA delivers sent messages; PM_NOREMOVE leaves posted ones queued.
    while (WaitForSingleObject(m_thread, 5) == WAIT_TIMEOUT)
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    CloseHandle(m_thread);
    m_thread = nullptr;
}
