// Which physical key a key message came from: the extended bit of lParam
// tells the navigation block from the numeric pad with Num Lock off, and
// the right-hand Control and Alt from the left ones.
#include "input_fixture.h"

namespace {

// `virtual_key` is what the test presses and `wParam` what the message must carry. They differ for
// sided keys: VK_RCONTROL arrives as VK_CONTROL, with only the extended bit left to tell the side.
struct Placed {
    const char* name;
    bool on_pad;
    UINT virtual_key;
    UINT message;    // of the press
    WPARAM wParam;
    // Bits 0 to 15 are the repeat count, 16 to 23 the scan code, 24 the extended bit and 29 the
    // Alt bit. 0x01470001 is thus one press of scan code 0x47 with the extended bit; 0x21380001 is
    // 0x38 with the extended and Alt bits.
    DWORD flags;     // lParam of the press
};

void PrintTo(const Placed& c, std::ostream* out)
{
    *out << c.name;
}

class KeyPlaceTest : public InputTest, public ::testing::WithParamInterface<Placed> {};

TEST_P(KeyPlaceTest, PressAndReleaseTellTheKey)
{
    const Placed& c = GetParam();
    HWND window = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
    SetActiveWindow(window);
    ASSERT_EQ(GetFocus(), window);
    forget_seen();
    // Both functions have the same signature, so one pointer serves the press and the release.
    auto press = c.on_pad ? QuorTestPadKey : QuorTestKey;
    ASSERT_TRUE(press(c.virtual_key, TRUE));
    ASSERT_TRUE(press(c.virtual_key, FALSE));
    run();

    std::vector<Received> keys = seen(WM_KEYDOWN, WM_SYSKEYUP, window);
    // WM_CHAR lies numerically between WM_KEYDOWN and WM_SYSKEYUP. Keys such as Enter also yield a
    // character, which would upset the count of two.
    std::erase_if(keys, [](const Received& r) { return r.message == WM_CHAR || r.message == WM_SYSCHAR; });
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].message, c.message);
    EXPECT_EQ(keys[0].wParam, c.wParam);
    EXPECT_EQ(DWORD(keys[0].lParam), c.flags);
    // The release names the same key: scan code and extended bit.
    EXPECT_EQ(keys[1].wParam, c.wParam);
    // The mask covers bits 16 to 24 only. The Alt bit has to stay out, because it is set when Alt
    // goes down but clear on Alt's own release.
    EXPECT_EQ(DWORD(keys[1].lParam) & 0x01FF0000u, c.flags & 0x01FF0000u);
    // Bit 31 marks a release.
    EXPECT_TRUE(DWORD(keys[1].lParam) & 0x80000000u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPlaceTest,
    ::testing::Values(
        Placed { "HomeBlock", false, VK_HOME, WM_KEYDOWN, VK_HOME, 0x01470001 },
        Placed { "HomePad", true, VK_HOME, WM_KEYDOWN, VK_HOME, 0x00470001 },
        Placed { "UpBlock", false, VK_UP, WM_KEYDOWN, VK_UP, 0x01480001 },
        Placed { "UpPad", true, VK_UP, WM_KEYDOWN, VK_UP, 0x00480001 },
        Placed { "NextPad", true, VK_NEXT, WM_KEYDOWN, VK_NEXT, 0x00510001 },
        Placed { "ClearPad", true, VK_CLEAR, WM_KEYDOWN, VK_CLEAR, 0x004C0001 },
        Placed { "InsertBlock", false, VK_INSERT, WM_KEYDOWN, VK_INSERT, 0x01520001 },
        Placed { "InsertPad", true, VK_INSERT, WM_KEYDOWN, VK_INSERT, 0x00520001 },
        Placed { "DeletePad", true, VK_DELETE, WM_KEYDOWN, VK_DELETE, 0x00530001 },
        Placed { "EnterMain", false, VK_RETURN, WM_KEYDOWN, VK_RETURN, 0x001C0001 },
        Placed { "EnterPad", true, VK_RETURN, WM_KEYDOWN, VK_RETURN, 0x011C0001 },
        Placed { "DividePad", true, VK_DIVIDE, WM_KEYDOWN, VK_DIVIDE, 0x01350001 },
        Placed { "SevenPad", true, VK_NUMPAD7, WM_KEYDOWN, VK_NUMPAD7, 0x00470001 },
        Placed { "LeftControl", false, VK_LCONTROL, WM_KEYDOWN, VK_CONTROL, 0x001D0001 },
        Placed { "RightControl", false, VK_RCONTROL, WM_KEYDOWN, VK_CONTROL, 0x011D0001 },
        Placed { "LeftAlt", false, VK_LMENU, WM_SYSKEYDOWN, VK_MENU, 0x20380001 },
        Placed { "RightAlt", false, VK_RMENU, WM_SYSKEYDOWN, VK_MENU, 0x21380001 }),
    [](const ::testing::TestParamInfo<Placed>& p) { return std::string(p.param.name); });

// Alt with Control held is no system key: layouts type with that pair.
TEST_F(InputTest, ControlWithAltMakesOrdinaryKeys)
{
    HWND window = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
    SetActiveWindow(window);
    forget_seen();
    ASSERT_TRUE(QuorTestKeyPress('Q', MOD_CONTROL | MOD_ALT));
    run();
    std::vector<Received> keys = seen(WM_KEYDOWN, WM_SYSKEYUP, window);
    std::vector<UINT> messages;
    for (const Received& r : keys) {
        // Control and Alt send key messages of their own, with other values in wParam; those are
        // passed over.
        if (r.wParam == 'Q') {
            messages.push_back(r.message);
            // Bit 29 is set even though the message is an ordinary WM_KEYDOWN or WM_KEYUP, so it
            // alone does not make a system key.
            EXPECT_TRUE(r.lParam & (1 << 29)) << "Alt is still held";
        }
    }
    EXPECT_EQ(messages, (std::vector<UINT> { WM_KEYDOWN, WM_KEYUP }));
}

} // namespace
