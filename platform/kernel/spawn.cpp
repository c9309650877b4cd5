/*
 * Forks a child that becomes the requested program, and tells the parent whether that worked. The
 * answer comes through a close-on-exec pipe: a successful execve closes the write end, so the
 * parent reads end of file, while a failed step sends a ChildFailure first. The argument and
 * environment arrays are built before the fork, because the child must not allocate.
 */
#include "kernel/spawn.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

struct ChildFailure {
    SpawnResult::Stage stage;
    int error;
};

// The pointers borrow from `texts`, which must stay unchanged until execve. The null at the end is
// how execve finds the end of the array.
std::vector<char*> pointers_to(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Everything from here to execve runs in the child of a process that may
// have many threads: only async-signal-safe calls, no allocation.
[[noreturn]] void report_and_exit(int pipe, SpawnResult::Stage stage, int error)
{
    ChildFailure failure { stage, error };
    ssize_t ignored = write(pipe, &failure, sizeof failure);
    (void)ignored;
    // Unlike exit(), this runs no atexit handlers and flushes no stdio buffers, which are copies
    // of the parent's.
    _exit(127);
}

void close_inherited_descriptors(int keep)
{
    // Marked rather than closed, so that the error pipe (itself close-on-exec)
    // stays open until execve.
    if (close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // Without close_range the descriptors are really closed, so `keep` must be spared. A limit of
    // 1024 closes 3 to 1023; an unlimited or huge one stops at 1048575.
    rlimit limit;
    int last = (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                && limit.rlim_cur < (1u << 20))
        ? int(limit.rlim_cur)
        : (1 << 20);
    for (int fd = 3; fd < last; ++fd) {
        if (fd != keep)
            close(fd);
    }
}

[[noreturn]] void run_child(const SpawnRequest& request, char* const* argv, char* const* envp,
                            int pipe)
{
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    // execve resets caught signals by itself but leaves ignored ones ignored. This must come
    // before the mask is lifted, or a pending signal would run a handler of the parent's in the
    // child.
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig != SIGKILL && sig != SIGSTOP)
            sigaction(sig, &default_action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    // A relative program path is looked up after this step, so it would start from the new
    // directory.
    if (request.directory && chdir(request.directory->c_str()) != 0)
        report_and_exit(pipe, SpawnResult::Stage::Directory, errno);
    close_inherited_descriptors(pipe);
    execve(request.program.c_str(), argv, envp);
    report_and_exit(pipe, SpawnResult::Stage::Executing, errno);
}

// Returns less than `size` when the pipe ends early, which is how the caller recognises success.
ssize_t read_fully(int fd, void* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, static_cast<char*>(buffer) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? n : ssize_t(done);
        done += size_t(n);
    }
    return ssize_t(done);
}

} // namespace

SpawnResult spawn_program(const SpawnRequest& request, const std::function<void(pid_t)>& forked)
{
    std::vector<char*> argv = pointers_to(request.arguments);
    std::vector<char*> envp = pointers_to(request.environment);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return { -1, SpawnResult::Stage::Forking, errno };

    // No handler of ours may run in the child before it resets them.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pid_t pid = fork();
    if (pid == 0)
        run_child(request, argv.data(), envp.data(), fds[1]);
    int fork_error = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // While the parent held its own copy of the write end, the read below would never see end of
    // file.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return { -1, SpawnResult::Stage::Forking, fork_error };
    }

    if (forked)
        forked(pid);
    ChildFailure failure {};
    ssize_t got = read_fully(fds[0], &failure, sizeof failure);
    close(fds[0]);
    if (got != ssize_t(sizeof failure))
        return { pid, SpawnResult::Stage::Started, 0 };
    // Reaps the failed child, so that no zombie is left.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return { -1, failure.stage, failure.error };
}
