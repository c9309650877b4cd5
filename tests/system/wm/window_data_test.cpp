/*
 * Checks what a window stores and how it is reached: indexed values and extra bytes, text,
 * properties, and the enabled state, with the rectangle functions at the end. The tests write
 * through one call and read back through another, so that the two views must agree. Where messages
 * matter, the log is cleared first and then counted, which tells a change that was announced from
 * one that was not.
 */
#include "wm_test.h"

#include "support/other_app.h"

namespace {

using WindowData = WmTest;

// Answers WM_USER with a number the default procedure does not give, so a reply shows which
// procedure is installed.
LRESULT other_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return 1234;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(WindowData, LongsByIndexAndExtraBytes)
{
    HWND parent = make_popup({ 0, 0, 100, 100 });
    // For a child window the menu argument carries the control id, here 321.
    HWND w = CreateWindowExA(WS_EX_TRANSPARENT, test_class, "", WS_CHILD | WS_VSCROLL, 0, 0, 10, 10, parent,
                             reinterpret_cast<HMENU>(321), reinterpret_cast<HINSTANCE>(0x4000), nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(GetDlgCtrlID(w), 321);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_ID), 321);
    EXPECT_EQ(GetDlgCtrlID(parent), 0);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_HINSTANCE), 0x4000);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_HWNDPARENT), LONG_PTR(parent));
    EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & (WS_CHILD | WS_VSCROLL), LONG(WS_CHILD | WS_VSCROLL));
    EXPECT_EQ(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TRANSPARENT, WS_EX_TRANSPARENT);

    // SetWindowLongPtrA returns the value it replaces: 0 at first, then 99.
    EXPECT_EQ(SetWindowLongPtrA(w, GWLP_USERDATA, 99), 0);
    EXPECT_EQ(SetWindowLongPtrA(w, GWLP_USERDATA, 100), 99);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 100);
    SetWindowLongPtrA(w, GWLP_ID, 5);
    EXPECT_EQ(GetDlgCtrlID(w), 5);

    // The class gives 16 extra bytes.
    EXPECT_EQ(SetWindowLongPtrA(w, 8, LONG_PTR(0x1122334455667788)), 0);
    EXPECT_EQ(GetWindowLongPtrA(w, 8), LONG_PTR(0x1122334455667788));
    // The low half comes first in memory, so four bytes at 8 read 0x55667788 and four at 12 read
    // 0x11223344.
    EXPECT_EQ(GetWindowLongA(w, 8), LONG(0x55667788));
    SetWindowLongA(w, 0, -7);
    EXPECT_EQ(GetWindowLongA(w, 0), -7);
    // Zero is also a valid stored value, so the last error is cleared first to tell a failure from
    // a plain 0. Eight bytes at index 9 would end at 17, beyond the 16 there are.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrA(w, 9), 0);  // past the end
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(w, 12), LONG(0x11223344));  // the last four bytes
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(GetWindowLongPtrA(w, -100), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));

    // Subclassing: the new procedure answers, the old one is returned.
    auto old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, LONG_PTR(other_proc)));
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 1234);
    SetWindowLongPtrA(w, GWLP_WNDPROC, LONG_PTR(old));
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 0);

    // The owner of a top-level window is set through GWLP_HWNDPARENT.
    HWND popup = make_popup({ 0, 0, 10, 10 });
    SetWindowLongPtrA(popup, GWLP_HWNDPARENT, LONG_PTR(parent));
    EXPECT_EQ(GetWindow(popup, GW_OWNER), parent);
    // An owned window stays above its owner.
    EXPECT_EQ(stacking().front(), popup);
}

