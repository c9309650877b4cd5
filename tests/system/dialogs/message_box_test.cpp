// Message boxes driven by clicks and keys on a thread of their own: their
// answers, Escape's rule, their owner, their layout, and the rest of the
// program going on meanwhile.
#include "dialog_fixture.h"

#include <vector>

namespace {

constexpr const char* kCaption = "Box test";

class MessageBoxTest : public DialogTest {
protected:
    // Opens a box with that type (and owner) and waits until it shows.
    HWND open(UINT type, HWND owner = nullptr, const char* text = "Are you sure?")
    {
        std::string copy = text;
        start([=] { return INT_PTR(MessageBoxA(owner, copy.c_str(), kCaption, type)); });
        HWND box = find_dialog(kCaption);
        EXPECT_NE(box, nullptr);
        return box;
    }

    static RECT client_rect_of(HWND box, HWND child)
    {
        RECT rect {};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // The box's statics: the icon (or null) and the text.
    static void statics_of(HWND box, HWND& icon, HWND& text)
    {
        icon = text = nullptr;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char name[16] {};
            GetClassNameA(child, name, sizeof name);
            if (std::string(name) != "Static")
                continue;
            if ((style_of(child) & SS_TYPEMASK) == SS_ICON)
                icon = child;
            else
                text = child;
        }
    }
};

struct AnswerCase {
    const char* name;
    UINT type;
    int click_id;   // 0: use the keys
    UINT key;
    UINT modifiers;
    int expected;
};

void PrintTo(const AnswerCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageBoxAnswer : public MessageBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageBoxAnswer, GivesTheButtonsAnswer)
{
    const AnswerCase& c = GetParam();
    HWND box = open(c.type);
    ASSERT_NE(box, nullptr);
    if (c.click_id)
        click(GetDlgItem(box, c.click_id));
    else
        press(c.key, c.modifiers);
    EXPECT_TRUE(finished());
    EXPECT_EQ(result(), c.expected);
    EXPECT_FALSE(IsWindow(box));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxAnswer,
    ::testing::Values(AnswerCase { "ClickYes", MB_YESNO | MB_ICONQUESTION, IDYES, 0, 0, IDYES },
                      AnswerCase { "ClickNo", MB_YESNO | MB_ICONQUESTION, IDNO, 0, 0, IDNO },
                      AnswerCase { "EnterOnFirst", MB_YESNO, 0, VK_RETURN, 0, IDYES },
                      AnswerCase { "EnterOnSecond", MB_YESNO | MB_DEFBUTTON2, 0, VK_RETURN, 0, IDNO },
                      AnswerCase { "AltLetter", MB_YESNO, 0, 'N', MOD_ALT, IDNO },
                      AnswerCase { "LetterAlone", MB_YESNO | MB_DEFBUTTON2, 0, 'Y', 0, IDYES },
                      AnswerCase { "SpaceOnFocus", MB_OKCANCEL | MB_DEFBUTTON2, 0, VK_SPACE, 0, IDCANCEL },
                      AnswerCase { "EscapeLoneOk", MB_OK, 0, VK_ESCAPE, 0, IDOK },
                      AnswerCase { "EscapeOkCancel", MB_OKCANCEL, 0, VK_ESCAPE, 0, IDCANCEL },
                      AnswerCase { "EscapeYesNoCancel", MB_YESNOCANCEL, 0, VK_ESCAPE, 0, IDCANCEL },
                      AnswerCase { "CloseKeyOk", MB_OK, 0, VK_F4, MOD_ALT, IDOK }),
    [](const ::testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.name); });

TEST_F(MessageBoxTest, YesNoIgnoresEscapeAndHasNoCloseBox)
{
    HWND box = open(MB_YESNO | MB_ICONQUESTION);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(style_of(box) & WS_SYSMENU);
    press(VK_ESCAPE);
    press(VK_F4, MOD_ALT);
    EXPECT_FALSE(finished());
    EXPECT_TRUE(IsWindowVisible(box));
    press(VK_TAB);
    press(VK_RETURN);
    EXPECT_TRUE(finished());
    EXPECT_EQ(result(), IDNO);
}

