// Files dragged from another client with XDND: what reaches the window,
// and what is turned away.
#include "x11_fixture.h"
#include "xdnd_source.h"

#include <unistd.h>

namespace {

// Plays a drag from the probe's connection onto one of two windows, of which only the first has
// called DragAcceptFiles, and compares two views of it. The DragResult holds what the source was
// told over XDND, and drops() turns the logged WM_DROPFILES messages into paths and a point. Each
// test calls open() first, since the windows and the source do not exist before it. Between drags
// in one test the log has to be cleared, because drops() releases the handles it reads.
struct Drop {
    std::vector<std::string> paths;
    POINT point {};
};

class X11DropTest : public X11Test {
protected:
    void open(Manager manager = Manager::Without)
    {
        start(manager);
        m_accepting = make_window("Accepting", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
        m_refusing = make_window("Refusing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 100, 300, 200);
        app().run([&] { DragAcceptFiles(m_accepting, TRUE); });
        sync();
        m_source = std::make_unique<XdndSource>(server().probe());
    }

    void TearDown() override
    {
        // The source works on the probe's connection, so it goes before the base class takes the
        // fixture down.
        m_source.reset();
        X11Test::TearDown();
    }

    HWND accepting() const { return m_accepting; }
    HWND refusing() const { return m_refusing; }
    XdndSource& source() { return *m_source; }

    // A point of the accepting window's client area, on the screen.
    POINT inside(int x, int y)
    {
        // A window manager's frame can shift the client area, so the point is converted through
        // the window instead of being added to its position.
        POINT point { x, y };
        ClientToScreen(m_accepting, &point);
        return point;
    }

    DragResult drag_onto(const char* title, POINT at, const std::string& data,
                         const std::vector<std::string>& types = { "text/uri-list" }, bool anyway = false)
    {
        DragResult result = source().drag(x_window(title), at.x, at.y, data, types, anyway);
        sync();
        return result;
    }

    std::vector<Drop> drops()
    {
        std::vector<Drop> out;
        for (const Logged& message : logged(WM_DROPFILES, WM_DROPFILES)) {
            HDROP handle = reinterpret_cast<HDROP>(message.wParam);
            Drop drop;
            // The index 0xFFFFFFFF asks for the number of files instead of a name.
            UINT count = DragQueryFileA(handle, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                char path[512] {};
                DragQueryFileA(handle, i, path, sizeof path);
                drop.paths.push_back(path);
            }
            DragQueryPoint(handle, &drop.point);
            // Frees the drop, whose handle is still in the log. Calling drops() again without
            // forget_logged() would therefore use a released handle.
            DragFinish(handle);
            out.push_back(drop);
        }
        return out;
    }

private:
    HWND m_accepting = nullptr;
    HWND m_refusing = nullptr;
    std::unique_ptr<XdndSource> m_source;
};

class X11ManagedDropTest : public X11DropTest, public ::testing::WithParamInterface<Manager> {};

TEST_P(X11ManagedDropTest, DroppedFilesReachTheAcceptingWindowAtTheirPoint)
{
    open(GetParam());
    // The property carries the XDND version, 5, and stands only on the window that accepts files;
    // a source reads it to learn whether it may drag there.
    EXPECT_EQ(server().property_values(x_window("Accepting"), "XdndAware"), std::vector<long> { 5 });
    EXPECT_TRUE(server().property_values(x_window("Refusing"), "XdndAware").empty());

    DragResult result = drag_onto("Accepting", inside(40, 50),
                                  "file:///tmp/one.txt\r\nfile:///home/user/two%20words.txt\r\n");
    EXPECT_TRUE(result.accepted);
    EXPECT_TRUE(result.asked_for_data);
    EXPECT_TRUE(result.success);
    std::vector<Drop> got = drops();
    // Both files belong to one drop and so arrive in one message.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].paths, (std::vector<std::string> { "/tmp/one.txt", "/home/user/two words.txt" }));
    // The point is in client coordinates: inside() turned (40,50) into a screen position for the
    // source, and the same numbers must come back with or without a frame.
    EXPECT_EQ(got[0].point.x, 40);
    EXPECT_EQ(got[0].point.y, 50);
    for (const Logged& message : logged(WM_DROPFILES, WM_DROPFILES))
        EXPECT_EQ(message.window, accepting());
}

INSTANTIATE_TEST_SUITE_P(Managers, X11ManagedDropTest,
                         ::testing::Values(Manager::Without, Manager::Openbox), manager_name);

TEST_F(X11DropTest, OnlyLocalFilesOfTheListArrive)
{
    open();
    char host[256] {};
    // gethostname() need not end a truncated name with a zero; the last byte is left out so that
    // the zero from the initializer remains.
    gethostname(host, sizeof host - 1);
    struct Case {
        std::string list;
        std::vector<std::string> paths;
    } cases[] = {
        { "file:///plain\r\n", { "/plain" } },
        { "file:///a%20b%2Fc%c3%a9\r\n", { "/a b/c\xC3\xA9" } },
        { "file://localhost/local\r\n", { "/local" } },
        { std::string("file://") + host + "/named\r\n", { "/named" } },
        { "FILE:///upper\n", { "/upper" } },
        { "file:/single-slash", { "/single-slash" } },
        { "# a comment\r\nfile:///after-comment\r\n", { "/after-comment" } },
        { "http://example.org/page\r\nfile:///kept\r\n", { "/kept" } },
        { "file:///with-query?x=1#part\r\n", { "/with-query" } },
        { "file://elsewhere.example/remote\r\n", {} },
        { "file:///bad%zzescape\r\n", {} },
        { "file:///cut%2\r\n", {} },
        { "file:///zero%00byte\r\n", {} },
        { "file:relative/path\r\n", {} },
        { "mailto:someone@example.org\r\n", {} },
        { "", {} },
        { std::string("file:///ends-in-zero\0", 21), { "/ends-in-zero" } },
    };
    for (const Case& c : cases) {
        // The handles of the previous case were released by drops(), so its messages must leave
        // the log first.
        forget_logged();
        DragResult result = drag_onto("Accepting", inside(10, 10), c.list);
        // Acceptance rests on the offered type, before the data is known, so it holds even for a
        // list without a usable entry. Success is reported after the data was read and depends on
        // at least one path being left.
        EXPECT_TRUE(result.accepted) << c.list;
        EXPECT_TRUE(result.finished) << c.list;
        EXPECT_EQ(result.success, !c.paths.empty()) << c.list;
        std::vector<Drop> got = drops();
        if (c.paths.empty()) {
            EXPECT_TRUE(got.empty()) << c.list;
        } else {
            ASSERT_EQ(got.size(), 1u) << c.list;
            EXPECT_EQ(got[0].paths, c.paths) << c.list;
        }
    }
}

TEST_F(X11DropTest, AWindowThatTakesNoFilesTurnsTheDragAway)
{
    open();
    // Lies within the refusing window, which covers 500 to 800 across and 100 to 300 down.
    POINT at { 600, 200 };
    DragResult result = drag_onto("Refusing", at, "file:///tmp/x\r\n", { "text/uri-list" }, true);
    EXPECT_TRUE(result.status);
    EXPECT_FALSE(result.accepted);
    EXPECT_TRUE(result.finished);
    EXPECT_FALSE(result.success);
    // The refusal has to come without the list ever being requested.
    EXPECT_FALSE(result.asked_for_data);
    EXPECT_TRUE(drops().empty());
}

TEST_F(X11DropTest, OnlyAListOfFilesIsTaken)
{
    open();
    DragResult text = drag_onto("Accepting", inside(10, 10), "file:///tmp/x",
                                { "text/plain", "UTF8_STRING" });
    EXPECT_TRUE(text.status);
    // The data looks like a file URI, but only the offered types count, and text/uri-list is not
    // among them.
    EXPECT_FALSE(text.accepted);

    // More than three types come through the source's type list.
    DragResult many = drag_onto("Accepting", inside(10, 10), "file:///tmp/listed\r\n",
                                { "text/uri-list", "text/plain", "UTF8_STRING", "STRING", "TEXT" });
    EXPECT_TRUE(many.accepted);
    EXPECT_TRUE(many.success);
    std::vector<Drop> got = drops();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].paths, std::vector<std::string> { "/tmp/listed" });
}

TEST_F(X11DropTest, MessagesOutOfOrderAreHarmless)
{
    open();
    ::Window target = x_window("Accepting");
    POINT at = inside(20, 20);
    // XDND packs the root position into one value, x in the upper 16 bits and y in the lower:
    // (120,140) gives 120 * 65536 + 140 = 7864460.
    long packed = (long(at.x) << 16) | at.y;
    XClientMessageEvent answer {};

    // A position or a drop without an enter is refused, not followed.
    source().send(target, "XdndPosition", 0, packed, CurrentTime, 0);
    ASSERT_TRUE(source().wait_for_message("XdndStatus", &answer));
    // Bit 0 is the answer itself: "will accept" in XdndStatus and "succeeded" in XdndFinished.
    EXPECT_EQ(answer.data.l[1] & 1, 0);
    source().send(target, "XdndDrop", 0, CurrentTime, 0, 0);
    ASSERT_TRUE(source().wait_for_message("XdndFinished", &answer));
    EXPECT_EQ(answer.data.l[1] & 1, 0);

    // A version from the future, and messages of the wrong format.
    source().send(target, "XdndEnter", 9L << 24, long(server().atom("text/uri-list")), 0, 0);
    // The enter before this names version 9 in its top byte, above the 5 the window announces. It
    // must not open a drag, so this position is refused like one without an enter.
    source().send(target, "XdndPosition", 0, packed, CurrentTime, 0);
    ASSERT_TRUE(source().wait_for_message("XdndStatus", &answer));
    EXPECT_EQ(answer.data.l[1] & 1, 0);
    // The last argument makes this a format 8 message, whereas XDND messages use format 32. The
    // leave after it then has no drag to end.
    source().send(target, "XdndEnter", 5L << 24, 0, 0, 0, 8);
    source().send(target, "XdndLeave", 0, 0, 0, 0);
    sync();
    EXPECT_TRUE(drops().empty());

    // A proper drag afterwards still works.
    DragResult result = drag_onto("Accepting", at, "file:///tmp/after\r\n");
    EXPECT_TRUE(result.success);
    std::vector<Drop> got = drops();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].paths, std::vector<std::string> { "/tmp/after" });
}

} // namespace
