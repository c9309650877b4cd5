// The window dump tells the check state of check boxes and radio buttons,
// and nothing of the sort for other buttons.
#include "input_fixture.h"

#include <string>

namespace {

class DumpCheckTest : public InputTest {};

// Returns the dump from the window's handle up to the end of that line, or an empty string when
// the handle is absent. The space after the digits keeps a handle from matching a longer one that
// begins with the same digits.
std::string line_of(const std::string& dump, HWND window)
{
    char handle[32];
    std::snprintf(handle, sizeof handle, "0x%04lx ",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)));
    size_t at = dump.find(handle);
    if (at == std::string::npos)
        return {};
    return dump.substr(at, dump.find('\n', at) - at);
}

// The size is compared first because the unsigned subtraction would wrap for a text shorter than
// the ending. Matching the end matters here: ") visible" also occurs inside ") visible checked",
// so a plain search could not show that the state is missing.
bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(DumpCheckTest, GivesTheCheckStateOfCheckBoxesAndRadioButtons)
{
    HWND top = make_window(WS_POPUP | WS_VISIBLE, 10, 20, 300, 200);
    // The push button and the group box are sent BST_CHECKED like the others, yet their lines must
    // end without a state.
    struct Case {
        DWORD style;
        UINT check;  // set with BM_SETCHECK
        const char* shown;
    } cases[] = {
        { BS_AUTOCHECKBOX, BST_CHECKED, ") visible checked" },
        { BS_CHECKBOX, BST_UNCHECKED, ") visible unchecked" },
        { BS_AUTO3STATE, BST_INDETERMINATE, ") visible indeterminate" },
        { BS_AUTORADIOBUTTON, BST_CHECKED, ") visible checked" },
        { BS_RADIOBUTTON, BST_UNCHECKED, ") visible unchecked" },
        { BS_PUSHBUTTON, BST_CHECKED, ") visible" },
        { BS_GROUPBOX, BST_CHECKED, ") visible" },
    };
    std::vector<HWND> buttons;
    int y = 0;
    for (const Case& c : cases) {
        HWND button = CreateWindowExA(0, "Button", "Choice", WS_CHILD | WS_VISIBLE | c.style, 5, y, 100,
                                      20, top, nullptr, nullptr, nullptr);
        ASSERT_NE(button, nullptr);
        SendMessageA(button, BM_SETCHECK, c.check, 0);
        buttons.push_back(button);
        y += 22;
    }
    // A click changes what the dump says.
    SendMessageA(buttons[0], BM_CLICK, 0, 0);

    // The first call, without a buffer, gives the length without the zero. The second is told one
    // byte more, so the terminator lands on the string's own.
    std::string dump(size_t(QuorTestDumpWindows(nullptr, 0)), '\0');
    QuorTestDumpWindows(dump.data(), int(dump.size()) + 1);
    for (size_t i = 0; i < buttons.size(); ++i) {
        std::string line = line_of(dump, buttons[i]);
        // Button 0 was checked through BM_SETCHECK and then toggled by BM_CLICK, so its table
        // entry no longer applies.
        std::string wanted = i == 0 ? ") visible unchecked" : cases[i].shown;
        EXPECT_TRUE(ends_with(line, wanted)) << i << ": " << line;
        EXPECT_NE(line.find("\"Button\" \"Choice\""), std::string::npos) << line;
    }
    EXPECT_TRUE(ends_with(line_of(dump, top), ") visible")) << line_of(dump, top);
    DestroyWindow(top);
}

} // namespace
