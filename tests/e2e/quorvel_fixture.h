// The program itself, build/quorvel, on a private X server, with or without
// a window manager: a floater file written for it, its windows as the
// server has them, the user played through XTest, and its test socket.
#pragma once

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "x_server.h"
#include "xdnd_source.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

using Manager = XServer::WindowManager;

struct FloaterLine {
    std::string title;
    std::string program;
    std::string arguments;
    std::string directory;
    int x = 0, y = 0;
    char show = '0';
};

struct Shown {
    ::Window window;
    int x, y, width, height;
};

class QuorvelTest : public ::testing::TestWithParam<Manager> {
protected:
    void SetUp() override;
    void TearDown() override;

    TempWindowsDir& dir() { return m_dir; }
    XServer& server() { return *m_server; }

    // The floater file in the Windows directory.
    void write_floaters(const std::vector<FloaterLine>& floaters);
    // An echo_state floater at x, y that writes what it saw into `output`.
    FloaterLine echo_floater(int x, int y, const std::string& output) const;

    // Starts quorvel; with `channel` it opens its test socket, and the
    // call returns once it answers.
    pid_t start_quorvel(bool channel = true);
    // Starts the first instance, kept in m_pid, and waits until the
    // floaters of `places` show.
    void start_with_floaters(const std::vector<std::pair<int, int>>& places);
    // Its exit code, or -1 when it did not end within the bound.
    static int wait_exit(pid_t pid, int bound_ms = 5000);

    // Our viewable windows of that class.
    std::vector<Shown> shown(const std::string& klass);
    bool floater_at(int x, int y);
    ::Window floater_window(int x, int y);
    // The class of the window that has the keyboard, as the server has it.
    std::string focused_class();

    // The test socket of the running instance.
    std::string ask(const std::string& request);
    void sync();
    std::string dump();

    // A press and release of the button at a screen point.
    void click(int x, int y, unsigned button = 1);
    void type(const std::string& text);
    void press_key(KeySym key);

    // With QUORVEL_SCREENSHOT_DIR set, the screen as a PNG there.
    void save_screenshot(const char* name);

    pid_t m_pid = -1;

private:
    std::string socket_path() const { return m_dir.file("channel/socket"); }

    TempWindowsDir m_dir;
    std::unique_ptr<XServer> m_server;
};

// Every case runs with and without Openbox.
#define QUORVEL_E2E_SUITE(fixture)                                                                         \
    INSTANTIATE_TEST_SUITE_P(Managers, fixture, ::testing::Values(Manager::Without, Manager::Openbox),      \
                             [](const ::testing::TestParamInfo<Manager>& param) {                            \
                                 return std::string(param.param == Manager::Openbox ? "Openbox"              \
                                                                                    : "NoWindowManager");   \
                             })
