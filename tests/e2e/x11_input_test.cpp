// The user's input through a real X server: keys of the X layout as the
// platform's virtual keys and characters, buttons, and the capture.
#include "x11_fixture.h"

#include <X11/XKBlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

namespace {

// Bits of KeyCase::modifiers, so a case may combine them.
constexpr unsigned kShift = 1;
constexpr unsigned kControl = 2;

// One row of the key table: the key to strike and what the window must hear of it. The name also
// becomes the test's name, so it must be unique and made of letters and digits.
struct KeyCase {
    const char* name;
    KeySym symbol;
    unsigned modifiers;
    UINT virtual_key;
    UINT message;       // WM_KEYDOWN or WM_SYSKEYDOWN
    const char* text;   // the WM_CHAR bytes
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

// Gives each test one focused window on a server without a window manager. Input goes in through
// the server, and the message log tells what came out of it.
class X11InputTest : public X11Test {
protected:
    void SetUp() override
    {
        start();
        m_window = make_window("Input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
        sync();
        HWND focus = nullptr;
        // GetFocus answers for the calling thread, so it has to be asked on the application's
        // thread.
        app().run([&] { focus = GetFocus(); });
        ASSERT_EQ(focus, m_window);
    }

    HWND window() const { return m_window; }

    // Presses and releases the key with the modifiers held around it.
    void stroke(KeySym symbol, unsigned modifiers)
    {
        // The modifiers go down before the key and come up after it, so the key's own press and
        // release both happen under them.
        if (modifiers & kShift) {
            ASSERT_TRUE(server().key(XK_Shift_L, true));
        }
        if (modifiers & kControl) {
            ASSERT_TRUE(server().key(XK_Control_L, true));
        }
        ASSERT_TRUE(server().key(symbol, true)) << "no key for the symbol";
        ASSERT_TRUE(server().key(symbol, false));
        // Released in the reverse order of pressing, Control before Shift.
        if (modifiers & kControl) {
            ASSERT_TRUE(server().key(XK_Control_L, false));
        }
        if (modifiers & kShift) {
            ASSERT_TRUE(server().key(XK_Shift_L, false));
        }
        // Once this returns, the messages of the stroke are in the log and can be checked.
        sync();
    }

    // The last key press that was not Shift or Control, or the only one.
    Logged last_press()
    {
        // The system presses are appended after the plain ones, so the list is not in order of
        // arrival when both kinds are present.
        std::vector<Logged> presses = logged(WM_KEYDOWN, WM_KEYDOWN, m_window);
        for (const Logged& l : logged(WM_SYSKEYDOWN, WM_SYSKEYDOWN, m_window))
            presses.push_back(l);
        Logged found {};
        for (const Logged& press : presses) {
            // Shift with A logs VK_SHIFT and 'A': two presses, so Shift is passed over and 'A' is
            // found. Shift alone is the single press and is kept. With no press at all the result
            // stays zeroed, and its message 0 matches no expected one.
            if ((press.wParam != VK_SHIFT && press.wParam != VK_CONTROL) || presses.size() == 1)
                found = press;
        }
        return found;
    }

    std::string typed()
    {
        std::string text;
        // Each message adds one byte, so a character that takes two bytes must come as two
        // messages. Characters from WM_SYSCHAR follow all those from WM_CHAR, whatever their order
        // of arrival.
        for (const Logged& c : logged(WM_CHAR, WM_CHAR, m_window))
            text += char(c.wParam);
        for (const Logged& c : logged(WM_SYSCHAR, WM_SYSCHAR, m_window))
            text += char(c.wParam);
        return text;
    }

    POINT client_origin()
    {
        POINT origin { 0, 0 };
        // Pointer positions are given to the server in screen coordinates while button messages
        // carry client ones; this origin converts between them.
        ClientToScreen(m_window, &origin);
        return origin;
    }

private:
    HWND m_window = nullptr;
};

class X11KeyTest : public X11InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(X11KeyTest, KeyGivesItsVirtualKeyAndCharacters)
{
    const KeyCase& c = GetParam();
    // Drops what creating and focusing the window logged, so that the counts below concern this
    // stroke alone.
    forget_logged();
    stroke(c.symbol, c.modifiers);
    Logged press = last_press();
    EXPECT_EQ(press.message, c.message);
    EXPECT_EQ(press.wParam, c.virtual_key);
    // The scan code is the X keycode less 8.
    KeyCode code = XKeysymToKeycode(server().probe(), c.symbol);
    // Bits 16 to 23 of lParam hold the scan code; a keycode of 38 must show up there as 30.
    EXPECT_EQ((UINT(press.lParam) >> 16) & 0xFF, UINT(code - 8));
    EXPECT_EQ(typed(), c.text);
    // Every press has its release.
    EXPECT_EQ(logged(WM_KEYUP, WM_KEYUP, window()).size() + logged(WM_SYSKEYUP, WM_SYSKEYUP, window()).size(),
              logged(WM_KEYDOWN, WM_KEYDOWN, window()).size()
                  + logged(WM_SYSKEYDOWN, WM_SYSKEYDOWN, window()).size());
}

// The symbol only picks the key, and the modifiers decide the character: "Colon" strikes the
// semicolon key with Shift. Control with a letter gives its place in the alphabet, so Z, the 26th,
// types 0x1a. An empty text means that the key must type nothing.
const KeyCase kKeys[] = {
    { "Letter", XK_a, 0, 'A', WM_KEYDOWN, "a" },
    { "ShiftedLetter", XK_a, kShift, 'A', WM_KEYDOWN, "A" },
    { "ControlLetter", XK_z, kControl, 'Z', WM_KEYDOWN, "\x1a" },
    { "Digit", XK_5, 0, '5', WM_KEYDOWN, "5" },
    { "ShiftedDigit", XK_5, kShift, '5', WM_KEYDOWN, "%" },
    { "F1", XK_F1, 0, VK_F1, WM_KEYDOWN, "" },
    { "F12", XK_F12, 0, VK_F12, WM_KEYDOWN, "" },
    { "Insert", XK_Insert, 0, VK_INSERT, WM_KEYDOWN, "" },
    { "Delete", XK_Delete, 0, VK_DELETE, WM_KEYDOWN, "" },
    { "Home", XK_Home, 0, VK_HOME, WM_KEYDOWN, "" },
    { "End", XK_End, 0, VK_END, WM_KEYDOWN, "" },
    { "Prior", XK_Prior, 0, VK_PRIOR, WM_KEYDOWN, "" },
    { "Next", XK_Next, 0, VK_NEXT, WM_KEYDOWN, "" },
    { "Left", XK_Left, 0, VK_LEFT, WM_KEYDOWN, "" },
    { "Up", XK_Up, 0, VK_UP, WM_KEYDOWN, "" },
    { "Right", XK_Right, 0, VK_RIGHT, WM_KEYDOWN, "" },
    { "Down", XK_Down, 0, VK_DOWN, WM_KEYDOWN, "" },
    { "Space", XK_space, 0, VK_SPACE, WM_KEYDOWN, " " },
    { "Tab", XK_Tab, 0, VK_TAB, WM_KEYDOWN, "\t" },
    { "Return", XK_Return, 0, VK_RETURN, WM_KEYDOWN, "\r" },
    { "Escape", XK_Escape, 0, VK_ESCAPE, WM_KEYDOWN, "\x1b" },
    { "BackSpace", XK_BackSpace, 0, VK_BACK, WM_KEYDOWN, "\b" },
    { "Semicolon", XK_semicolon, 0, VK_OEM_1, WM_KEYDOWN, ";" },
    { "Colon", XK_semicolon, kShift, VK_OEM_1, WM_KEYDOWN, ":" },
    { "Equal", XK_equal, 0, VK_OEM_PLUS, WM_KEYDOWN, "=" },
    { "Comma", XK_comma, 0, VK_OEM_COMMA, WM_KEYDOWN, "," },
    { "Minus", XK_minus, 0, VK_OEM_MINUS, WM_KEYDOWN, "-" },
    { "Period", XK_period, 0, VK_OEM_PERIOD, WM_KEYDOWN, "." },
    { "Slash", XK_slash, 0, VK_OEM_2, WM_KEYDOWN, "/" },
    { "Question", XK_slash, kShift, VK_OEM_2, WM_KEYDOWN, "?" },
    { "Grave", XK_grave, 0, VK_OEM_3, WM_KEYDOWN, "`" },
    { "BracketLeft", XK_bracketleft, 0, VK_OEM_4, WM_KEYDOWN, "[" },
    { "Backslash", XK_backslash, 0, VK_OEM_5, WM_KEYDOWN, "\\" },
    { "BracketRight", XK_bracketright, 0, VK_OEM_6, WM_KEYDOWN, "]" },
    { "Apostrophe", XK_apostrophe, 0, VK_OEM_7, WM_KEYDOWN, "'" },
    { "Quote", XK_apostrophe, kShift, VK_OEM_7, WM_KEYDOWN, "\"" },
    { "PadAdd", XK_KP_Add, 0, VK_ADD, WM_KEYDOWN, "+" },
    { "PadMultiply", XK_KP_Multiply, 0, VK_MULTIPLY, WM_KEYDOWN, "*" },
    { "PadDivide", XK_KP_Divide, 0, VK_DIVIDE, WM_KEYDOWN, "/" },
    { "PadEnter", XK_KP_Enter, 0, VK_RETURN, WM_KEYDOWN, "\r" },
    { "Shift", XK_Shift_L, 0, VK_SHIFT, WM_KEYDOWN, "" },
    { "RightShift", XK_Shift_R, 0, VK_SHIFT, WM_KEYDOWN, "" },
    { "Control", XK_Control_L, 0, VK_CONTROL, WM_KEYDOWN, "" },
    { "RightControl", XK_Control_R, 0, VK_CONTROL, WM_KEYDOWN, "" },
    { "Alt", XK_Alt_L, 0, VK_MENU, WM_SYSKEYDOWN, "" },
    { "Windows", XK_Super_L, 0, VK_LWIN, WM_KEYDOWN, "" },
    { "Menu", XK_Menu, 0, VK_APPS, WM_KEYDOWN, "" },
};

// The suffix of each test comes from the row's name rather than its index, so rows can be
// reordered without renaming tests.
INSTANTIATE_TEST_SUITE_P(Keys, X11KeyTest, ::testing::ValuesIn(kKeys),
                         [](const auto& key) { return std::string(key.param.name); });

TEST_F(X11InputTest, NumLockTurnsThePadFromMovingToDigits)
{
    // The pad keys are found by their meaning without Num Lock. The test then presses keycodes, so
    // the same physical key is struck in both states.
    KeyCode one = XKeysymToKeycode(server().probe(), XK_KP_End);
    KeyCode point = XKeysymToKeycode(server().probe(), XK_KP_Delete);
    KeyCode five = XKeysymToKeycode(server().probe(), XK_KP_Begin);
    // XKeysymToKeycode gives 0 when no key has the symbol.
    ASSERT_NE(one, 0);
    struct Step {
        KeyCode code;
        UINT without, with;
        const char* text_with;
    } steps[] = { { one, VK_END, VK_NUMPAD1, "1" },
                  { point, VK_DELETE, VK_DECIMAL, "." },
                  { five, VK_CLEAR, VK_NUMPAD5, "5" } };
    // The order matters: Num Lock is a toggle, so the pass without it has to come first, and the
    // one stroke in the second pass leaves it on for all three keys.
    for (bool num_lock : { false, true }) {
        if (num_lock)
            stroke(XK_Num_Lock, 0);
        for (const Step& step : steps) {
            // Also removes the stroke of Num Lock itself, which last_press() could otherwise take
            // for the pad key.
            forget_logged();
            server().key_code(step.code, true);
            server().key_code(step.code, false);
            sync();
            Logged press = last_press();
            EXPECT_EQ(press.wParam, num_lock ? step.with : step.without) << "keycode " << int(step.code);
            EXPECT_EQ(typed(), num_lock ? step.text_with : "") << "keycode " << int(step.code);
        }
    }
}

TEST_F(X11InputTest, CapsLockTurnsLettersOnly)
{
    stroke(XK_Caps_Lock, 0);
    forget_logged();
    stroke(XK_a, 0);
    stroke(XK_a, kShift);
    stroke(XK_1, 0);
    // Caps Lock makes the plain A key type "A", Shift turns that back to "a", and the digit key
    // still types "1" rather than its shifted sign.
    EXPECT_EQ(typed(), "Aa1");
}

TEST_F(X11InputTest, ANewLayoutIsFollowed)
{
    // Another client changes what two keys give: one becomes F24, the key
    // of A types a Cyrillic letter, which names no key of the platform
    // and so counts as the key at its place.
    Display* probe = server().probe();
    // Both keycodes are looked up before the mapping changes, since afterwards these symbols may
    // no longer lead to the keys.
    KeyCode q = XKeysymToKeycode(probe, XK_q);
    KeyCode a = XKeysymToKeycode(probe, XK_a);
    KeySym f24 = XK_F24;
    KeySym ef[2] = { XK_Cyrillic_ef, XK_Cyrillic_EF };
    XChangeKeyboardMapping(probe, q, 1, &f24, 1);
    // Two symbols for one key, the plain one and the shifted one.
    XChangeKeyboardMapping(probe, a, 2, ef, 1);
    // The change is made on the probe's connection, so that one is settled first, and only then is
    // the program asked to catch up.
    server().sync();
    sync();

    forget_logged();
    server().key_code(q, true);
    server().key_code(q, false);
    sync();
    EXPECT_EQ(last_press().wParam, WPARAM(VK_F24));
    EXPECT_EQ(typed(), "");

    forget_logged();
    server().key_code(a, true);
    server().key_code(a, false);
    sync();
    EXPECT_EQ(last_press().wParam, WPARAM('A'));
    // The two bytes are the UTF-8 form of the small letter, U+0444, and so arrive as two character
    // messages.
    EXPECT_EQ(typed(), "\xD1\x84");
}

TEST_F(X11InputTest, ButtonsReachTheWindowAtTheirPoint)
{
    POINT origin = client_origin();
    // X numbers the buttons left 1, middle 2, right 3, which is why the right button's row holds
    // 3.
    struct Press {
        unsigned button;
        UINT down, up;
    } presses[] = { { 1, WM_LBUTTONDOWN, WM_LBUTTONUP },
                    { 3, WM_RBUTTONDOWN, WM_RBUTTONUP },
                    { 2, WM_MBUTTONDOWN, WM_MBUTTONUP } };
    int offset = 0;
    for (const Press& press : presses) {
        forget_logged();
        // Each button gets a point of its own, (50, 60), (70, 80) and (90, 100) in the client
        // area, so a position left over from the previous press would be noticed.
        offset += 20;
        server().move_pointer(origin.x + 30 + offset, origin.y + 40 + offset);
        server().button(press.button, true);
        server().button(press.button, false);
        sync();
        std::vector<Logged> downs = logged(press.down, press.down, window());
        // Asserted rather than expected, because the next check indexes the first entry.
        ASSERT_EQ(downs.size(), 1u) << "button " << press.button;
        EXPECT_EQ(downs[0].lParam, MAKELPARAM(30 + offset, 40 + offset));
        EXPECT_EQ(logged(press.up, press.up, window()).size(), 1u);
    }
}

TEST_F(X11InputTest, TheCaptureTakesPressesOutsideTheWindow)
{
    POINT origin = client_origin();
    // The capture belongs to the calling thread, so it is set and released on the thread that owns
    // the window.
    app().run([&] { SetCapture(window()); });
    sync();
    forget_logged();
    // The window spans 100 to 400 across and 100 to 300 down, so this point is well outside it.
    server().move_pointer(700, 600);
    server().button(1, true);
    server().button(1, false);
    sync();
    std::vector<Logged> downs = logged(WM_LBUTTONDOWN, WM_LBUTTONDOWN, window());
    ASSERT_EQ(downs.size(), 1u);
    // Captured presses are still measured from the client origin, even where the result lies
    // beyond the client area.
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(700 - origin.x, 600 - origin.y));

