#include "kernel/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

namespace kernel {

namespace {

int g_pipe[2] { -1, -1 };

void on_signal(int)
{
    int saved = errno;
    char byte = 1;
    ssize_t written = write(g_pipe[1], &byte, 1);
    (void)written;  // a full pipe has woken the watcher already
    errno = saved;
}

// Takes the signal only where its disposition is still the default one.
bool catch_signal(int number)
{
    struct sigaction current {};
    if (sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL
        || (current.sa_flags & SA_SIGINFO))
        return false;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    return sigaction(number, &action, nullptr) == 0;
}

} // namespace

void watch_termination_signals(std::function<void()> ended)
{
    static std::once_flag once;
    std::call_once(once, [&] {
        if (pipe2(g_pipe, O_CLOEXEC) != 0)
            return;
        fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
        // The watcher must exist before a signal can be caught.
        std::thread([ended = std::move(ended)] {
            char byte;
            ssize_t got;
            do {
                got = read(g_pipe[0], &byte, 1);
            } while (got < 0 && errno == EINTR);
            if (got == 1)
                ended();
        }).detach();
        catch_signal(SIGTERM);
        catch_signal(SIGHUP);
    });
}

} // namespace kernel
