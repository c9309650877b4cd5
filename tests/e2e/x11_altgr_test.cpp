// A layout that types with AltGr (German) and the keys whose place the
// extended bit tells, through a real X server.
#include "x11_fixture.h"

#include <X11/keysym.h>

#include <cstdlib>

namespace {

// Each test gets a fresh window with the keyboard focus under the German layout, and reads the key
// messages logged for it.
class X11AltGrTest : public X11Test {
protected:
    void SetUp() override
    {
        bool layout = false;
        // The flag stays false unless setxkbmap exits with 0; the tests are then skipped, not
        // failed, because their key symbols depend on the layout.
        start(Manager::Without, [&] { layout = std::system("setxkbmap -layout de >/dev/null 2>&1") == 0; });
        if (!layout)
            GTEST_SKIP() << "setxkbmap could not load the German layout here";
        m_window = make_window("AltGr", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
        sync();
        HWND focus = nullptr;
        // GetFocus answers for the thread that calls it, so it is asked inside app().run.
        app().run([&] { focus = GetFocus(); });
        ASSERT_EQ(focus, m_window);
        // Messages from creating and activating the window must not count in the tests.
        forget_logged();
    }

    void press(KeySym symbol, bool down)
    {
        ASSERT_TRUE(server().key(symbol, down)) << "no key for the symbol " << symbol;
    }

    // Joins the characters of one message type in the order logged, so an empty string means that
    // none arrived.
    std::string text(UINT message)
    {
        std::string out;
        for (const Logged& l : logged(message, message, m_window))
            out += char(l.wParam);
        return out;
    }

    HWND m_window = nullptr;
};

TEST_F(X11AltGrTest, AltGrTypesCharactersNotSystemKeys)
{
    // On the German layout AltGr with Q gives the at sign. Q goes down and up while AltGr is held,
    // so the releases nest inside the presses.
    press(XK_ISO_Level3_Shift, true);
    press(XK_q, true);
    press(XK_q, false);
    press(XK_ISO_Level3_Shift, false);
    sync();

    EXPECT_EQ(text(WM_CHAR), "@");
    EXPECT_EQ(text(WM_SYSCHAR), "");
    EXPECT_TRUE(logged(WM_SYSKEYDOWN, WM_SYSKEYUP, m_window).empty()) << "AltGr made system keys";

    // AltGr shows as left Control with the right Alt, and every press has
    // its release.
    std::vector<Logged> keys = logged(WM_KEYDOWN, WM_KEYUP, m_window);
    std::erase_if(keys, [](const Logged& l) { return l.message == WM_CHAR; });
    // Three keys down and up: Control, Alt and Q. The order is checked at both ends: Control goes
    // down first and comes up last.
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(keys[0].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(keys[0].wParam, WPARAM(VK_CONTROL));
    // Bit 24 of lParam is the extended flag; clear, it marks the left Control here.
    EXPECT_FALSE(keys[0].lParam & (1 << 24));
    EXPECT_EQ(keys[1].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(keys[1].wParam, WPARAM(VK_MENU));
    EXPECT_TRUE(keys[1].lParam & (1 << 24)) << "the right Alt is an extended key";
    EXPECT_EQ(keys[2].wParam, WPARAM('Q'));
    int ups = 0;
    for (const Logged& k : keys)
        ups += k.message == WM_KEYUP;
    EXPECT_EQ(ups, 3);
    EXPECT_EQ(keys.back().wParam, WPARAM(VK_CONTROL));
}

// The left Alt stays Alt on the same layout.
TEST_F(X11AltGrTest, AltIsStillAlt)
{
    press(XK_Alt_L, true);
    press(XK_q, true);
    press(XK_q, false);
    press(XK_Alt_L, false);
    sync();
    EXPECT_EQ(text(WM_SYSCHAR), "q");
    EXPECT_EQ(text(WM_CHAR), "");
    // Two system key presses, the Alt itself and the Q under it. Without AltGr's Control, Q
    // arrives as WM_SYSCHAR and types nothing.
    EXPECT_EQ(logged(WM_SYSKEYDOWN, WM_SYSKEYDOWN, m_window).size(), 2u);
}

// The pad's navigation keys (Num Lock is off) are not extended; the block
// beside it, right Control, the pad's Enter and Divide are.
TEST_F(X11AltGrTest, TheExtendedBitFollowsThePhysicalKey)
{
    // Most rows pair two physical keys that share one virtual key code, such as Home on the block
    // and on the pad, so only the extended bit tells them apart. Divide and Multiply have codes of
    // their own.
    struct Case {
        KeySym symbol;
        UINT virtual_key;
        bool extended;
    } cases[] = {
        { XK_Home, VK_HOME, true },         { XK_KP_Home, VK_HOME, false },
        { XK_Up, VK_UP, true },             { XK_KP_Up, VK_UP, false },
        { XK_Insert, VK_INSERT, true },     { XK_KP_Insert, VK_INSERT, false },
        { XK_Delete, VK_DELETE, true },     { XK_KP_Delete, VK_DELETE, false },
        { XK_Control_R, VK_CONTROL, true }, { XK_Control_L, VK_CONTROL, false },
        { XK_KP_Enter, VK_RETURN, true },   { XK_Return, VK_RETURN, false },
        { XK_KP_Divide, VK_DIVIDE, true },  { XK_KP_Multiply, VK_MULTIPLY, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(XKeysymToString(c.symbol));
        // The log is emptied for each case, so that exactly one press and one release can be
        // demanded below.
        forget_logged();
        press(c.symbol, true);
        press(c.symbol, false);
        sync();
        std::vector<Logged> downs = logged(WM_KEYDOWN, WM_KEYDOWN, m_window);
        std::vector<Logged> ups = logged(WM_KEYUP, WM_KEYUP, m_window);
        ASSERT_EQ(downs.size(), 1u);
        ASSERT_EQ(ups.size(), 1u);
        EXPECT_EQ(downs[0].wParam, WPARAM(c.virtual_key));
        EXPECT_EQ(bool(downs[0].lParam & (1 << 24)), c.extended);
        // The release has to carry the same bit as the press, or a program could not match the
        // two.
        EXPECT_EQ(bool(ups[0].lParam & (1 << 24)), c.extended);
    }
}

} // namespace