    // The pointer stays where it was, so the lost capture is the only thing that differs for the
    // second press.
    app().run([&] { ReleaseCapture(); });
    sync();
    forget_logged();
    server().button(1, true);
    server().button(1, false);
    sync();
    EXPECT_TRUE(logged(WM_LBUTTONDOWN, WM_LBUTTONDOWN, window()).empty());
}

TEST_F(X11InputTest, AHeldKeyRepeatsAsPressesOnly)
{
    // Quick repeats, so that a short hold gives several.
    ASSERT_TRUE(XkbSetAutoRepeatRate(server().probe(), XkbUseCoreKbd, 60, 30));
    // The delay is 60 ms and the interval 30 ms, so the third press is due about 90 ms after the
    // first.
    server().sync();
    forget_logged();
    ASSERT_TRUE(server().key(XK_b, true));
    EXPECT_TRUE(wait_for([&] {
        // Each round lets the program catch up before the log is counted.
        sync();
        return logged(WM_KEYDOWN, WM_KEYDOWN, window()).size() >= 3;
    }));
    ASSERT_TRUE(server().key(XK_b, false));
    sync();
    // Read again after the release, as more repeats may have come since the wait ended. That is
    // why the number is only bounded from below.
    std::vector<Logged> downs = logged(WM_KEYDOWN, WM_KEYDOWN, window());
    ASSERT_GE(downs.size(), 3u);
    for (size_t i = 0; i < downs.size(); ++i) {
        EXPECT_EQ(downs[i].wParam, WPARAM('B'));
        // The previous-state bit tells a repeat from the first press.
        EXPECT_EQ((downs[i].lParam >> 30) & 1, i == 0 ? 0 : 1) << "press " << i;
    }
    // X by default reports a repeat as a release followed by a press; those releases must not
    // reach the window, which hears only of the real one.
    EXPECT_EQ(logged(WM_KEYUP, WM_KEYUP, window()).size(), 1u);
    EXPECT_EQ(typed(), std::string(downs.size(), 'b'));
}

// What is compared of a cursor: its size and hot spot, not its pixels. All zeros means that the
// cursor could not be read.
struct CursorLook {
    int width = 0, height = 0, hot_x = 0, hot_y = 0;
    bool operator==(const CursorLook&) const = default;
};

void PrintTo(const CursorLook& look, std::ostream* out)
{
    *out << look.width << "x" << look.height << " hot " << look.hot_x << "," << look.hot_y;
}

TEST_F(X11InputTest, ThePointerShowsTheCursorOfTheWindowUnderIt)
{
    HWND edit = nullptr;
    // The child is created on the thread that owns its parent, the application's.
    app().run([&] {
        edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 150, 24, window(),
                               nullptr, nullptr, nullptr);
    });
    ASSERT_NE(edit, nullptr);
    auto ours = [](LPCSTR id) {
        ICONINFO info {};
        CursorLook look;
        if (!GetIconInfo(LoadCursorA(nullptr, id), &info))
            return look;
        BITMAP bitmap {};
        GetObjectA(info.hbmColor ? HGDIOBJ(info.hbmColor) : HGDIOBJ(info.hbmMask), sizeof bitmap, &bitmap);
        // A cursor without a colour bitmap stacks its two masks in one bitmap of double height, so
        // a mask 64 high means a cursor 32 high.
        look = CursorLook { bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2,
                            int(info.xHotspot), int(info.yHotspot) };
        // GetIconInfo hands out bitmaps that the caller has to delete.
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
        return look;
    };
    auto shown = [&] {
        CursorLook look;
        // Asks the X server for the cursor now displayed, wherever the program's own state stands.
        // The image is one allocation and is freed whole.
        if (XFixesCursorImage* image = XFixesGetCursorImage(server().probe())) {
            look = CursorLook { image->width, image->height, image->xhot, image->yhot };
            XFree(image);
        }
        return look;
    };
    CursorLook arrow = ours(IDC_ARROW);
    CursorLook beam = ours(IDC_IBEAM);
    // Without these two checks the test could pass on nothing: two unread cursors would be equal,
    // and so would an arrow and a beam of the same look.
    ASSERT_GT(arrow.width, 0);
    ASSERT_FALSE(arrow == beam);

