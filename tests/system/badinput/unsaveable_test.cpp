// A Windows directory that cannot take the floater file: read-only, full,
// or a file-size limit. Adding, moving, editing and deleting a floater each
// say that the file cannot be saved, keep the change in memory, and leave
// the old file whole and unchanged, with nothing beside it; the next save
// that can be made writes the change.
#include "system/floaters/floater_fixture.h"

#include "support/child_process.h"

#include "resources/quordlg.h"
#include "shell/desktop_surface.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>

namespace {

enum class Trouble { ReadOnly, Full, SizeLimit };
enum class Change { Add, Move, Edit, Delete };

class Unsaveable : public FloaterTest, public ::testing::WithParamInterface<std::tuple<Trouble, Change>> {
protected:
    void TearDown() override
    {
        lift();
        FloaterTest::TearDown();
        if (m_mounted)
            umount2(dir().path().c_str(), MNT_DETACH);
    }

    // The Windows directory becomes a small file system of its own, in a
    // mount namespace of this test's; false when the test may not mount.
    bool mount_windows_dir(std::string* why)
    {
        if (unshare(CLONE_NEWNS) != 0) {
            *why = std::string("cannot make a mount namespace: ") + std::strerror(errno);
            return false;
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", dir().path().c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0) {
            *why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return false;
        }
        m_mounted = true;
        return true;
    }

    // Fills the Windows directory's file system to the last byte.
    void fill()
    {
        int fd = open(dir().file("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        char block[4096];
        std::memset(block, 'f', sizeof block);
        while (write(fd, block, sizeof block) > 0) {
        }
        while (write(fd, block, 1) > 0) {
        }
        close(fd);
    }

    void impose(Trouble trouble)
    {
        m_trouble = trouble;
        switch (trouble) {
        case Trouble::ReadOnly:
            ASSERT_EQ(chmod(dir().path().c_str(), 0500), 0);
            // The superuser ignores permission bits unless the floaters'
            // thread gives that up.
            on_shell([] { drop_permission_override(); });
            break;
        case Trouble::Full:
            fill();
            break;
        case Trouble::SizeLimit: {
            // Writing past the limit then fails with EFBIG instead of ending
            // the process.
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &m_limit);
            rlimit small = m_limit;
            small.rlim_cur = 16;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            break;
        }
        }
        m_imposed = true;
    }

    void lift()
    {
        if (!m_imposed)
            return;
        m_imposed = false;
        switch (m_trouble) {
        case Trouble::ReadOnly:
            chmod(dir().path().c_str(), 0700);
            break;
        case Trouble::Full:
            unlink(dir().file("filler").c_str());
            break;
        case Trouble::SizeLimit:
            setrlimit(RLIMIT_FSIZE, &m_limit);
            break;
        }
    }

    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& item : std::filesystem::directory_iterator(dir().path()))
            found.insert(item.path().filename().string());
        return found;
    }

    HWND configure(int x, int y)
    {
        EXPECT_TRUE(QuorTestClick(x, y, QUOR_TEST_RIGHT));
        pump();
        return FindWindowA("#32770", "Configure");
    }
    static void press_button(HWND dialog, int id)
    {
        ASSERT_TRUE(PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id))));
        pump();
    }

private:
    bool m_mounted = false;
    bool m_imposed = false;
    Trouble m_trouble = Trouble::ReadOnly;
    rlimit m_limit {};
};

// Two floaters, A at (100, 100) and B at (300, 100), in a spelling that no
// save writes, so that any rewrite would show.
const std::string kOldFile = "2 \r\nA\r\n\r\n/bin/a\r\n\r\n\r\n0\r\n48\r\n+100\r\n100\r\n0\r\n"
                             "B\r\n\r\n/bin/b\r\n\r\n\r\n0\r\n48\r\n300\r\n+100\r\n0\r\n";

