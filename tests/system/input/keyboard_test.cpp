/*
 * Follows injected keys to the messages a window logs: the key state seen with each message, the
 * lParam flags, the route without a focus window, the characters made from keys, and
 * WM_CONTEXTMENU from mouse and keyboard. A test begins with focused_window, which leaves an empty
 * log, then injects input and calls run() so that it is handled before the log is read.
 * TranslateTest runs key sequences from a table and compares the text that characters() gathers.
 */
#include "input_fixture.h"

#include <string>

namespace {

class KeyboardTest : public InputTest {
protected:
    // The focus follows from the activation; no SetFocus is needed. EXPECT is used since ASSERT
    // cannot stand in a function that returns a value.
    HWND focused_window()
    {
        HWND window = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
        SetActiveWindow(window);
        EXPECT_EQ(GetFocus(), window);
        forget_seen();
        return window;
    }

    // Joins the wParam of each logged message of this kind, in order of arrival, whichever window
    // got it.
    std::string characters(UINT message)
    {
        std::string text;
        for (const Received& s : seen(message, message))
            text += char(s.wParam);
        return text;
    }
};

// Each thread reads the keys as they were when its current message was
// made: a Shift pressed after a press was posted is not seen while the press
// is handled, and is seen from the Shift key's own message on.
TEST_F(KeyboardTest, KeyStateIsAsOfTheMessage)
{
    HWND window = focused_window();
    // All of this is injected before run() handles the first message. Shift is therefore already
    // down when 'A' and the first click are handled, and only the state kept with each message can
    // report it as up.
    QuorTestKey('A', TRUE);
    QuorTestKey('A', FALSE);
    QuorTestClick(100, 100, QUOR_TEST_LEFT);
    QuorTestKey(VK_SHIFT, TRUE);
    run();
    // This click is made after Shift went down, so it must show Shift both in GetKeyState and as
    // MK_SHIFT.
    QuorTestClick(100, 100, QUOR_TEST_LEFT);
    run();

    std::vector<Received> keys = seen(WM_KEYDOWN, WM_KEYDOWN, window);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].wParam, WPARAM('A'));
    EXPECT_FALSE(keys[0].shift_down);
    EXPECT_EQ(keys[1].wParam, WPARAM(VK_SHIFT));
    EXPECT_TRUE(keys[1].shift_down);

    std::vector<Received> presses = seen(WM_LBUTTONDOWN, WM_LBUTTONDOWN, window);
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_FALSE(presses[0].shift_down);
    EXPECT_FALSE(presses[0].wParam & MK_SHIFT);
    EXPECT_TRUE(presses[1].shift_down);
    EXPECT_TRUE(presses[1].wParam & MK_SHIFT);

    // The live state already knows.
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    // There is no run() after this release: GetAsyncKeyState changes with the injection, not with
    // the handling of the message.
    QuorTestKey(VK_SHIFT, FALSE);
    EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
}

TEST_F(KeyboardTest, KeyMessagesCarryTheirFlags)
{
    HWND window = focused_window();
    QuorTestKey('A', TRUE);
    QuorTestKey('A', TRUE);  // held: a repeat
    QuorTestKey('A', FALSE);
    QuorTestKey(VK_DELETE, TRUE);
    QuorTestKey(VK_DELETE, FALSE);
    // One call with a modifier makes four key messages: Alt down, X down, X up, Alt up.
    QuorTestKeyPress('X', MOD_ALT);
    QuorTestKeyPress(VK_F10, 0);
    run();

    // On top of count, scan code and extended bit, bit 30 says the key was down before and bit 31
    // that it is released. The repeat of 'A' is therefore 0x401E0001 and its release 0xC01E0001.
    // 'X' under Alt adds bit 29, giving 0x202D0001 and 0xE02D0001, while Alt's own release lacks
    // it. F10 is a system key without Alt, so its bit 29 stays clear.
    struct Expected {
        UINT message;
        WPARAM key;
        DWORD flags;  // lParam
    } expected[] = {
        { WM_KEYDOWN, 'A', 0x001E0001 },
        { WM_KEYDOWN, 'A', 0x401E0001 },
        { WM_KEYUP, 'A', 0xC01E0001 },
        { WM_KEYDOWN, VK_DELETE, 0x01530001 },
        { WM_KEYUP, VK_DELETE, 0xC1530001 },
        { WM_SYSKEYDOWN, VK_MENU, 0x20380001 },
        { WM_SYSKEYDOWN, 'X', 0x202D0001 },
        { WM_SYSKEYUP, 'X', 0xE02D0001 },
        { WM_SYSKEYUP, VK_MENU, 0xC0380001 },
        { WM_SYSKEYDOWN, VK_F10, 0x00440001 },
        { WM_SYSKEYUP, VK_F10, 0xC0440001 },
    };
    std::vector<Received> keys = seen(WM_KEYDOWN, WM_SYSKEYUP, window);
    // The presses of 'A' also yield WM_CHAR, which falls within the range asked for.
    std::erase_if(keys, [](const Received& s) { return s.message == WM_CHAR || s.message == WM_SYSCHAR; });
    ASSERT_EQ(keys.size(), std::size(expected));
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].message, expected[i].message);
        EXPECT_EQ(keys[i].wParam, expected[i].key);
        EXPECT_EQ(DWORD(keys[i].lParam), expected[i].flags);
    }
}