    POINT origin = client_origin();
    // The edit field covers 10 to 160 across and 10 to 34 down in the client area. This point
    // misses it, and (50, 20) below lies inside it.
    server().move_pointer(origin.x + 200, origin.y + 120);
    sync();
    EXPECT_EQ(shown(), arrow);
    server().move_pointer(origin.x + 50, origin.y + 20);
    sync();
    EXPECT_EQ(shown(), beam);
}

// The same kind of test with Openbox running, which decides on its own which window has the focus.
class X11ManagedInputTest : public X11Test {
protected:
    void SetUp() override { start(Manager::Openbox); }
};

TEST_F(X11ManagedInputTest, TheActiveWindowGetsTheKeys)
{
    make_window("First", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150);
    HWND second = make_window("Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300, 200, 150);
    sync();
    forget_logged();
    // A round types one x and checks whether the second window got it, so several may have been
    // typed by the time this ends.
    ASSERT_TRUE(wait_for([&] {
        // The window manager hands over the focus in its own time.
        server().key(XK_x, true);
        server().key(XK_x, false);
        sync();
        return !logged(WM_CHAR, WM_CHAR, second).empty();
    }));
    // Taken from all windows, so that an x which went to the first one fails the loop below.
    std::vector<Logged> chars = logged(WM_CHAR, WM_CHAR);
    ASSERT_FALSE(chars.empty());
    for (const Logged& c : chars) {
        EXPECT_EQ(c.window, second);
        EXPECT_EQ(c.wParam, WPARAM('x'));
    }
}

} // namespace