TEST_F(MessageBoxTest, TabMovesTheDefaultLookWithTheFocus)
{
    HWND box = open(MB_YESNOCANCEL);
    ASSERT_NE(box, nullptr);
    HWND yes = GetDlgItem(box, IDYES);
    HWND no = GetDlgItem(box, IDNO);
    EXPECT_EQ(focus(), yes);
    EXPECT_EQ(style_of(yes) & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
    press(VK_TAB);
    EXPECT_EQ(focus(), no);
    EXPECT_EQ(style_of(no) & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
    EXPECT_EQ(style_of(yes) & BS_TYPEMASK, DWORD(BS_PUSHBUTTON));
    press(VK_RETURN);
    EXPECT_EQ(result(), IDNO);
}

TEST_F(MessageBoxTest, OwnerIsDisabledWhileItShows)
{
    HWND owner = nullptr;
    HWND child = nullptr;
    app().run([&] {
        owner = CreateWindowExA(0, "Static", "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
        child = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, owner, nullptr, nullptr,
                                nullptr);
    });
    ASSERT_NE(child, nullptr);
    // Given a child, the box belongs to its top-level window.
    HWND box = open(MB_OK, child);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
    EXPECT_FALSE(IsWindowEnabled(owner));
    press(VK_RETURN);
    EXPECT_EQ(result(), IDOK);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetForegroundWindow(), owner);
    app().run([&] { DestroyWindow(owner); });
}

TEST_F(MessageBoxTest, BadOwnerFails)
{
    HWND stale = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(stale);
    EXPECT_EQ(MessageBoxA(stale, "text", kCaption, MB_OK), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MessageBoxTest, IconLeftTextWrappedButtonsCentredBelow)
{
    std::string text = "First line\n";
    for (int i = 0; i < 40; ++i)
        text += "wrapping words ";
    HWND box = open(MB_OKCANCEL | MB_ICONEXCLAMATION, nullptr, text.c_str());
    ASSERT_NE(box, nullptr);
    HWND icon = nullptr;
    HWND label = nullptr;
    statics_of(box, icon, label);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(text_of(label), text);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0)), LoadIconA(nullptr, IDI_EXCLAMATION));

    RECT window {};
    GetWindowRect(box, &window);
    EXPECT_LE(window.right - window.left, kScreenWidth * 5 / 8);
    RECT client {};
    GetClientRect(box, &client);
    RECT icon_rect = client_rect_of(box, icon);
    RECT text_rect = client_rect_of(box, label);
    EXPECT_LT(icon_rect.right, text_rect.left);
    // The first line break and the wrapping give several lines.
    HDC dc = GetDC(box);
    TEXTMETRICA metrics {};
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)));
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    EXPECT_GE(text_rect.bottom - text_rect.top, 3 * metrics.tmHeight);

    RECT ok = client_rect_of(box, GetDlgItem(box, IDOK));
    RECT cancel = client_rect_of(box, GetDlgItem(box, IDCANCEL));
    EXPECT_GT(ok.top, text_rect.bottom);
    EXPECT_EQ(ok.top, cancel.top);
    EXPECT_LT(ok.right, cancel.left);
    int row_middle = (ok.left + cancel.right) / 2;
    EXPECT_NEAR(row_middle, client.right / 2, 1);
    // The box is centred on the screen when it has no owner.
    EXPECT_NEAR((window.left + window.right) / 2, kScreenWidth / 2, 1);
    press(VK_ESCAPE);
    EXPECT_EQ(result(), IDCANCEL);
}

TEST_F(MessageBoxTest, ShortTextWithoutIconIsCompact)
{
    HWND box = open(MB_OK, nullptr, "Done.");
    ASSERT_NE(box, nullptr);
    HWND icon = nullptr;
    HWND label = nullptr;
    statics_of(box, icon, label);
    EXPECT_EQ(icon, nullptr);
    ASSERT_NE(label, nullptr);
    RECT window {};
    GetWindowRect(box, &window);
    EXPECT_LT(window.right - window.left, kScreenWidth / 3);
    char name[16] {};
    GetClassNameA(box, name, sizeof name);
    EXPECT_STREQ(name, "#32770");
    EXPECT_EQ(text_of(box), kCaption);
    press(VK_RETURN);
}

// The window that the first thread keeps: it counts its paints and answers
// a message with a number.
int g_paints = 0;

LRESULT CALLBACK busy_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint {};
        BeginPaint(window, &paint);
        ++g_paints;
        EndPaint(window, &paint);
        return 0;
    }
    case WM_APP:
        return LRESULT(wParam * 3);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

TEST_F(MessageBoxTest, ABoxOnAnotherThreadLeavesThisOneRunning)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = busy_proc;
    wc.lpszClassName = "BusyWindow";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND busy = CreateWindowExA(0, "BusyWindow", "Busy", WS_POPUP | WS_VISIBLE, 500, 400, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(busy, nullptr);
    pump();

    HWND box = open(MB_OK | MB_ICONINFORMATION, nullptr, "The launch thread reports a failure.");
    ASSERT_NE(box, nullptr);
    int paints = g_paints;
    InvalidateRect(busy, nullptr, TRUE);
    pump();
    EXPECT_GT(g_paints, paints);
    // The box's thread, inside the box's loop, asks this thread's window.
    LRESULT answer = 0;
    app().run([&] { answer = SendMessageA(busy, WM_APP, 14, 0); });
    EXPECT_EQ(answer, 42);
    EXPECT_FALSE(finished());
    press(VK_RETURN);
    EXPECT_EQ(result(), IDOK);
}

} // namespace
