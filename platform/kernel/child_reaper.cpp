// One thread polls a pidfd per child. Where pidfds are missing, each child
// gets a thread of its own that waits for it instead.
#include "kernel/child_reaper.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A negative result, as from a kernel without this call, sends watch_child to its fallback thread.
int open_pidfd(pid_t pid)
{
    // Called directly: this C library's header lacks C linkage for it.
    return int(syscall(SYS_pidfd_open, pid, 0));
}

// Blocks until the child ends and collects it. A child ended by signal 9 gives 137.
DWORD wait_for_exit_code(pid_t pid)
{
    int status = 0;
    pid_t got;
    // A signal handler can interrupt the wait without the child having ended, so it is repeated.
    do {
        got = waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    // Nothing to collect when SIGCHLD is ignored: the child reaped itself.
    if (got != pid)
        return 0;
    if (WIFEXITED(status))
        return DWORD(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return DWORD(128 + WTERMSIG(status));
    return 0;
}

struct Watch {
    pid_t pid = 0;
    std::function<void(DWORD)> ended;
};

class ChildReaper {
public:
    static ChildReaper* the()
    {
        // Never destroyed: its thread outlives static destruction.
        static ChildReaper* reaper = start();
        return reaper;
    }

    // The watch is stored before the wake-up is sent, so that the thread finds it when it rebuilds
    // its list.
    void add(int pidfd, Watch watch)
    {
        {
            std::lock_guard lock(m_mutex);
            m_watches.emplace(pidfd, std::move(watch));
        }
        // poll waits without a time limit on the list it was given; without this write a new child
        // would go unnoticed until some other event.
        uint64_t one = 1;
        ssize_t ignored = write(m_wake, &one, sizeof one);
        (void)ignored;
    }

private:
    static ChildReaper* start()
    {
        int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake < 0)
            return nullptr;
        auto* reaper = new ChildReaper(wake);
        try {
            std::thread([reaper] { reaper->run(); }).detach();
        } catch (const std::system_error&) {
            close(wake);
            delete reaper;
            // The null is kept in the static pointer of the(), so the thread is not tried again
            // and later children use the fallback.
            return nullptr;
        }
        return reaper;
    }

    explicit ChildReaper(int wake)
        : m_wake(wake)
    {
    }

    [[noreturn]] void run()
    {
        std::vector<pollfd> fds;
        for (;;) {
            // Rebuilt each round, since add and collect change the watches. Slot 0 is the wake
            // descriptor and the children start at slot 1.
            fds.assign(1, pollfd { m_wake, POLLIN, 0 });
            {
                std::lock_guard lock(m_mutex);
                for (const auto& entry : m_watches)
                    fds.push_back(pollfd { entry.first, POLLIN, 0 });
            }
            if (poll(fds.data(), fds.size(), -1) < 0)
                continue;
            if (fds[0].revents) {
                uint64_t count;
                // Reading resets the counter to zero, or poll would return at once forever.
                // Several additions may be answered by one wake-up.
                ssize_t ignored = read(m_wake, &count, sizeof count);
                (void)ignored;
            }
            for (size_t i = 1; i < fds.size(); ++i) {
                if (fds[i].revents)
                    collect(fds[i].fd);
            }
        }
    }

    void collect(int pidfd)
    {
        Watch watch;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_watches.find(pidfd);
            if (it == m_watches.end())
                return;
            // Taken out under the lock, but called after it is released, so the callback may
            // itself start watching another child without a deadlock.
            watch = std::move(it->second);
            m_watches.erase(it);
        }
        DWORD code = wait_for_exit_code(watch.pid);
        // Closed only after the map entry is erased: the number can be given to a new pidfd at
        // once, and emplace would not replace an old entry.
        close(pidfd);
        watch.ended(code);
    }

    int m_wake;
    std::mutex m_mutex;
    std::map<int, Watch> m_watches;
};

} // namespace

void watch_child(pid_t pid, std::function<void(DWORD exit_code)> ended)
{
    ChildReaper* reaper = ChildReaper::the();
    // Without a reaper or a pidfd the value is -1, which selects the thread per child below.
    int pidfd = reaper ? open_pidfd(pid) : -1;
    if (pidfd >= 0) {
        reaper->add(pidfd, Watch { pid, std::move(ended) });
        return;
    }
    try {
        std::thread([pid, ended = std::move(ended)] { ended(wait_for_exit_code(pid)); }).detach();
    } catch (const std::system_error&) {
        // Without a thread to wait, the child is collected at our own exit.
    }
}
