// A program started with a show state (CreateProcessA's wShowWindow) has its
// first window shown that way, with and without a window manager, whether
// it maps its window at once or later, and whether the display holds the
// root's redirection (a creation hook for all threads) or not.
#include "client_program.h"
#include "x11_fixture.h"

#include "support/temp_dir.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// Each value has its own test in the switch below: Shown is a viewable window, Iconic comes from
// WM_STATE, Maximized from _NET_WM_STATE or from geometry, and Hidden needs a mapping followed by
// an unmapping.
enum class Expect { Shown, Iconic, Maximized, Hidden };

// xterm maps its window a while after it made it; x_window maps it in the
// same breath, before the display can hear that it exists.
enum class Program { Xterm, AtOnce };

// Filled by aggregate initialisation, so the member order is the column order of kCases. A row
// that sets hooked has to spell out program as well.
struct ShowCase {
    const char* name;
    Manager manager;
    WORD show;
    Expect expect;
    Program program = Program::Xterm;
    bool hooked = false;
};

// Changes nothing on the way: the test needs the hook to be installed, not to act.
LRESULT CALLBACK pass_hook(int code, WPARAM wParam, LPARAM lParam)
{
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ShowCase& c, std::ostream* out)
{
    *out << c.name;
}

class X11ShowStateTest : public X11Test, public ::testing::WithParamInterface<ShowCase> {
protected:
    void SetUp() override { start(GetParam().manager); }

    // The hook and the program go first, while the server they depend on still runs; the base
    // class comes last.
    void TearDown() override
    {
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
        m_program.stop();
        X11Test::TearDown();
    }

    bool start_program(WORD show, Program program)
    {
        STARTUPINFOA startup {};
        startup.cb = sizeof startup;
        // wShowWindow counts only when this flag is set. SW_HIDE is 0, so without the flag it
        // could not be told from a field left empty.
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = show;
        std::string command = program == Program::Xterm
            ? std::string("xterm -geometry 40x10+30+40")
            : helper_program("x_window") + " Started " + m_dir.file("started.pid");
        return m_program.start(command, &startup);
    }

    // The program's window that carries its process id, or None.
    ::Window program_window()
    {
        std::vector<::Window> found;
        find_with_pid(server().root(), 0, found);
        return found.empty() ? None : found.front();
    }

    // The property is a list of atoms. A window without it gives an empty list, hence false.
    bool has_state(::Window window, const char* atom)
    {
        std::vector<long> states = server().property_values(window, "_NET_WM_STATE");
        return std::find(states.begin(), states.end(), long(server().atom(atom))) != states.end();
    }

private:
    // Searches depth first, because a window manager may put the program's window inside a frame
    // of its own. The root's children are looked at with depth 0 and the last descent is made from
    // depth 2 to 3, so four levels below the root are covered. A window that matches is not
    // searched further.
    void find_with_pid(::Window window, int depth, std::vector<::Window>& found)
    {
        ::Window root = None, parent = None;
        ::Window* children = nullptr;
        unsigned count = 0;
        // A window can vanish between being listed and being asked; its branch is then skipped.
        if (!XQueryTree(server().probe(), window, &root, &parent, &children, &count))
            return;
        for (unsigned i = 0; i < count; ++i) {
            std::vector<long> pid = server().property_values(children[i], "_NET_WM_PID");
            if (!pid.empty() && pid[0] == long(m_program.pid()))
                found.push_back(children[i]);
            else if (depth < 3)
                find_with_pid(children[i], depth + 1, found);
        }
        if (children)
            XFree(children);
    }

    // Declared before m_program and so destroyed after it: the directory outlives the object for
    // the program that was given a path in it.
    TempDir m_dir;
    ClientProgram m_program;

protected:
    // Null while no hook is installed, which is what TearDown checks.
    HHOOK m_hook = nullptr;
};

