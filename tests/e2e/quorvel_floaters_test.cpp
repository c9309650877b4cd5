// What the user does with a floater of the running program: a click starts
// its program, a file dropped on it opens with that program, a drag moves
// it, and a right click opens its configuration.
#include "quorvel_fixture.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

class QuorvelFloatersTest : public QuorvelTest {
protected:
    void TearDown() override
    {
        for (pid_t pid : m_started)
            kill(pid, SIGKILL);
        QuorvelTest::TearDown();
    }

    bool has_line(const std::string& name, const std::string& line)
    {
        return dir().exists(name) && ("\n" + dir().read(name)).find("\n" + line + "\n") != std::string::npos;
    }

    // The x_window helper's window with that title, or None.
    ::Window helper_window(const std::string& title)
    {
        std::vector<::Window> all;
        collect(server().root(), 0, all);
        for (::Window window : all) {
            XClassHint hint {};
            if (!XGetClassHint(server().probe(), window, &hint))
                continue;
            bool helper = hint.res_class && std::string(hint.res_class) == "XWindowHelper";
            XFree(hint.res_name);
            XFree(hint.res_class);
            char* name = nullptr;
            bool match = helper && XFetchName(server().probe(), window, &name) && name && title == name;
            if (name)
                XFree(name);
            if (match)
                return window;
        }
        return 0;
    }

    // The process ids of the helpers the program started, to end them.
    std::vector<pid_t> m_started;

private:
    void collect(::Window window, int depth, std::vector<::Window>& out)
    {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(server().probe(), window, &root, &parent, &children, &count))
            return;
        for (unsigned i = 0; i < count; ++i) {
            out.push_back(children[i]);
            if (depth < 2)
                collect(children[i], depth + 1, out);
        }
        if (children)
            XFree(children);
    }
};

TEST_P(QuorvelFloatersTest, AClickStartsTheProgramInItsDirectoryWithItsArguments)
{
    std::string work = dir().file("work dir");
    mkdir(work.c_str(), 0755);
    FloaterLine echo = echo_floater(100, 80, dir().file("clicked.txt") + " second");
    echo.directory = work;
    write_floaters({ echo });
    start_with_floaters({ { 100, 80 } });

    click(100 + 18, 80 + 18);
    ASSERT_TRUE(wait_for([&] { return has_line("clicked.txt", "arg second"); }));
    EXPECT_TRUE(has_line("clicked.txt", "cwd " + work));
    EXPECT_TRUE(has_line("clicked.txt", "arg " + dir().file("clicked.txt")));
    // A click is no drag: the floater stays and the file is not rewritten.
    EXPECT_TRUE(floater_at(100, 80));
}

TEST_P(QuorvelFloatersTest, TheMinimisedShowCodeStartsTheFirstWindowMinimised)
{
    std::string program = helper_program("x_window");
    write_floaters({
        { "Normal", program, "Normal " + dir().file("normal.pid"), dir().path(), 40, 40, '0' },
        { "Small", program, "Small " + dir().file("small.pid"), dir().path(), 140, 40, '-' },
    });
    start_with_floaters({ { 40, 40 }, { 140, 40 } });

    struct Start {
        const char* title;
        const char* marker;
        int x;
    };
    for (Start start : { Start { "Normal", "normal.pid", 58 }, Start { "Small", "small.pid", 158 } }) {
        click(start.x, 58);
        // The helper has asked for its window to be mapped.
        ASSERT_TRUE(wait_for([&] { return dir().exists(start.marker); }, std::chrono::milliseconds(10000)))
            << start.title;
        m_started.push_back(pid_t(std::atol(dir().read(start.marker).c_str())));
    }
    ::Window normal = 0, small = 0;
    ASSERT_TRUE(wait_for([&] { return (normal = helper_window("Normal")) && (small = helper_window("Small")); }));
    EXPECT_TRUE(wait_for([&] { return server().viewable(normal); }));

    if (GetParam() == Manager::Openbox) {
        EXPECT_TRUE(wait_for([&] {
            std::vector<long> state = server().property_values(small, "WM_STATE");
            return !state.empty() && state[0] == IconicState;
        }));
    } else {
        // No window manager to keep an icon: the window is taken off the
        // screen again.
        EXPECT_TRUE(wait_for([&] { return !server().viewable(small); }));
    }
    sync();
    usleep(200000);
    server().sync();
    EXPECT_FALSE(server().viewable(small));
    EXPECT_TRUE(server().viewable(normal));
}

