// The window system on a private X server: windows live on a thread of
// their own ("the application"), and the test waits for the program as an
// outside test would, through the test socket's sync round trip.
#pragma once

// GoogleTest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include "support/other_app.h"
#include "support/temp_dir.h"
#include "x_server.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using Manager = XServer::WindowManager;

// Names the cases of a test run with and without a window manager.
inline std::string manager_name(const ::testing::TestParamInfo<Manager>& info)
{
    return info.param == Manager::Openbox ? "Openbox" : "NoWindowManager";
}

struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class X11Test : public ::testing::Test {
protected:
    // Starts the server (and window manager) and the application thread;
    // `before` runs once the server is up and before the program connects.
    // Without `channel`, no test socket is expected to open.
    void start(Manager manager = Manager::Without, const std::function<void()>& before = {},
               bool channel = true);
    void TearDown() override;
    // For a test of screen size changes: called before start().
    void use_resizable_screen() { m_screen = XServer::Screen::Resizable; }
    // For a server that offers no shared memory: called before start().
    void use_server_without_shared_memory() { m_shared_memory = false; }

    XServer& server() { return *m_server; }
    OtherApp& app() { return *m_app; }
    std::string socket_path() const { return m_dir.file("channel/socket"); }

    // One request over the test socket and its whole answer.
    std::string ask(const std::string& request);
    // The X server, the window system and the application are all done.
    void sync() { ASSERT_EQ(ask("sync"), "ok\n"); }

    // A window of the logging class, made and shown on the application's
    // thread; `title` finds its X window.
    HWND make_window(const char* title, DWORD style, int x, int y, int width, int height,
                     HWND owner = nullptr, DWORD ex_style = 0);
    // Our X window with this title (_NET_WM_NAME), or None.
    ::Window x_window(const std::string& title);

    std::vector<Logged> logged(UINT first, UINT last, HWND window = nullptr) const;
    void forget_logged();

    RECT window_rect(HWND window);

    // The window's pixels as the window system drew them, rows top to
    // bottom, 0xRRGGBB.
    std::vector<unsigned long> backing_pixels(HWND window, int width, int height);

private:
    TempWindowsDir m_dir;
    XServer::Screen m_screen = XServer::Screen::Fixed;
    bool m_shared_memory = true;
    std::unique_ptr<XServer> m_server;
    std::unique_ptr<OtherApp> m_app;
};

// How many pixels differ (all of them when the sizes differ).
size_t mismatches(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b);

// Sends one request on a fresh connection to a test socket and reads the
// answer ("" when none came).
std::string ask_test_socket(const std::string& path, const std::string& request);
