// The test socket: its answers, and the places it refuses to open.
#include "x11_fixture.h"

#include <sys/stat.h>

namespace {

// Starts the application through the fixture and examines its socket from outside: the form of its
// replies, the permission bits of the socket and its directory, and the absence of a socket when
// the directory already exists with mode 0755.
class X11ChannelTest : public X11Test {};

TEST_F(X11ChannelTest, DumpGivesTheWindowTree)
{
    start();
    make_window("Dumped", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    sync();
    std::string answer = ask("dump");
    size_t line = answer.find('\n');
    ASSERT_NE(line, std::string::npos);
    std::string body = answer.substr(line + 1);
    // The reply opens with a decimal byte count on a line of its own, so a truncated or overlong
    // body shows as a mismatch.
    EXPECT_EQ(std::stoul(answer.substr(0, line)), body.size());
    EXPECT_NE(body.find("\"X11TestLogClass\" \"Dumped\" (100,100)-(400,300) visible"), std::string::npos)
        << body;
    EXPECT_EQ(ask("what"), "error\n");
}

TEST_F(X11ChannelTest, SocketIsClosedToOthers)
{
    start();
    struct stat info {};
    ASSERT_EQ(stat(socket_path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string directory = socket_path().substr(0, socket_path().rfind('/'));
    ASSERT_EQ(stat(directory.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(X11ChannelTest, ADirectoryOthersCanReachIsRefused)
{
    std::string directory = socket_path().substr(0, socket_path().rfind('/'));
    ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
    // The umask can take bits from the mode given to mkdir; chmod sets exactly 0755, and does so
    // before start() looks at the directory.
    ASSERT_EQ(chmod(directory.c_str(), 0755), 0);
    start(Manager::Without, {}, false);
    struct stat info {};
    EXPECT_NE(stat(socket_path().c_str(), &info), 0);
}

} // namespace