TEST_P(X11ShowStateTest, TheFirstWindowTakesTheState)
{
    const ShowCase& c = GetParam();
    Display* probe = server().probe();
    // Every mapping and unmapping at the top of the tree, to tell "hidden"
    // from "not shown yet".
    XSelectInput(probe, server().root(), SubstructureNotifyMask);
    if (c.hooked) {
        // Thread id 0 asks for a hook on all threads.
        m_hook = SetWindowsHookExA(WH_CALLWNDPROC, pass_hook, nullptr, 0);
        ASSERT_NE(m_hook, nullptr);
        // The display took the root's redirection, and the manager
        // selection with it.
        ASSERT_TRUE(wait_for([&] {
            return XGetSelectionOwner(probe, server().atom("WM_S0")) != None;
        }));
    }
    // The event selection must have reached the server before the program starts, or its first
    // MapNotify could be missed.
    server().sync();
    ASSERT_TRUE(start_program(c.show, c.program));

    bool mapped = false, unmapped = false;
    // Drains what has arrived without blocking. An unmapping counts only after a mapping: Unmap,
    // Map, Unmap sets unmapped at the third event. Both flags are about any child of the root, not
    // about one window.
    auto watch = [&] {
        while (XPending(probe)) {
            XEvent event;
            XNextEvent(probe, &event);
            mapped = mapped || event.type == MapNotify;
            unmapped = unmapped || (mapped && event.type == UnmapNotify);
        }
    };
    ::Window window = None;
    // Waiting for a mapping as well as for the window keeps the "not viewable" checks below from
    // passing merely because nothing has been shown yet.
    ASSERT_TRUE(wait_for(
        [&] {
            watch();
            window = program_window();
            return window != None && mapped;
        },
        std::chrono::milliseconds(10000)));

    switch (c.expect) {
    case Expect::Shown:
        ASSERT_TRUE(wait_for([&] { return server().viewable(window); }));
        // Nothing takes it away afterwards.
        sync();
        server().sync();
        EXPECT_TRUE(server().viewable(window));
        break;
    case Expect::Iconic:
        // WM_STATE is written by a window manager, so this expectation fits only the rows that run
        // Openbox.
        EXPECT_TRUE(wait_for([&] {
            std::vector<long> state = server().property_values(window, "WM_STATE");
            return !state.empty() && state[0] == IconicState;
        }));
        EXPECT_FALSE(server().viewable(window));
        break;
    case Expect::Maximized:
        // Openbox reports each direction by an atom of its own, and a window maximized in one
        // direction only must not pass.
        if (c.manager == Manager::Openbox) {
            EXPECT_TRUE(wait_for([&] {
                return has_state(window, "_NET_WM_STATE_MAXIMIZED_VERT")
                    && has_state(window, "_NET_WM_STATE_MAXIMIZED_HORZ");
            }));
        } else {
            // The window and its border cover the screen.
            int x = 0, y = 0, width = 0, height = 0;
            // geometry() gives the origin inside the border and a size without it. With a border
            // of 4, x is 4 and width 1016, and 2 * 4 + 1016 is 1024. A centred window 400 wide at
            // x 312 also adds up to 1024; x < 10 rules it out.
            EXPECT_TRUE(wait_for([&] {
                return server().geometry(window, x, y, width, height) && 2 * x + width == 1024
                    && 2 * y + height == 768 && x < 10;
            })) << x << "," << y << " " << width << "x" << height;
        }
        break;
    case Expect::Hidden:
        // The unmapping may come after the first wait has ended, so the events are still drained
        // here.
        EXPECT_TRUE(wait_for([&] {
            watch();
            return unmapped && !server().viewable(window);
        }));
        break;
    }
}

// The expected result depends on the manager too: a minimized window is Iconic under Openbox and
// Hidden without one. The hooked rows run without a manager, since Openbox would own WM_S0 itself
// and meet the wait for an owner at once.
const ShowCase kCases[] = {
    { "NormalWithoutWindowManager", Manager::Without, SW_SHOWNORMAL, Expect::Shown },
    { "MaximizedWithoutWindowManager", Manager::Without, SW_SHOWMAXIMIZED, Expect::Maximized },
    { "HiddenWithoutWindowManager", Manager::Without, SW_HIDE, Expect::Hidden },
    { "MinimizedWithoutWindowManager", Manager::Without, SW_SHOWMINNOACTIVE, Expect::Hidden },
    { "NormalWithOpenbox", Manager::Openbox, SW_SHOWNORMAL, Expect::Shown },
    { "MinimizedWithOpenbox", Manager::Openbox, SW_SHOWMINIMIZED, Expect::Iconic },
    { "MaximizedWithOpenbox", Manager::Openbox, SW_SHOWMAXIMIZED, Expect::Maximized },
    { "HiddenWithOpenbox", Manager::Openbox, SW_HIDE, Expect::Hidden },
    { "MinimizedAtOnceWithoutWindowManager", Manager::Without, SW_SHOWMINIMIZED, Expect::Hidden, Program::AtOnce },
    { "MaximizedAtOnceWithoutWindowManager", Manager::Without, SW_SHOWMAXIMIZED, Expect::Maximized,
      Program::AtOnce },
    { "NormalAtOnceWithoutWindowManager", Manager::Without, SW_SHOWNORMAL, Expect::Shown, Program::AtOnce },
    { "MinimizedAtOnceWithOpenbox", Manager::Openbox, SW_SHOWMINNOACTIVE, Expect::Iconic, Program::AtOnce },
    { "MinimizedHoldingTheRoot", Manager::Without, SW_SHOWMINIMIZED, Expect::Hidden, Program::Xterm, true },
    { "MaximizedHoldingTheRoot", Manager::Without, SW_SHOWMAXIMIZED, Expect::Maximized, Program::Xterm, true },
    { "HiddenAtOnceHoldingTheRoot", Manager::Without, SW_HIDE, Expect::Hidden, Program::AtOnce, true },
    { "MaximizedAtOnceHoldingTheRoot", Manager::Without, SW_SHOWMAXIMIZED, Expect::Maximized, Program::AtOnce,
      true },
    { "NormalAtOnceHoldingTheRoot", Manager::Without, SW_SHOWNORMAL, Expect::Shown, Program::AtOnce, true },
};

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(States, X11ShowStateTest, ::testing::ValuesIn(kCases),
                         [](const auto& show) { return std::string(show.param.name); });

} // namespace
