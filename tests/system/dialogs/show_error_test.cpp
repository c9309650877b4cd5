// The shell's error box: its look, and the owner it takes from the focus.
#include "dialog_fixture.h"

#include "shell/show_error.h"

namespace {

// Each case puts the focus somewhere on the program's thread, calls ShowError there and checks the
// box's owner, its controls and that Enter ends it. The focus must be set before start(), because
// the owner is taken from it. The desktop surface case focuses the same window as the plain window
// case and differs only in that the global DesktopSurface points to it.
enum class Focus { Window, Control, DesktopSurface, Nothing };

struct OwnerCase {
    const char* name;
    Focus focus;
    // True when the test's window must own the box and be disabled by it; false when the box must
    // have no owner and leave the window enabled.
    bool owned;
};

// GoogleTest finds this by its name and prints the case's name in failures instead of its bytes.
void PrintTo(const OwnerCase& c, std::ostream* out)
{
    *out << c.name;
}

class ShowErrorOwner : public DialogTest, public ::testing::WithParamInterface<OwnerCase> {
protected:
    void TearDown() override
    {
        // The global outlives the test, so it is cleared here, which also happens when an ASSERT
        // ended the test early.
        DialogTest::TearDown();
        DesktopSurface = nullptr;
    }
};

TEST_P(ShowErrorOwner, OwnedByTheFocusUnlessItIsTheDesktopSurface)
{
    const OwnerCase& c = GetParam();
    HWND window = nullptr;
    // The focus belongs to a thread, so the windows are made and focused on the thread that will
    // call ShowError.
    app().run([&] {
        window = CreateWindowExA(0, "Static", "Focus here", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
        HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 20, window,
                                    nullptr, nullptr, nullptr);
        switch (c.focus) {
        case Focus::Window:
            SetFocus(window);
            break;
        case Focus::Control:
            // The focus is in a child here, yet the owner expected below is its top-level window.
            SetFocus(edit);
            break;
        case Focus::DesktopSurface:
            DesktopSurface = window;
            SetFocus(window);
            break;
        case Focus::Nothing:
            SetFocus(nullptr);
            break;
        }
    });
    ASSERT_NE(window, nullptr);
    start([] {
        ShowError("The width is not a valid integer");
        return INT_PTR(0);
    });
    HWND box = find_dialog("Quorvel");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), c.owned ? window : nullptr);
    EXPECT_EQ(IsWindowEnabled(window), c.owned ? FALSE : TRUE);

    // One OK button, the exclamation icon and the text.
    int buttons = 0;
    HICON icon = nullptr;
    bool text_shown = false;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] {};
        GetClassNameA(child, name, sizeof name);
        // The class is tested before the style because the low style bits mean other things on a
        // button: 3 is SS_ICON on a static but BS_AUTOCHECKBOX on a button.
        if (std::string(name) == "Button")
            ++buttons;
        else if ((style_of(child) & SS_TYPEMASK) == SS_ICON)
            icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        else
            text_shown = text_of(child) == "The width is not a valid integer";
    }
    EXPECT_EQ(buttons, 1);
    EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
    // System icons are shared, so loading the same one again gives an equal handle.
    EXPECT_EQ(icon, LoadIconA(nullptr, IDI_EXCLAMATION));
    EXPECT_TRUE(text_shown);

    EXPECT_FALSE(finished());
    press(VK_RETURN);
    EXPECT_TRUE(finished());
    EXPECT_TRUE(IsWindowEnabled(window));
    // A window can be destroyed only by the thread that created it.
    app().run([&] { DestroyWindow(window); });
}

INSTANTIATE_TEST_SUITE_P(Owners, ShowErrorOwner,
                         ::testing::Values(OwnerCase { "FocusWindow", Focus::Window, true },
                                           OwnerCase { "FocusControl", Focus::Control, true },
                                           OwnerCase { "DesktopSurface", Focus::DesktopSurface, false },
                                           OwnerCase { "NoFocus", Focus::Nothing, false }),
                         [](const ::testing::TestParamInfo<OwnerCase>& param) { return std::string(param.param.name); });

} // namespace
