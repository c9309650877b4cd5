// Other clients' key presses seen by a message hook for all threads: what
// the hook turns into WM_NULL never reaches the client, every other key
// does, unchanged and in order, and a hook that stalls never keeps a key
// from its client.
#include "support/child_process.h"
#include "client_program.h"
#include "x11_fixture.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool control, shift, alt;
    bool win, left_control, right_alt;
    std::string window_class;  // as the handle told it at the time
};

std::mutex g_seen_mutex;
std::vector<Seen> g_seen;
std::atomic<int> g_stall_ms { 0 };

bool down(int vk)
{
    return GetKeyState(vk) < 0;
}

// Swallows F7 and Control+Alt+K, as a hot-key hook would.
LRESULT CALLBACK key_hook(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code >= 0 && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
        char name[64] {};
        GetClassNameA(msg->hwnd, name, sizeof name);
        Seen seen { msg->hwnd,        msg->message,      msg->wParam,    msg->lParam,
                    down(VK_CONTROL), down(VK_SHIFT),    down(VK_MENU),  down(VK_LWIN),
                    down(VK_LCONTROL), down(VK_RMENU),   name };
        {
            std::lock_guard lock(g_seen_mutex);
            g_seen.push_back(seen);
        }
        if (int stall = g_stall_ms.load())
            Sleep(DWORD(stall));
        else if (msg->wParam == VK_F7 || (msg->wParam == 'K' && seen.control && seen.alt && !seen.shift))
            msg->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::vector<Seen> seen_keys()
{
    std::lock_guard lock(g_seen_mutex);
    return g_seen;
}

constexpr const char* kClass = "QvKeysProbe";
constexpr const char* kProbeClass = "QvKeysOther";

void forget_seen()
{
    std::lock_guard lock(g_seen_mutex);
    g_seen.clear();
}

// The first press of the key the hook saw with Super held or not.
std::optional<Seen> seen_key(WPARAM vk, bool win)
{
    for (const Seen& s : seen_keys()) {
        if (s.wParam == vk && s.win == win)
            return s;
    }
    return std::nullopt;
}

class ForeignKeysFixture : public X11Test {
protected:
    void SetUp() override
    {
        forget_seen();
        g_stall_ms = 0;
    }

    void TearDown() override
    {
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
        m_client.stop();
        X11Test::TearDown();
    }

    void hook()
    {
        m_hook = SetWindowsHookExA(WH_GETMESSAGE, key_hook, nullptr, 0);
        ASSERT_NE(m_hook, nullptr);
        sync();
    }

    // Runs `script` under sh; `window_class` finds the window it opens,
    // which then gets the focus.
    ::Window run_client(const std::string& script, const char* window_class)
    {
        m_files.write("client.sh", script);
        if (!m_client.start("sh " + m_files.file("client.sh")))
            return None;
        ::Window found = None;
        if (!wait_for([&] { return (found = viewable_with_class(server().root(), window_class)) != None; },
                      std::chrono::milliseconds(15000)))
            return None;
        give_focus(found);
        return found;
    }

    // A window of the probe's own as another client's, with the focus;
    // nothing reads its keys.
    ::Window probe_client()
    {
        Display* probe = server().probe();
        ::Window window = XCreateSimpleWindow(probe, server().root(), 100, 100, 200, 120, 0, 0, 0);
        XClassHint hint { const_cast<char*>("probe"), const_cast<char*>(kProbeClass) };
        XSetClassHint(probe, window, &hint);
        XMapWindow(probe, window);
        server().sync();
        if (!wait_for([&] { return viewable_with_class(server().root(), kProbeClass) == window; }))
            return None;
        return give_focus(window) ? window : None;
    }

    bool give_focus(::Window window)
    {
        Display* probe = server().probe();
        return wait_for([&] {
            XSetInputFocus(probe, window, RevertToParent, CurrentTime);
            server().sync();
            ::Window focus = None;
            int revert = 0;
            XGetInputFocus(probe, &focus, &revert);
            return focus == window;
        });
    }

    ::Window viewable_with_class(::Window window, const char* window_class, int depth = 0)
    {
        Display* probe = server().probe();
        XClassHint hint {};
        bool match = false;
        if (XGetClassHint(probe, window, &hint)) {
            match = hint.res_class && std::strcmp(hint.res_class, window_class) == 0;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        if (match) {
            XWindowAttributes attributes {};
            return XGetWindowAttributes(probe, window, &attributes) && attributes.map_state == IsViewable
                ? window
                : None;
        }
        if (depth >= 3)
            return None;
        ::Window root = None, parent = None;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(probe, window, &root, &parent, &children, &count))
            return None;
        ::Window found = None;
        for (unsigned i = 0; i < count && !found; ++i)
            found = viewable_with_class(children[i], window_class, depth + 1);
        if (children)
            XFree(children);
        return found;
    }

    // Presses and lets go of the key that types `symbol`, with Shift when
    // the layout puts it on the shifted level, and with `held` down.
    void tap(KeySym symbol, std::initializer_list<KeySym> held = {})
    {
        Display* probe = server().probe();
        KeyCode code = XKeysymToKeycode(probe, symbol);
        ASSERT_NE(code, 0) << symbol;
        bool shifted = XkbKeycodeToKeysym(probe, code, 0, 0) != symbol;
        for (KeySym modifier : held)
            server().key(modifier, true);
        if (shifted)
            server().key(XK_Shift_L, true);
        server().key_code(code, true);
        server().key_code(code, false);
        if (shifted)
            server().key(XK_Shift_L, false);
        for (KeySym modifier : held)
            server().key(modifier, false);
    }

    void type(const std::string& text)
    {
        for (char ch : text) {
            KeySym symbol = ch == ' ' ? XK_space : XStringToKeysym(std::string(1, ch).c_str());
            if (symbol == NoSymbol) {
                static const std::pair<char, KeySym> named[] = {
                    { '!', XK_exclam }, { ',', XK_comma }, { '.', XK_period }, { '?', XK_question },
                    { '-', XK_minus }, { '/', XK_slash }, { ':', XK_colon }, { '@', XK_at },
                };
                for (auto [c, s] : named) {
                    if (c == ch)
                        symbol = s;
                }
            }
            ASSERT_NE(symbol, NoSymbol) << ch;
            tap(symbol);
        }
    }

    bool client_ended() { return WaitForSingleObject(m_client.process(), 10000) == WAIT_OBJECT_0; }

    std::string typed() const { return m_files.exists("typed") ? m_files.read("typed") : std::string(); }

    std::string cat_script() const
    {
        return "exec xterm -class " + std::string(kClass) + " -geometry 60x8+60+60 -e sh -c 'cat > "
            + m_files.file("typed") + "'\n";
    }

    TempDir m_files;
    HHOOK m_hook = nullptr;
    ClientProgram m_client;
};

class ForeignKeysTest : public ForeignKeysFixture, public ::testing::WithParamInterface<Manager> {
protected:
    void SetUp() override
    {
        ForeignKeysFixture::SetUp();
        start(GetParam());
    }
};

TEST_P(ForeignKeysTest, SwallowedKeysNeverReachTheClientAndTheRestArriveInOrder)
{
    hook();
    ASSERT_NE(run_client(cat_script(), kClass), None);
    ASSERT_TRUE(wait_for([&] { return m_files.exists("typed"); }));

    const std::string before = "Hello, World 42!! aa";
    const std::string after = "ZZ?? 0-9/x.";
    type(before);
    tap(XK_F7);
    tap(XK_k, { XK_Control_L, XK_Alt_L });
    type(after);
    tap(XK_Return);
    tap(XK_d, { XK_Control_L });
    ASSERT_TRUE(client_ended());
    EXPECT_EQ(typed(), before + after + "\n");

    std::vector<Seen> seen = seen_keys();
    auto find = [&](WPARAM vk, bool control, bool alt) -> const Seen* {
        for (const Seen& s : seen) {
            if (s.wParam == vk && s.control == control && s.alt == alt)
                return &s;
        }
        return nullptr;
    };
    // Every key went by the hook once, in the order typed.
    size_t h = 0, z = 0;
    for (const Seen& s : seen) {
        h += s.wParam == 'H';
        z += s.wParam == 'Z';
    }
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(z, 2u);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().wParam, WPARAM('H'));
    EXPECT_TRUE(seen.front().shift);
    EXPECT_EQ(seen.back().wParam, WPARAM('D'));
    EXPECT_TRUE(seen.back().control);
    EXPECT_EQ(seen.back().message, UINT(WM_KEYDOWN));

    const Seen* f7 = find(VK_F7, false, false);
    ASSERT_NE(f7, nullptr);
    EXPECT_EQ(f7->message, UINT(WM_KEYDOWN));
    EXPECT_FALSE(f7->shift);
    EXPECT_NE(f7->window, nullptr);
    EXPECT_EQ(f7->lParam & 0xFFFF, 1);  // one press
    EXPECT_EQ((f7->lParam >> 29) & 7, 0);
    const Seen* k = find('K', true, true);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->message, UINT(WM_KEYDOWN));  // Control with Alt: not a system key
    EXPECT_FALSE(k->shift);
    EXPECT_NE(k->lParam & (1 << 29), 0);  // Alt held
    const Seen* e = find('E', false, false);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->shift);
    EXPECT_EQ((e->lParam >> 16) & 0xFF, XKeysymToKeycode(server().probe(), XK_e) - 8);

    // The handle is the client's window, as other calls know it.
    EXPECT_EQ(f7->window_class, kClass);
}

