// A channel for end-to-end tests, open only when QUORVEL_TEST_SOCKET names
// a socket path: a Unix socket in a directory that only this user can
// reach, answering clients of the same user. Each request is one line:
//   "sync"  -> "ok\n" once the server has seen everything we sent, its
//              events have reached the window system and the window
//              system is idle; "busy\n" when it did not become idle;
//   "dump"  -> the window tree as QuorTestDumpWindows gives it, as its
//              length in bytes on a line of its own, then the bytes.
// Anything else gets "error\n".
#pragma once

#include <functional>
#include <string>

namespace display::x11 {

class TestChannel {
public:
    using Sync = std::function<bool()>;

    // Starts listening when the environment asks for it; a path it cannot
    // use safely is refused with a message.
    static TestChannel* start_if_asked(Sync sync);

private:
    TestChannel(int listener, std::string path, Sync sync);
    void serve();
    void answer(int client);

    int m_listener = -1;
    std::string m_path;
    Sync m_sync;
};

} // namespace display::x11