TEST_P(Unsaveable, TheChangeIsReportedAndTheOldFileStays)
{
    auto [trouble, change] = GetParam();
    if (trouble == Trouble::Full) {
        std::string why;
        if (!mount_windows_dir(&why))
            GTEST_SKIP() << why;
    }
    write_floater_file(kOldFile);
    start_floaters();
    ASSERT_EQ(table().size(), 2u);
    const std::set<std::string> before = names();
    impose(trouble);

    switch (change) {
    case Change::Add: {
        auto* added = new AppEntry(entry("C", 500, 100, "/bin/c"));
        HWND surface_window = surface();
        post_shell([=] { DesktopWndProc(surface_window, WM_ADDENTRY, 0, LPARAM(added)); });
        pump();
        break;
    }
    case Change::Move:
        ASSERT_TRUE(QuorTestMouseMove(118, 118));
        ASSERT_TRUE(QuorTestMouseButton(QUOR_TEST_LEFT, TRUE));
        pump();
        ASSERT_TRUE(QuorTestMouseMove(121, 121));
        pump();
        ASSERT_TRUE(QuorTestMouseMove(518, 418));
        pump();
        ASSERT_TRUE(QuorTestMouseButton(QUOR_TEST_LEFT, FALSE));
        pump();
        break;
    case Change::Edit: {
        HWND dialog = configure(118, 118);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(SetDlgItemTextA(dialog, IDC_CONF_TITLE, "Edited"));
        press_button(dialog, IDOK);
        break;
    }
    case Change::Delete: {
        HWND dialog = configure(118, 118);
        ASSERT_NE(dialog, nullptr);
        press_button(dialog, IDC_CONF_DELETE);
        HWND question = find_box();
        ASSERT_NE(question, nullptr);
        ASSERT_EQ(box_text(question), "Are you sure you want to delete A?");
        answer(question, IDYES);
        break;
    }
    }
    EXPECT_EQ(take_error(), "Cannot create the file " + floater_file() + " to save the floaters.");
    EXPECT_EQ(find_box(), nullptr);

    std::vector<AppEntry> t = table();
    switch (change) {
    case Change::Add:
        ASSERT_EQ(t.size(), 3u);
        EXPECT_STREQ(t[2].Title, "C");
        break;
    case Change::Move:
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0].IconRect.left, 500);
        EXPECT_EQ(t[0].IconRect.top, 400);
        break;
    case Change::Edit:
        ASSERT_EQ(t.size(), 2u);
        EXPECT_STREQ(t[0].Title, "Edited");
        break;
    case Change::Delete:
        ASSERT_EQ(t.size(), 1u);
        EXPECT_STREQ(t[0].Title, "B");
        break;
    }

    lift();
    EXPECT_EQ(read_floater_file(), kOldFile);
    EXPECT_EQ(names(), before);

    // Once the file can be written, the next save holds the change.
    bool saved = false;
    on_shell([&] { saved = SaveFloaters(); });
    EXPECT_TRUE(saved);
    std::string now = read_floater_file();
    EXPECT_EQ(now.substr(0, 3), std::to_string(t.size()) + "\r\n");
    EXPECT_NE(now.find(std::string(t.back().Title) + "\r\n"), std::string::npos);
}

std::string case_name(const ::testing::TestParamInfo<std::tuple<Trouble, Change>>& param)
{
    static const char* const troubles[] = { "ReadOnly", "Full", "SizeLimit" };
    static const char* const changes[] = { "Add", "Move", "Edit", "Delete" };
    return std::string(troubles[int(std::get<0>(param.param))]) + changes[int(std::get<1>(param.param))];
}

INSTANTIATE_TEST_SUITE_P(Cases, Unsaveable,
                         ::testing::Combine(::testing::Values(Trouble::ReadOnly, Trouble::Full, Trouble::SizeLimit),
                                            ::testing::Values(Change::Add, Change::Move, Change::Edit,
                                                              Change::Delete)),
                         case_name);

} // namespace