TEST_P(ForeignKeysTest, TextTypedIntoAGtkEntryArrivesUnchanged)
{
    hook();
    const char* gtk_class = "Zenity";
    std::string script = "exec zenity --entry --title=QvKeys > " + m_files.file("typed") + " 2>/dev/null\n";
    ASSERT_NE(run_client(script, gtk_class), None);
    // GTK takes keys only once its entry has the keyboard focus, which
    // nothing outside it can see.
    Sleep(1000);
    const std::string text = "Quorvel 2024, OK?! mm..";
    type(text);
    tap(XK_F7);
    tap(XK_Return);
    ASSERT_TRUE(client_ended());
    EXPECT_EQ(typed(), text + "\n");
}

TEST_P(ForeignKeysTest, AStalledHookStillLetsTheKeysThrough)
{
    g_stall_ms = 400;
    hook();
    ASSERT_NE(run_client(cat_script(), kClass), None);
    ASSERT_TRUE(wait_for([&] { return m_files.exists("typed"); }));
    type("abc");
    tap(XK_F7);  // not swallowed: the hook answers too late
    tap(XK_Return);
    tap(XK_d, { XK_Control_L });
    ASSERT_TRUE(client_ended());
    EXPECT_EQ(typed(), "abc\x1b[18~\n");
    bool offered = false;
    for (const Seen& s : seen_keys())
        offered = offered || s.wParam == 'A';
    EXPECT_TRUE(offered);
}