TEST_F(WindowData, TextGoesThroughMessages)
{
    HWND w = make(WS_POPUP | WS_CAPTION, { 0, 0, 100, 50 }, nullptr, 0, "Start");
    MessageLog::clear();
    EXPECT_TRUE(SetWindowTextA(w, "A longer title"));
    EXPECT_EQ(MessageLog::count(w, WM_SETTEXT), 1);
    // Room for five characters and the terminating null, so the title is cut to "A lon" while its
    // full length stays 14.
    char buffer[6];
    EXPECT_EQ(GetWindowTextA(w, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "A lon");
    EXPECT_EQ(GetWindowTextLengthA(w), 14);
    EXPECT_EQ(MessageLog::count(w, WM_GETTEXT), 1);

    // Another thread reads the text without waiting for this one.
    OtherApp other;
    char theirs[32] = "";
    int length = 0;
    // This thread takes no messages here, so a WM_GETTEXT sent to it could not be answered. The
    // other thread gets the stored text instead, and the count below stays at 1.
    other.run([&] {
        GetWindowTextA(w, theirs, sizeof theirs);
        length = GetWindowTextLengthA(w);
    });
    EXPECT_STREQ(theirs, "A longer title");
    EXPECT_EQ(length, 14);
    EXPECT_EQ(MessageLog::count(w, WM_GETTEXT), 1);
    // The title is matched without regard to case, and a null class name accepts every class.
    EXPECT_EQ(FindWindowA(nullptr, "a LONGER title"), w);
}

TEST_F(WindowData, PropertiesByNameAndAtom)
{
    HWND w = make_popup({ 0, 0, 10, 10 });
    EXPECT_TRUE(SetPropA(w, "Floater", HANDLE(11)));
    EXPECT_EQ(GetPropA(w, "FLOATER"), HANDLE(11));
    ATOM atom = GlobalAddAtomA("Floater");
    // The atom stands for the same string, so it reaches the same property, and a value set
    // through it is read back by name.
    EXPECT_EQ(GetPropA(w, MAKEINTATOM(atom)), HANDLE(11));
    EXPECT_TRUE(SetPropA(w, MAKEINTATOM(atom), HANDLE(12)));
    EXPECT_EQ(GetPropA(w, "Floater"), HANDLE(12));
    EXPECT_TRUE(SetPropA(w, MAKEINTATOM(7), HANDLE(13)));
    // An integer atom and its "#" spelling name one property.
    EXPECT_EQ(GetPropA(w, "#7"), HANDLE(13));
    EXPECT_EQ(RemovePropA(w, "floater"), HANDLE(12));
    EXPECT_EQ(GetPropA(w, "Floater"), nullptr);
    EXPECT_EQ(RemovePropA(w, "floater"), nullptr);
    EXPECT_EQ(GetPropA(w, "Other"), nullptr);
}

TEST_F(WindowData, DisablingTellsTheWindowAndMovesTheFocus)
{
    HWND top = make_popup({ 0, 0, 100, 100 });
    HWND child = make(WS_CHILD | WS_VISIBLE, { 0, 0, 10, 10 }, top);
    SetFocus(child);
    ASSERT_EQ(GetFocus(), child);
    MessageLog::clear();
    // EnableWindow returns whether the window was disabled before the call, not whether it
    // succeeded.
    EXPECT_FALSE(EnableWindow(child, FALSE));  // it was enabled
    EXPECT_TRUE(EnableWindow(child, FALSE));   // it was disabled
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_NE(GetFocus(), child);
    // The second call changed nothing and so sent no WM_ENABLE.
    EXPECT_EQ(MessageLog::count(child, WM_ENABLE), 1);
    EXPECT_TRUE(EnableWindow(child, TRUE));
    EXPECT_TRUE(IsWindowEnabled(child));
    EXPECT_EQ(MessageLog::count(child, WM_ENABLE), 2);
}

TEST_F(WindowData, RectangleHelpers)
{
    RECT a, b, out;
    SetRect(&a, 0, 0, 10, 10);
    SetRect(&b, 5, 5, 20, 20);
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_EQ(out, (RECT { 5, 5, 10, 10 }));
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_EQ(out, (RECT { 0, 0, 20, 20 }));
    SetRect(&b, 10, 0, 20, 10);  // touching edges do not intersect
    EXPECT_FALSE(IntersectRect(&out, &a, &b));
    EXPECT_TRUE(IsRectEmpty(&out));
    RECT empty {};
    EXPECT_TRUE(UnionRect(&out, &empty, &a));
    EXPECT_EQ(out, a);
    // The left and top edges belong to the rectangle, the right and bottom ones do not.
    EXPECT_TRUE(PtInRect(&a, { 0, 0 }));
    EXPECT_FALSE(PtInRect(&a, { 10, 5 }));
    OffsetRect(&a, 3, 4);
    InflateRect(&a, 1, 2);
    // The offset gives (3, 4, 13, 14); inflating then moves each side outwards, by 1 across and 2
    // down.
    EXPECT_EQ(a, (RECT { 2, 2, 14, 16 }));
    CopyRect(&b, &a);
    EXPECT_TRUE(EqualRect(&a, &b));
    SetRectEmpty(&b);
    EXPECT_FALSE(EqualRect(&a, &b));
    EXPECT_TRUE(IsRectEmpty(nullptr));
    EXPECT_FALSE(IntersectRect(nullptr, &a, &b));
}

} // namespace
