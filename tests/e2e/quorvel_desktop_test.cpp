// The program itself: its floaters from the floater file, one instance per
// display, files dropped on the empty desktop, and the end of the session.
#include "quorvel_fixture.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class QuorvelDesktopTest : public QuorvelTest {};

TEST_P(QuorvelDesktopTest, ShowsItsFloatersAndRunsOncePerDisplay)
{
    FloaterLine tools = echo_floater(140, 60, dir().file("echo.txt"));
    tools.title = "Tools";
    write_floaters({ echo_floater(40, 40, dir().file("echo.txt")), tools });
    start_with_floaters({ { 40, 40 }, { 140, 60 } });
    // Each floater has its caption below it.
    EXPECT_TRUE(wait_for([&] { return shown("FloaterCapWClass").size() == 2; }));
    ASSERT_EQ(shown("QuorMainWClass").size(), 1u);
    usleep(300000);
    save_screenshot("desktop.png");

    pid_t second = start_quorvel(false);
    EXPECT_EQ(wait_exit(second), 0);
    EXPECT_EQ(shown("QuorMainWClass").size(), 1u);
    EXPECT_TRUE(floater_at(40, 40));

    // The end of the session: torn down in order and a clean exit.
    ASSERT_EQ(kill(m_pid, SIGTERM), 0);
    EXPECT_EQ(wait_exit(m_pid), 0);
    m_pid = -1;
    server().sync();
    EXPECT_TRUE(shown("FloaterWClass").empty());
}

TEST_P(QuorvelDesktopTest, AFileDroppedOnTheEmptyDesktopBecomesAFloaterThere)
{
    write_floaters({ echo_floater(40, 40, dir().file("echo.txt")) });
    start_with_floaters({ { 40, 40 } });
    ASSERT_EQ(shown("QuorMainWClass").size(), 1u);
    std::string dropped = dir().file("Dropped Tool");
    dir().write("Dropped Tool", "#!/bin/sh\n");
    chmod(dropped.c_str(), 0755);

    XdndSource source(server().probe());
    DragResult result = source.drag(shown("QuorMainWClass")[0].window, 300, 250,
                                    "file://" + std::string(dropped).replace(dropped.find(' '), 1, "%20") + "\r\n");
    EXPECT_TRUE(result.success);
    EXPECT_TRUE(wait_for([&] { return floater_at(300 - 18, 250 - 18); }));
    // The file is written right after the floater's windows are made.
    std::string saved;
    EXPECT_TRUE(wait_for([&] { return (saved = dir().read("quorflt.ini")).substr(0, 3) == "2\r\n"; }));
    EXPECT_NE(saved.find("\r\nDropped Tool\r\n"), std::string::npos);
    EXPECT_NE(saved.find(dropped), std::string::npos);
}

QUORVEL_E2E_SUITE(QuorvelDesktopTest);

} // namespace