int g_grab_errors = 0;
int count_error(Display*, XErrorEvent* error)
{
    if (error->error_code == BadAccess)
        g_grab_errors++;
    return 0;
}

// Whether the probe may grab F7 on the root itself (and gives it back).
bool probe_can_grab(XServer& server)
{
    Display* probe = server.probe();
    server.sync();
    g_grab_errors = 0;
    auto old = XSetErrorHandler(count_error);
    KeyCode f7 = XKeysymToKeycode(probe, XK_F7);
    XGrabKey(probe, f7, 0, server.root(), False, GrabModeAsync, GrabModeAsync);
    server.sync();
    XUngrabKey(probe, f7, 0, server.root());
    server.sync();
    XSetErrorHandler(old);
    return g_grab_errors == 0;
}

TEST_P(ForeignKeysTest, TheGrabsGoWithTheLastHook)
{
    ASSERT_TRUE(probe_can_grab(server()));
    hook();
    HHOOK second = SetWindowsHookExA(WH_GETMESSAGE, key_hook, nullptr, 0);
    ASSERT_NE(second, nullptr);
    sync();
    EXPECT_FALSE(probe_can_grab(server()));
    ASSERT_TRUE(UnhookWindowsHookEx(second));
    sync();
    EXPECT_FALSE(probe_can_grab(server()));
    ASSERT_TRUE(UnhookWindowsHookEx(m_hook));
    m_hook = nullptr;
    sync();
    EXPECT_TRUE(probe_can_grab(server()));
}

