// FindWindowA finds another client's top-level window by its WM_CLASS class
// and its title, with and without a window manager.
#include "x11_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// Creates a plain X window on the probe's connection and looks it up with FindWindowA, by class,
// by title and by both, next to a window of our own with the same class. Every test runs once
// without a window manager and once with Openbox. Lookups expected to find the other client's
// window for the first time are polled, as it may not be known at once.
class FindWindowTest : public X11Test, public ::testing::WithParamInterface<Manager> {
protected:
    void SetUp() override { start(GetParam()); }

    // A top-level window of the probe's, as another program has it.
    ::Window map_other(const char* klass, const char* title)
    {
        Display* probe = server().probe();
        ::Window window = XCreateSimpleWindow(probe, server().root(), 200, 150, 120, 80, 0, 0, 0);
        XClassHint hint {};
        // XClassHint wants writable char pointers, hence the copies; XSetClassHint stores the text
        // on the server, so they may end with this function.
        std::string name = "other", class_text = klass;
        hint.res_name = name.data();
        hint.res_class = class_text.data();
        XSetClassHint(probe, window, &hint);
        XStoreName(probe, window, title);
        XMapWindow(probe, window);
        server().sync();
        return window;
    }
};

TEST_P(FindWindowTest, AnotherClientsWindowIsFoundByClassAndTitle)
{
    map_other("OtherShellClass", "Other Shell");
    HWND found = nullptr;
    // Searching in lower case shows that case is ignored, while GetClassNameA must return the
    // spelling the owner set.
    EXPECT_TRUE(wait_for([&] { return (found = FindWindowA("othershellclass", nullptr)) != nullptr; }));
    ASSERT_NE(found, nullptr);
    char name[64] {};
    GetClassNameA(found, name, sizeof name);
    EXPECT_STREQ(name, "OtherShellClass");
    EXPECT_EQ(FindWindowA("OtherShellClass", "other shell"), found);
    EXPECT_EQ(FindWindowA(nullptr, "Other Shell"), found);

    // Cleared so that the error checked below can only come from the failed search.
    SetLastError(0);
    EXPECT_EQ(FindWindowA("OtherShellClass", "Another Title"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindWindowA("NoSuchClass", nullptr), nullptr);
}

TEST_P(FindWindowTest, OurOwnWindowComesFirstAndIsNotTakenForAnotherClients)
{
    map_other("X11TestLogClass", "Theirs");
    HWND ours = make_window("Ours", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
    sync();
    // The other window of this class was mapped first, so creation order does not decide the
    // match.
    EXPECT_EQ(FindWindowA("X11TestLogClass", nullptr), ours);
    HWND theirs = nullptr;
    EXPECT_TRUE(wait_for([&] { return (theirs = FindWindowA("X11TestLogClass", "Theirs")) != nullptr; }));
    EXPECT_NE(theirs, ours);
    // Our own window's X window is ours: only its record answers.
    app().run([&] { DestroyWindow(ours); });
    sync();
    EXPECT_EQ(FindWindowA("X11TestLogClass", "Ours"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Managers, FindWindowTest, ::testing::Values(Manager::Without, Manager::Openbox),
                         manager_name);

} // namespace