// Without a focus window the active window hears the keys as system keys.
TEST_F(KeyboardTest, KeysWithoutFocusGoToTheActiveWindow)
{
    HWND window = focused_window();
    // The window loses the focus but stays active.
    SetFocus(nullptr);
    QuorTestKeyPress('Q', 0);
    run();
    EXPECT_EQ(seen_messages(WM_KEYDOWN, WM_SYSKEYUP, window),
              (std::vector<UINT> { WM_SYSKEYDOWN, WM_SYSKEYUP }));
}

// `keys` is a plain function pointer, so the lambdas in the table cannot capture anything.
// `message` selects which kind of character is gathered.
struct Typing {
    const char* name;
    void (*keys)();
    UINT message;
    const char* text;
};

void PrintTo(const Typing& t, std::ostream* out)
{
    *out << t.name;
}

class TranslateTest : public KeyboardTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(TranslateTest, Characters)
{
    const Typing& c = GetParam();
    focused_window();
    c.keys();
    run();
    EXPECT_EQ(characters(c.message), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TranslateTest,
    ::testing::Values(
        Typing { "Shift", [] { QuorTestType("aB1!;:"); }, WM_CHAR, "aB1!;:" },
        Typing { "ShiftHeld", [] {
                     // Shift stays down over two presses, making "Q" and "@"; after its release
                     // the same key gives "q".
                     QuorTestKey(VK_SHIFT, TRUE);
                     QuorTestKeyPress('Q', 0);
                     QuorTestKeyPress('2', 0);
                     QuorTestKey(VK_SHIFT, FALSE);
                     QuorTestKeyPress('Q', 0);
                 }, WM_CHAR, "Q@q" },
        Typing { "CapsLock", [] {
                     // Caps Lock swaps the case of letters, so Shift brings back the small one,
                     // and it leaves digits alone.
                     QuorTestKeyPress(VK_CAPITAL, 0);
                     QuorTestKeyPress('A', 0);
                     QuorTestKeyPress('A', MOD_SHIFT);
                     QuorTestKeyPress('1', 0);
                 }, WM_CHAR, "Aa1" },
        Typing { "Control", [] {
                     // Control turns a letter into its place in the alphabet: A gives 1, Z gives
                     // 26 (0x1a). Control with '1' gives no character, so the text ends after two.
                     QuorTestKeyPress('A', MOD_CONTROL);
                     QuorTestKeyPress('Z', MOD_CONTROL);
                     QuorTestKeyPress('1', MOD_CONTROL);
                 }, WM_CHAR, "\x01\x1a" },
        Typing { "EditingKeys", [] {
                     QuorTestKeyPress(VK_BACK, 0);
                     QuorTestKeyPress(VK_RETURN, 0);
                     // An arrow key makes no character and adds nothing to the text.
                     QuorTestKeyPress(VK_LEFT, 0);
                 }, WM_CHAR, "\b\r" },
        Typing { "AltGivesSystemCharacters", [] { QuorTestKeyPress('F', MOD_ALT); }, WM_SYSCHAR, "f" }),
    [](const auto& test) { return std::string(test.param.name); });

// A right click gives the clicked window WM_CONTEXTMENU at the screen
// point, which a child's default passes to its parent; Shift+F10 gives it
// with -1, and F10 alone not at all.
TEST_F(KeyboardTest, ContextMenuComesFromTheRightButtonAndShiftF10)
{
    HWND window = focused_window();
    HWND child = make_window(WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, false, 0, window);
    POINT in_child { 30, 25 };
    // Clicks are injected in screen coordinates, and WM_CONTEXTMENU reports them that way too.
    ClientToScreen(child, &in_child);
    forget_seen();
    QuorTestClick(in_child.x, in_child.y, QUOR_TEST_RIGHT);
    run();
    std::vector<Received> clicked = seen(WM_CONTEXTMENU, WM_CONTEXTMENU);
    // The child is logged first because the procedure records a message before DefWindowProcA
    // passes it to the parent. wParam keeps naming the child in both.
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(clicked[0].window, child);
    EXPECT_EQ(clicked[1].window, window);
    for (const Received& r : clicked) {
        EXPECT_EQ(reinterpret_cast<HWND>(r.wParam), child);
        EXPECT_EQ(GET_X_LPARAM(r.lParam), in_child.x);
        EXPECT_EQ(GET_Y_LPARAM(r.lParam), in_child.y);
    }

    // The keyboard menu goes to the focus window, so this fixes which window must get it.
    SetFocus(window);
    forget_seen();
    QuorTestKeyPress(VK_F10, 0);
    run();
    EXPECT_TRUE(seen(WM_CONTEXTMENU, WM_CONTEXTMENU).empty());
    QuorTestKeyPress(VK_F10, MOD_SHIFT);
    run();
    std::vector<Received> keyed = seen(WM_CONTEXTMENU, WM_CONTEXTMENU);
    ASSERT_EQ(keyed.size(), 1u);
    EXPECT_EQ(keyed[0].window, window);
    EXPECT_EQ(reinterpret_cast<HWND>(keyed[0].wParam), window);
    // -1 in place of a point marks a menu asked for by keyboard.
    EXPECT_EQ(keyed[0].lParam, LPARAM(-1));
}

} // namespace