// Keys of our own window are its messages: the hook sees each once, as
// the window's own.
TEST_P(ForeignKeysTest, OurOwnWindowsKeysAreSeenOnce)
{
    hook();
    HWND window = make_window("QvKeysOwn", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 300, 200);
    sync();
    app().run([&] { SetForegroundWindow(window); SetFocus(window); });
    sync();
    forget_logged();
    tap(XK_q);
    tap(XK_F7);
    sync();
    std::vector<Logged> keys = logged(WM_KEYDOWN, WM_KEYDOWN, window);
    ASSERT_EQ(keys.size(), 1u);  // F7 swallowed
    EXPECT_EQ(keys[0].wParam, WPARAM('Q'));
    size_t q = 0;
    for (const Seen& s : seen_keys()) {
        if (s.wParam == 'Q') {
            ++q;
            EXPECT_EQ(s.window, window);
        }
    }
    EXPECT_EQ(q, 1u);
}

// Super and AltGr are no modifiers of the grabs; a press with them held is
// offered all the same, and shows them in the key state.
TEST_P(ForeignKeysTest, PressesWithSuperOrAltGrHeldAreOfferedWithThemHeld)
{
    hook();
    ASSERT_NE(probe_client(), None);
    tap(XK_q, { XK_Super_L });
    tap(XK_r, { XK_ISO_Level3_Shift });
    tap(XK_F6, { XK_Super_L, XK_Control_L });
    ASSERT_TRUE(wait_for([] { return seen_key(VK_F6, true).has_value(); }));

    std::optional<Seen> q = seen_key('Q', true);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->message, UINT(WM_KEYDOWN));
    EXPECT_FALSE(q->control || q->alt || q->shift);
    EXPECT_EQ(q->window_class, kProbeClass);

    // AltGr as our own windows have it: left Control with right Alt, and
    // what it types is no system key.
    std::optional<Seen> r = seen_key('R', false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message, UINT(WM_KEYDOWN));
    EXPECT_TRUE(r->control && r->left_control && r->alt && r->right_alt);
    EXPECT_FALSE(r->shift);

    std::optional<Seen> f6 = seen_key(VK_F6, true);
    EXPECT_TRUE(f6->control);
    EXPECT_FALSE(f6->alt);
    EXPECT_FALSE(seen_key('Q', false) || seen_key(VK_F6, false) || seen_key('R', true));
}

INSTANTIATE_TEST_SUITE_P(Managers, ForeignKeysTest, ::testing::Values(Manager::Without, Manager::Openbox),
                         manager_name);

// A window manager that starts once the hook is set binds its keys all
// the same: Openbox's Super+D shows the desktop and never reaches the
// hook, while the rest of D's combinations and other keys with Super still
// do.
class ForeignKeysLaterManagerTest : public ForeignKeysFixture {
protected:
    void SetUp() override
    {
        ForeignKeysFixture::SetUp();
        start(Manager::Without);
    }
};