TEST_P(QuorvelFloatersTest, FilesDroppedOnAFloaterEachStartItsProgram)
{
    std::string work = dir().file("work");
    mkdir(work.c_str(), 0755);
    // echo_state writes what it saw into its first argument: each dropped
    // file receives the state of the copy started with it.
    FloaterLine echo = echo_floater(200, 120, "unused");
    echo.directory = work;
    write_floaters({ echo });
    start_with_floaters({ { 200, 120 } });
    dir().write("first doc.txt", "");
    dir().write("second.txt", "");

    XdndSource source(server().probe());
    std::string uris = "file://" + dir().path() + "/first%20doc.txt\r\nfile://" + dir().file("second.txt") + "\r\n";
    DragResult result = source.drag(floater_window(200, 120), 218, 138, uris);
    EXPECT_TRUE(result.success);
    for (const char* name : { "first doc.txt", "second.txt" }) {
        EXPECT_TRUE(wait_for([&] { return has_line(name, "arg " + dir().file(name)); })) << name;
        EXPECT_TRUE(has_line(name, "cwd " + work)) << name;
        EXPECT_FALSE(has_line(name, "arg unused")) << name;
    }
    // The drop makes no floater of the files.
    EXPECT_EQ(dir().read("quorflt.ini").substr(0, 3), "1\r\n");
    EXPECT_EQ(shown("FloaterWClass").size(), 1u);
}

TEST_P(QuorvelFloatersTest, ADragMovesTheFloaterAndSavesTheFile)
{
    write_floaters({ echo_floater(40, 40, dir().file("clicked.txt")) });
    start_with_floaters({ { 40, 40 } });

    server().move_pointer(58, 58);
    server().button(1, true);
    server().move_pointer(62, 60);
    sync();
    server().move_pointer(300, 200);
    server().button(1, false);
    ASSERT_TRUE(wait_for([&] { return floater_at(300 - 18, 200 - 18); }));
    EXPECT_FALSE(floater_at(40, 40));
    std::string saved;
    EXPECT_TRUE(wait_for([&] {
        saved = dir().read("quorflt.ini");
        return saved.find("\r\n282\r\n182\r\n") != std::string::npos;
    })) << saved;
    // The caption went with it, and the drag started nothing.
    EXPECT_TRUE(wait_for([&] {
        std::vector<Shown> captions = shown("FloaterCapWClass");
        return captions.size() == 1 && captions[0].y == 182 + 37;
    }));
    EXPECT_FALSE(dir().exists("clicked.txt"));
}

TEST_P(QuorvelFloatersTest, ARightClickConfiguresTheFloater)
{
    write_floaters({ echo_floater(60, 60, dir().file("clicked.txt")) });
    start_with_floaters({ { 60, 60 } });
    std::vector<Shown> before = shown("FloaterCapWClass");
    ASSERT_EQ(before.size(), 1u);
    ASSERT_LE(before[0].width, 36);

    click(60 + 18, 60 + 18, 3);
    ASSERT_TRUE(wait_for([&] { return dump().find("\"#32770\" \"Configure\"") != std::string::npos; })) << dump();
    // Typed once the dialog has the keyboard, as a user would.
    EXPECT_TRUE(wait_for([&] { return focused_class() == "#32770"; })) << focused_class();
    sync();
    // The title edit has the focus with its text selected: typing replaces it.
    type("Renamedcaption");
    press_key(XK_Return);
    ASSERT_TRUE(wait_for([&] { return dump().find("\"#32770\"") == std::string::npos; })) << dump();

    std::string saved;
    EXPECT_TRUE(wait_for([&] {
        saved = dir().read("quorflt.ini");
        return saved.substr(0, 17) == "1\r\nRenamedcaption";
    })) << saved;
    // One long word makes the caption wider than the icon, centred under it.
    EXPECT_TRUE(wait_for([&] {
        std::vector<Shown> captions = shown("FloaterCapWClass");
        return captions.size() == 1 && captions[0].width > 36
            && captions[0].x == 60 + (36 - captions[0].width) / 2;
    }));
    EXPECT_FALSE(dir().exists("clicked.txt"));
}

QUORVEL_E2E_SUITE(QuorvelFloatersTest);

} // namespace
