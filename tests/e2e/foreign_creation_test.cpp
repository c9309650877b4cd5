// Another client's new window offered to a creation hook for all threads:
// the place and size the hook writes are where the window first shows.
#include "client_program.h"
#include "x11_fixture.h"

#include <X11/Xutil.h>

#include <atomic>
#include <cstring>
#include <map>

namespace {

constexpr const char* kClass = "QvCreationProbe";
constexpr RECT kPlace { 420, 260, 420 + 400, 260 + 300 };

std::atomic<int> g_offered { 0 };
// A hook that asks another window for the place takes a while.
std::atomic<int> g_delay_ms { 0 };

LRESULT CALLBACK place_hook(int code, WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CWPSTRUCT*>(lParam);
    char name[64] {};
    if (code >= 0 && message->message == WM_CREATE && GetClassNameA(message->hwnd, name, sizeof name)
        && std::strcmp(name, kClass) == 0) {
        Sleep(DWORD(g_delay_ms.load()));
        auto* create = reinterpret_cast<CREATESTRUCTA*>(message->lParam);
        create->x = kPlace.left;
        create->y = kPlace.top;
        create->cx = kPlace.right - kPlace.left;
        create->cy = kPlace.bottom - kPlace.top;
        g_offered++;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class ForeignCreationTest : public X11Test, public ::testing::WithParamInterface<Manager> {
protected:
    void SetUp() override { start(GetParam()); }

    void TearDown() override
    {
        m_manager.stop();
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
        m_xterm.stop();
        X11Test::TearDown();
    }

    bool start_xterm() { return m_xterm.start(std::string("xterm -class ") + kClass + " -geometry 40x10+30+40"); }

    bool start_replacing_manager() { return m_manager.start("openbox --replace --sm-disable"); }

    // Whether the window or one below it has our class.
    bool holds_probe(::Window window, int depth = 0)
    {
        Display* probe = server().probe();
        XClassHint hint {};
        bool ours = false;
        if (XGetClassHint(probe, window, &hint)) {
            ours = hint.res_class && std::strcmp(hint.res_class, kClass) == 0;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        if (ours || depth >= 3)
            return ours;
        ::Window root = None, parent = None;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(probe, window, &root, &parent, &children, &count))
            return false;
        for (unsigned i = 0; i < count && !ours; ++i)
            ours = holds_probe(children[i], depth + 1);
        if (children)
            XFree(children);
        return ours;
    }

    HHOOK m_hook = nullptr;
    ClientProgram m_manager;
    ClientProgram m_xterm;
};

std::string text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x"
        + std::to_string(r.bottom - r.top);
}

TEST_P(ForeignCreationTest, TheFirstShownFrameIsWhereTheHookPutIt)
{
    g_offered = 0;
    // Only where we hold the root's redirection can a window wait for its
    // place; beside a window manager the hook has to be quick.
    g_delay_ms = GetParam() == Manager::Without ? 120 : 0;
    m_hook = SetWindowsHookExA(WH_CALLWNDPROC, place_hook, nullptr, 0);
    ASSERT_NE(m_hook, nullptr);
    Display* probe = server().probe();
    XSelectInput(probe, server().root(), SubstructureNotifyMask);
    server().sync();
    ASSERT_TRUE(start_xterm());

    // The root's children's places as the server reports them, so that the
    // place at the moment of mapping is known whatever follows it.
    std::map<::Window, RECT> places;
    ::Window shown = None;
    RECT first {};
    ASSERT_TRUE(wait_for(
        [&] {
            while (shown == None && XPending(probe)) {
                XEvent event;
                XNextEvent(probe, &event);
                if (event.type == CreateNotify) {
                    const XCreateWindowEvent& e = event.xcreatewindow;
                    places[e.window] = { e.x, e.y, e.x + e.width + 2 * e.border_width,
                                         e.y + e.height + 2 * e.border_width };
                } else if (event.type == ConfigureNotify && event.xconfigure.event == server().root()) {
                    const XConfigureEvent& e = event.xconfigure;
                    places[e.window] = { e.x, e.y, e.x + e.width + 2 * e.border_width,
                                         e.y + e.height + 2 * e.border_width };
                } else if (event.type == MapNotify && event.xmap.event == server().root()
                           && places.count(event.xmap.window) && holds_probe(event.xmap.window)) {
                    shown = event.xmap.window;
                    first = places[shown];
                }
            }
            return shown != None;
        },
        std::chrono::milliseconds(10000)));
    EXPECT_EQ(g_offered.load(), 1);

    // The size goes by whole character cells: within one of xterm's
    // default font.
    LONG tolerance_x = 20, tolerance_y = 30;
    EXPECT_EQ(first.left, kPlace.left) << text(first);
    EXPECT_EQ(first.top, kPlace.top) << text(first);
    EXPECT_LT(std::abs((first.right - first.left) - (kPlace.right - kPlace.left)), tolerance_x) << text(first);
    EXPECT_LT(std::abs((first.bottom - first.top) - (kPlace.bottom - kPlace.top)), tolerance_y) << text(first);
}

// Holding the root for the creation hooks never keeps a window manager out
// that asks for the screen.
TEST_P(ForeignCreationTest, AWindowManagerThatAsksTakesTheScreen)
{
    if (GetParam() == Manager::Openbox)
        GTEST_SKIP() << "a window manager runs already";
    m_hook = SetWindowsHookExA(WH_CALLWNDPROC, place_hook, nullptr, 0);
    ASSERT_NE(m_hook, nullptr);
    sync();
    Display* probe = server().probe();
    Atom selection = server().atom("WM_S0");
    ::Window ours = XGetSelectionOwner(probe, selection);
    ASSERT_NE(ours, None);  // held for the hook
    ASSERT_TRUE(start_replacing_manager());
    EXPECT_TRUE(wait_for(
        [&] {
            ::Window owner = XGetSelectionOwner(probe, selection);
            return owner != None && owner != ours
                && !server().property_values(server().root(), "_NET_SUPPORTING_WM_CHECK").empty();
        },
        std::chrono::milliseconds(10000)));
    // It manages: a new window gets its frame.
    ASSERT_TRUE(start_xterm());
    EXPECT_TRUE(wait_for(
        [&] {
            ::Window root = None, parent = None;
            ::Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(probe, server().root(), &root, &parent, &children, &count))
                return false;
            bool framed = false;
            for (unsigned i = 0; i < count && !framed; ++i) {
                XClassHint hint {};
                bool client = XGetClassHint(probe, children[i], &hint);
                if (client) {
                    XFree(hint.res_name);
                    XFree(hint.res_class);
                }
                framed = !client && holds_probe(children[i]);
            }
            if (children)
                XFree(children);
            return framed;
        },
        std::chrono::milliseconds(10000)));
}

INSTANTIATE_TEST_SUITE_P(Managers, ForeignCreationTest, ::testing::Values(Manager::Without, Manager::Openbox), manager_name);

} // namespace