TEST_F(ForeignKeysLaterManagerTest, AManagerStartedAfterTheHookKeepsItsBindings)
{
    hook();
    ASSERT_TRUE(server().start_openbox(true)) << server().failure();
    ASSERT_NE(probe_client(), None);
    // The grabs give way while the manager takes its bindings, and come
    // back around them.
    ASSERT_TRUE(wait_for(
        [&] {
            tap(XK_q, { XK_Super_L });
            sync();
            return seen_key('Q', true).has_value();
        },
        std::chrono::milliseconds(15000)));

    forget_seen();
    tap(XK_d);
    tap(XK_d, { XK_Alt_L });
    tap(XK_x, { XK_Super_L });
    ASSERT_TRUE(wait_for([] { return seen_key('X', true).has_value(); }));
    // Showing the desktop takes the focus from the client.
    tap(XK_d, { XK_Super_L });
    EXPECT_TRUE(wait_for([&] {
        std::vector<long> showing = server().property_values(server().root(), "_NET_SHOWING_DESKTOP");
        return showing.size() == 1 && showing[0] == 1;
    })) << "Openbox did not show the desktop for Super+D";
    sync();
    EXPECT_FALSE(seen_key('D', true)) << "the manager's binding reached the hook";
    size_t plain = 0, with_alt = 0;
    for (const Seen& seen : seen_keys()) {
        if (seen.wParam == 'D') {
            (seen.alt ? with_alt : plain)++;
            EXPECT_EQ(seen.window_class, kProbeClass);
        }
    }
    EXPECT_EQ(plain, 1u);
    EXPECT_EQ(with_alt, 1u);
}

// A program with a key hook that knows other clients' windows, and those
// windows and its display go away as it exits: its own threads still hear
// of that while the process's statics go. An exit handler that the program
// set before its first window runs after the window system's statics are
// gone; here it tells the test to end the other windows and the display, and
// gives the threads time to hear of it. Each round runs in a child.
constexpr int kExitOthers = 12;
int g_exit_pipe = -1;

void end_others_at_exit()
{
    char byte = 1;
    if (write(g_exit_pipe, &byte, 1) == 1)
        usleep(300'000);
}

TEST(ForeignKeysExit, ExitingAsTheOtherWindowAndTheDisplayGoIsClean)
{
    for (bool destroy_window : { true, false }) {
        XServer server;
        ASSERT_TRUE(server.ok()) << server.failure();
        Display* probe = server.probe();
        std::vector<::Window> others;
        for (int i = 0; i < kExitOthers; ++i) {
            ::Window other = XCreateSimpleWindow(probe, server.root(), 20 * i, 200, 120, 90, 0, 0, 0);
            std::string name = "QvExitOther" + std::to_string(i);
            XClassHint hint { const_cast<char*>("other"), name.data() };
            XSetClassHint(probe, other, &hint);
            XMapWindow(probe, other);
            others.push_back(other);
        }
        server.sync();

        int ends[2] = { -1, -1 };
        ASSERT_EQ(pipe(ends), 0);
        // The thread is idle before the fork: one that is starting may hold
        // the allocator's locks, which the child would inherit held.
        std::atomic<bool> waiting { false };
        std::thread ender([&] {
            char byte = 0;
            waiting = true;
            if (read(ends[0], &byte, 1) != 1)
                return;
            if (destroy_window) {
                for (::Window other : others)
                    XDestroyWindow(probe, other);
                server.sync();
                usleep(50'000);
            }
            // The program's connection is cut, as when its display ends.
            std::vector<::Window> program = server.our_windows();
            if (!program.empty())
                XKillClient(probe, program.front());
            server.sync();
        });
        while (!waiting)
            std::this_thread::yield();
        int status = run_in_child([&]() -> int {
            g_exit_pipe = ends[1];
            std::atexit(end_others_at_exit);
            HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, key_hook, nullptr, 0);
            WNDCLASSA wc {};
            wc.lpfnWndProc = DefWindowProcA;
            wc.lpszClassName = "QvExitOwn";
            HWND own = RegisterClassA(&wc)
                ? CreateWindowExA(0, wc.lpszClassName, "own", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 80,
                                  nullptr, nullptr, nullptr, nullptr)
                : nullptr;
            if (!hook || !own)
                return 10;
            for (int i = 0; i < kExitOthers; ++i) {
                if (!FindWindowA(("QvExitOther" + std::to_string(i)).c_str(), nullptr))
                    return 11;
            }
            std::exit(0);
        });
        close(ends[1]);
        ender.join();
        close(ends[0]);
        EXPECT_EQ(status, 0) << (destroy_window ? "the window went, then the display" : "the display went");
    }
}

} // namespace
