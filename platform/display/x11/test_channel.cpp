/*
 * Listens on a Unix stream socket at a path taken from the environment and answers one-line
 * requests from a thread of its own. start_if_asked() checks the directory and whatever lies at
 * the path, binds, and hands the listener to a new object, whose constructor starts serve(). That
 * loop takes one client at a time and, when the client runs as our user, lets answer() talk to it
 * until it leaves or breaks a rule; a second client waits in the listen queue meanwhile.
 */
#include "display/x11/test_channel.h"

#include <windows.h>
#include <win/testing.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace display::x11 {

namespace {

constexpr size_t kLongestRequest = 64;

bool refuse(const std::string& path, const char* why)
{
    std::fprintf(stderr, "quorvel: test socket %s refused: %s\n", path.c_str(), why);
    return false;
}

// The directory must be ours and closed to everyone else, so that no other
// user can reach the socket or put one of theirs in its place.
bool private_directory(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? std::string(".")
                          : slash == 0                  ? std::string("/")
                                                        : path.substr(0, slash);
    struct stat info {};
    // lstat() does not follow a symbolic link, so a link put in the directory's place fails the
    // S_ISDIR test below.
    if (lstat(directory.c_str(), &info) != 0) {
        // Only the last directory of the path is made; when its parent is missing too, mkdir()
        // fails and the path is refused.
        if (errno != ENOENT || mkdir(directory.c_str(), 0700) != 0)
            return refuse(path, "its directory cannot be made");
        if (lstat(directory.c_str(), &info) != 0)
            return refuse(path, "its directory cannot be read");
    }
    if (!S_ISDIR(info.st_mode))
        return refuse(path, "its directory is not a directory");
    if (info.st_uid != getuid())
        return refuse(path, "its directory belongs to another user");
    // A mode of 0750 gives 0750 & 077 = 050 and is refused; 0700 gives 0 and passes.
    if (info.st_mode & 077)
        return refuse(path, "its directory is open to other users");
    return true;
}

bool send_all(int fd, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL makes a client that has gone an error here; a SIGPIPE would by default end
        // the whole program. A short send is carried on from `sent`.
        ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// The first call asks for the length, the second fills a buffer one byte longer. Should the second
// report more than fits, the text is cut: a buffer of 101 and a report of 150 leave 100.
std::string window_dump()
{
    int length = QuorTestDumpWindows(nullptr, 0);
    std::string text(size_t(length > 0 ? length : 0) + 1, '\0');
    int copied = QuorTestDumpWindows(text.data(), int(text.size()));
    text.resize(size_t(std::min<int>(copied, int(text.size()) - 1)));
    return text;
}

} // namespace

TestChannel* TestChannel::start_if_asked(Sync sync)
{
    const char* asked = std::getenv("QUORVEL_TEST_SOCKET");
    if (!asked || !*asked)
        return nullptr;
    std::string path = asked;
    sockaddr_un address {};
    // The closing zero must fit as well: where sun_path has 108 bytes, the longest path taken has
    // 107.
    if (path.size() >= sizeof address.sun_path) {
        refuse(path, "the path is too long");
        return nullptr;
    }
    if (!private_directory(path))
        return nullptr;
    struct stat existing {};
    if (lstat(path.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            refuse(path, "something else lies there");
            return nullptr;
        }
        // bind() fails on a path that exists, so a socket left from an earlier run has to go
        // first.
        unlink(path.c_str());
    }
    int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        refuse(path, std::strerror(errno));
        return nullptr;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // The private directory keeps others out until the mode is set.
    int bound = bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (bound != 0 || chmod(path.c_str(), 0600) != 0 || listen(listener, 4) != 0) {
        refuse(path, std::strerror(errno));
        close(listener);
        return nullptr;
    }
    return new TestChannel(listener, path, std::move(sync));
}

TestChannel::TestChannel(int listener, std::string path, Sync sync)
    : m_listener(listener)
    , m_path(std::move(path))
    , m_sync(std::move(sync))
{
    // The detached thread works on this object, which must stay alive as long as serve() runs.
    std::thread([this] { serve(); }).detach();
}

void TestChannel::serve()
{
    for (;;) {
        int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        ucred peer {};
        socklen_t size = sizeof peer;
        if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid())
            answer(client);
        close(client);
    }
}

void TestChannel::answer(int client)
{
    std::string pending;
    char buffer[256];
    for (;;) {
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string request = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!request.empty() && request.back() == '\r')
                request.pop_back();
            std::string reply;
            if (request == "sync") {
                reply = m_sync() ? "ok\n" : "busy\n";
            } else if (request == "dump") {
                std::string dump = window_dump();
                reply = std::to_string(dump.size()) + "\n" + dump;
            } else {
                reply = "error\n";
            }
            if (!send_all(client, reply))
                return;
        }
        // No whole line is left in `pending` here, so this bounds an unfinished one: 64 bytes may
        // wait for their newline, 65 end the conversation.
        if (pending.size() > kLongestRequest)
            return;
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        pending.append(buffer, size_t(n));
    }
}

} // namespace display::x11
