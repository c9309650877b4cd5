/*
 * Checks the table of window classes and how window calls answer bad input. The first two tests
 * fill a WNDCLASSA through plain_class and take it through registering, lookup, use and removal,
 * or spoil one field to see it refused. The other two pass dead or invented handles and null
 * pointers to a wide range of calls and expect a plain failure value. Error codes are read
 * straight after the call that failed, because a later call may replace them.
 */
#include "wm_test.h"

#include <cstring>

namespace {

LRESULT plain_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The style, extra bytes and brush are all nonzero, so a lookup that lost one would show. A system
// colour stands in for a brush as its index plus one, which keeps index 0 apart from a null brush.
WNDCLASSA plain_class(LPCSTR name)
{
    WNDCLASSA wc {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = plain_proc;
    wc.cbWndExtra = 8;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    return wc;
}

using Classes = WmTest;

TEST_F(Classes, RegisterFindUnregister)
{
    WNDCLASSA wc = plain_class("Plain");
    ATOM atom = RegisterClassA(&wc);
    ASSERT_NE(atom, 0);

    // A second registration fails, whatever the spelling's case.
    WNDCLASSA again = plain_class("PLAIN");
    // Cleared first, so that the code read below can only come from the refused registration.
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(&again), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));

    WNDCLASSA info {};
    // Asks in a third spelling; the name that comes back is the one first registered.
    ASSERT_TRUE(GetClassInfoA(nullptr, "plain", &info));
    EXPECT_EQ(info.style, UINT(CS_DBLCLKS));
    EXPECT_EQ(info.lpfnWndProc, plain_proc);
    EXPECT_EQ(info.cbWndExtra, 8);
    EXPECT_EQ(info.hbrBackground, wc.hbrBackground);
    EXPECT_STREQ(info.lpszClassName, "Plain");

    // By atom, too.
    HWND w = CreateWindowExA(0, MAKEINTATOM(atom), "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    char name[8];
    // The result counts characters without the terminator: 5 for Plain. With room for 3 bytes, two
    // characters and the terminator fit, so it is 2.
    EXPECT_EQ(GetClassNameA(w, name, sizeof name), 5);
    EXPECT_STREQ(name, "Plain");
    EXPECT_EQ(GetClassNameA(w, name, 3), 2);  // cut to the buffer
    EXPECT_STREQ(name, "Pl");

    // A class in use stays; once its windows are gone it can go.
    EXPECT_FALSE(UnregisterClassA("Plain", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClassA("Plain", nullptr));
    EXPECT_FALSE(GetClassInfoA(nullptr, "Plain", &info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_DOES_NOT_EXIST));
    // Registering once more shows that the removal really freed the name.
    EXPECT_NE(RegisterClassA(&wc), 0);
}

TEST_F(Classes, BadRegistrationsFail)
{
    EXPECT_EQ(RegisterClassA(nullptr), 0);
    WNDCLASSA no_proc = plain_class("NoProc");
    // Each bad class differs from a valid one in a single field, so the refusal must come from
    // that field.
    no_proc.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassA(&no_proc), 0);
    WNDCLASSA no_name = plain_class(nullptr);
    EXPECT_EQ(RegisterClassA(&no_name), 0);
    WNDCLASSA empty_name = plain_class("");
    EXPECT_EQ(RegisterClassA(&empty_name), 0);
    EXPECT_FALSE(UnregisterClassA("NeverRegistered", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_DOES_NOT_EXIST));

    SetLastError(0);
    EXPECT_EQ(CreateWindowExA(0, "NeverRegistered", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(Classes, BadHandlesNeverCrash)
{
    HWND dead = make_popup({ 0, 0, 10, 10 });
    DestroyWindow(dead);
    HWND made_up = reinterpret_cast<HWND>(uintptr_t(0x12345678));
    // Null is left out because it has a meaning of its own in some of these calls: GetDC gives the
    // screen's context for it, and PostMessageA and SetTimer then work for the thread.
    for (HWND bad : { dead, made_up, reinterpret_cast<HWND>(uintptr_t(0x7FFF0003)) }) {
        SCOPED_TRACE(reinterpret_cast<uintptr_t>(bad));
        char text[8] = "keep";
        RECT r {};
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_EQ(GetClassNameA(bad, text, sizeof text), 0);
        EXPECT_EQ(GetWindowTextA(bad, text, sizeof text), 0);
        EXPECT_FALSE(SetWindowTextA(bad, "x"));
        EXPECT_FALSE(GetWindowRect(bad, &r));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(SetWindowPos(bad, nullptr, 0, 0, 1, 1, 0));
        EXPECT_FALSE(PostMessageA(bad, WM_USER, 0, 0));
        EXPECT_EQ(SendMessageA(bad, WM_USER, 0, 0), 0);
        EXPECT_EQ(GetWindowLongPtrA(bad, GWLP_USERDATA), 0);
        EXPECT_EQ(GetParent(bad), nullptr);
        EXPECT_FALSE(InvalidateRect(bad, nullptr, TRUE));
        EXPECT_EQ(GetDC(bad), nullptr);
        EXPECT_EQ(SetTimer(bad, 1, 10, nullptr), 0u);
        // A child with a bad parent must be refused, not created without one.
        EXPECT_EQ(CreateWindowExA(0, test_class, "", WS_CHILD, 0, 0, 1, 1, bad, nullptr, nullptr, nullptr),
                  nullptr);
    }
}

TEST_F(Classes, NullPointersWhereAllowed)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    EXPECT_FALSE(GetWindowRect(w, nullptr));
    EXPECT_FALSE(GetClientRect(w, nullptr));
    EXPECT_EQ(GetWindowTextA(w, nullptr, 10), 0);
    EXPECT_TRUE(SetWindowTextA(w, nullptr));  // an empty title
    EXPECT_EQ(GetWindowTextLengthA(w), 0);
    EXPECT_FALSE(GetClassInfoA(nullptr, test_class, nullptr));
    EXPECT_EQ(DispatchMessageA(nullptr), 0);
    // The error value is -1, apart from the 0 that stands for WM_QUIT. A loop that tests only for
    // nonzero would keep running on it.
    EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(BeginPaint(w, nullptr), nullptr);
    EXPECT_FALSE(SetPropA(w, nullptr, HANDLE(1)));
    EXPECT_EQ(GetPropA(w, nullptr), nullptr);
    EXPECT_FALSE(EnumWindows(nullptr, 0));
    // Here a null rectangle is valid and means the whole client area.
    EXPECT_TRUE(InvalidateRect(w, nullptr, FALSE));
    EXPECT_TRUE(ValidateRect(w, nullptr));
}

} // namespace
