/*
 * Creates, refuses, destroys and enumerates windows through the Win32 calls and compares the
 * results with the messages the windows received. A callback given to handle() sees messages as
 * they arrive, either only watching (returning false) or answering in its own words (setting the
 * result and returning true). MessageLog keeps the messages with their window and thread, so the
 * tests clear it once the setup is done and read it after the action under test. Tests that need a
 * second thread borrow one from OtherApp, whose lifetime also decides when that thread ends.
 */
#include "wm_test.h"

#include "support/other_app.h"

#include <latch>

namespace {

using Lifecycle = WmTest;

TEST_F(Lifecycle, CreationMessagesAndCreateStruct)
{
    CREATESTRUCTA seen {};
    RECT rect_in_create {};
    handle([&](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_CREATE) {
            // lParam points at the structure only while the message is being handled, so it is
            // copied out. The copy is shallow: the name and class pointers checked below are the
            // ones the message carried.
            seen = *reinterpret_cast<CREATESTRUCTA*>(lParam);
            GetWindowRect(hwnd, &rect_in_create);
        }
        return false;
    });
    int param = 0;
    // Without WS_VISIBLE no WM_SHOWWINDOW is due, and the address of param serves as a value that
    // can be recognised when it comes back in lpCreateParams.
    HWND w = CreateWindowExA(0, test_class, "Title", WS_POPUP | WS_CAPTION | WS_THICKFRAME, 10, 20, 300, 200,
                             nullptr, nullptr, nullptr, &param);
    ASSERT_TRUE(w);
    std::vector<UINT> expected = { WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE };
    // No message filter is given, so an additional message would fail this too. It has to be
    // checked before GetWindowTextA below, which itself sends WM_GETTEXT to the window.
    EXPECT_EQ(MessageLog::of(w), expected);
    EXPECT_EQ(seen.lpCreateParams, &param);
    EXPECT_EQ(seen.x, 10);
    EXPECT_EQ(seen.y, 20);
    EXPECT_EQ(seen.cx, 300);
    EXPECT_EQ(seen.cy, 200);
    EXPECT_STREQ(seen.lpszName, "Title");
    EXPECT_STREQ(seen.lpszClass, test_class);
    // Position and size become edges: 10 + 300 = 310 and 20 + 200 = 220. The window already has
    // its final place while WM_CREATE runs.
    EXPECT_EQ(rect_in_create, (RECT { 10, 20, 310, 220 }));
    char title[16];
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ(title, "Title");
    EXPECT_FALSE(IsWindowVisible(w));

    // The client area lies inside the frame.
    RECT client;
    GetClientRect(w, &client);
    EXPECT_LT(client.right, 300);
    EXPECT_LT(client.bottom, 200);
}

TEST_F(Lifecycle, VisibleStyleShowsAfterCreate)
{
    HWND w = make(WS_POPUP | WS_VISIBLE, { 0, 0, 50, 50 });
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(MessageLog::of(w, { WM_CREATE, WM_SHOWWINDOW }), (std::vector<UINT> { WM_CREATE, WM_SHOWWINDOW }));
}

TEST_F(Lifecycle, RefusedCreationCleansUp)
{
    struct Case {
        // The message that the handler answers with a refusal, the answer that means refusal for
        // it, and the creation and destruction messages the child should then have seen.
        UINT refusing;
        LRESULT answer;
        std::vector<UINT> ending;
    };
    // WM_NCCREATE refuses with FALSE and WM_CREATE with -1. A window refused at WM_NCCREATE never
    // got WM_CREATE, so it hears no WM_DESTROY either, only WM_NCDESTROY; one refused at WM_CREATE
    // gets both.
    for (const Case& c : { Case { WM_NCCREATE, FALSE, { WM_NCCREATE, WM_NCDESTROY } },
                           Case { WM_CREATE, -1, { WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY } } }) {
        SCOPED_TRACE(c.refusing);
        MessageLog::clear();
        HWND created = nullptr;
        // Made before the handler is installed, otherwise its own creation would be refused as
        // well.
        HWND parent = make_popup({ 0, 0, 100, 100 });
        handle([&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
            // Messages to the parent during the child's creation must neither be refused nor
            // overwrite the recorded handle.
            if (hwnd == parent)
                return false;
            // A refused creation returns null, so the messages are the one place where the child's
            // handle can be learnt.
            created = hwnd;
            if (message != c.refusing)
                return false;
            result = c.answer;
            return true;
        });
        EXPECT_EQ(make(WS_CHILD | WS_VISIBLE, { 0, 0, 10, 10 }, parent), nullptr);
        ASSERT_TRUE(created);
        EXPECT_FALSE(IsWindow(created));
        EXPECT_EQ(MessageLog::of(created, { WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY }), c.ending);
        // The failed child must also be unlinked from its parent, not merely have its handle
        // invalidated.
        EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
        // The handler refers to variables of this loop pass, so it is removed before the parent's
        // destruction sends more messages and before those variables go out of scope.
        handle(nullptr);
        DestroyWindow(parent);
    }
}

TEST_F(Lifecycle, DestroyOrderTakesChildrenAndOwnedWindows)
{
    HWND top = make(WS_POPUP | WS_VISIBLE, { 0, 0, 200, 200 });
    HWND first = make(WS_CHILD | WS_VISIBLE, { 0, 0, 50, 50 }, top);
    HWND inner = make(WS_CHILD | WS_VISIBLE, { 0, 0, 10, 10 }, first);
    HWND second = make(WS_CHILD | WS_VISIBLE, { 60, 0, 110, 50 }, top);
    // Owned by top but not its child, so it goes through a destruction of its own instead of
    // taking part in the walk over the children.
    HWND owned = make_popup({ 300, 0, 350, 50 }, top);
    // Starts as the opposite of what is expected, so the check at the end also fails if WM_DESTROY
    // never reaches the handler.
    bool visible_in_destroy = true;
    handle([&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (hwnd == top && message == WM_DESTROY) {
            // The window is hidden before it is told of its destruction, so it is no longer
            // visible here although its handle is still valid.
            visible_in_destroy = IsWindowVisible(top);
            EXPECT_TRUE(IsWindow(inner));  // children are still there
            EXPECT_TRUE(DestroyWindow(top));  // again, from inside: nothing more happens
        }
        return false;
    });
    // Drops the creation messages, so that the order gathered below comes from the destruction
    // alone.
    MessageLog::clear();
    ASSERT_TRUE(DestroyWindow(top));

    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : MessageLog::all()) {
        if (s.message == WM_DESTROY || s.message == WM_NCDESTROY)
            order.emplace_back(s.hwnd, s.message);
    }
    // The owned window is finished completely before its owner begins. Then WM_DESTROY goes from
    // parent to child (top, first, inner, second), while WM_NCDESTROY comes to a parent only after
    // its children: inner before first, and top last.
    std::vector<std::pair<HWND, UINT>> expected = {
        { owned, WM_DESTROY }, { owned, WM_NCDESTROY },
        { top, WM_DESTROY }, { first, WM_DESTROY }, { inner, WM_DESTROY }, { second, WM_DESTROY },
        { inner, WM_NCDESTROY }, { first, WM_NCDESTROY }, { second, WM_NCDESTROY }, { top, WM_NCDESTROY },
    };
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(visible_in_destroy);
    for (HWND gone : { top, first, inner, second, owned })
        EXPECT_FALSE(IsWindow(gone));
}

TEST_F(Lifecycle, OnlyTheOwningThreadDestroys)
{
    HWND mine = make_popup({ 0, 0, 10, 10 });
    OtherApp other;
    // Both start with values that the refused call must change, so a lambda that did nothing would
    // fail the test.
    BOOL result = TRUE;
    DWORD error = 0;
    other.run([&] {
        result = DestroyWindow(mine);
        // The last error is kept per thread, so it has to be read on the thread that made the
        // call.
        error = GetLastError();
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(error, DWORD(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(IsWindow(mine));
    EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
}

TEST_F(Lifecycle, ParentsAndOwners)
{
    HWND top = make(WS_OVERLAPPEDWINDOW, { 0, 0, 200, 200 });
    HWND child = make(WS_CHILD, { 0, 0, 50, 50 }, top);
    // The parent of a non-child is its owner, reduced to the top-level window.
    HWND popup = make(WS_POPUP, { 0, 0, 10, 10 }, child);
    // The popup was given the child as its parent, but the owner recorded is top, the top-level
    // window above that child.
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
    // GetParent answers with the owner for a popup and with the parent for a child, which is why
    // popup and child both give top here.
    EXPECT_EQ(GetParent(popup), top);
    EXPECT_EQ(GetWindowLongPtrA(popup, GWLP_HWNDPARENT), LONG_PTR(top));
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_TRUE(IsChild(top, child));
    // IsChild follows parent links and not ownership, so an owned popup is not a child of its
    // owner.
    EXPECT_FALSE(IsChild(top, popup));
    EXPECT_FALSE(IsChild(child, top));

    // Clears any earlier error, so that the code checked below has to come from the refused
    // creation.
    SetLastError(0);
    EXPECT_EQ(make(WS_CHILD, { 0, 0, 1, 1 }, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_TLW_WITH_WSCHILD));

    // A child moves to another parent.
    HWND other_top = make(WS_POPUP, { 0, 0, 100, 100 });
    // SetParent returns the previous parent, here top, or null when it refuses, as it does below.
    EXPECT_EQ(SetParent(child, other_top), top);
    EXPECT_EQ(GetParent(child), other_top);
    EXPECT_FALSE(IsChild(top, child));
    EXPECT_EQ(GetWindow(other_top, GW_CHILD), child);
    EXPECT_EQ(SetParent(other_top, child), nullptr);  // not below its own child

    // Overlapped windows always have a caption.
    EXPECT_EQ(GetWindowLongA(make(WS_OVERLAPPED, { 0, 0, 100, 100 }), GWL_STYLE) & WS_CAPTION, WS_CAPTION);
}

TEST_F(Lifecycle, DefaultPlaces)
{
    // For an overlapped window CW_USEDEFAULT leaves place and size to the system, so only
    // plausible bounds are checked rather than exact numbers.
    HWND overlapped = CreateWindowExA(0, test_class, "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    RECT r = window_rect(overlapped);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_GT(r.right - r.left, 100);
    EXPECT_GT(r.bottom - r.top, 100);
    EXPECT_LE(r.right, 640);

    // Only the position is left to the system here; the explicit 300 by 200 must come through
    // unchanged.
    HWND given_size = CreateWindowExA(0, test_class, "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 300, 200,
                                      nullptr, nullptr, nullptr, nullptr);
    r = window_rect(given_size);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);

    HWND popup = CreateWindowExA(0, test_class, "", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    // The default applies to overlapped windows only. A popup asking for it gets zero for both
    // position and size, hence an empty rectangle at the origin.
    EXPECT_EQ(window_rect(popup), (RECT { 0, 0, 0, 0 }));
}

// The windows hear their end on their own thread, children's
// WM_NCDESTROY first, so that what a procedure keeps per window is freed
// (the edit control's state too, which a leak check would report).
TEST_F(Lifecycle, EndingThreadTakesItsWindows)
{
    HWND theirs = nullptr;
    HWND their_child = nullptr;
    HWND their_edit = nullptr;
    DWORD thread = 0;
    {
        // Lives only in this block: leaving it ends the other thread, and the checks after the
        // block depend on that having happened.
        OtherApp other;
        thread = other.thread_id();
        other.run([&] {
            theirs = make_popup({ 0, 0, 40, 40 });
            their_child = make(WS_CHILD | WS_VISIBLE, { 0, 0, 10, 10 }, theirs);
            their_edit = CreateWindowExA(0, "Edit", "text", WS_CHILD | WS_VISIBLE, 0, 20, 40, 20, theirs,
                                         nullptr, nullptr, nullptr);
        });
        EXPECT_TRUE(IsWindow(theirs));
        EXPECT_NE(their_edit, nullptr);
        EXPECT_EQ(GetWindowThreadProcessId(theirs, nullptr), thread);
        // Cleared after the windows are made but before their thread ends, so the log then holds
        // what the ending itself caused.
        MessageLog::clear();
    }
    EXPECT_FALSE(IsWindow(theirs));
    EXPECT_FALSE(IsWindow(their_child));
    EXPECT_FALSE(IsWindow(their_edit));

    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : MessageLog::all()) {
        if (s.message == WM_DESTROY || s.message == WM_NCDESTROY) {
            order.emplace_back(s.hwnd, s.message);
            // Had the cleanup run on the test's thread instead, the order could still be right but
            // this would fail.
            EXPECT_EQ(s.thread, thread);
        }
    }
    // Parent first for WM_DESTROY, child first for WM_NCDESTROY, just as with an explicit
    // DestroyWindow. The edit control has its own class procedure and is not expected in this log.
    std::vector<std::pair<HWND, UINT>> expected = {
        { theirs, WM_DESTROY }, { their_child, WM_DESTROY },
        { their_child, WM_NCDESTROY }, { theirs, WM_NCDESTROY },
    };
    EXPECT_EQ(order, expected);
}

TEST_F(Lifecycle, WalkingTheTree)
{
    // The tree is top with children a and b, and c below a. The children are never shown, and the
    // walks below must find them all the same.
    HWND top = make(WS_POPUP | WS_VISIBLE, { 0, 0, 200, 200 }, nullptr, 0, "Walker");
    HWND a = make(WS_CHILD, { 0, 0, 10, 10 }, top);
    HWND b = make(WS_CHILD, { 0, 0, 10, 10 }, top);
    HWND c = make(WS_CHILD, { 0, 0, 10, 10 }, a);

    // The first child made is first in z-order.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetTopWindow(top), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);

    std::vector<HWND> children;
    // A lambda used as a Win32 callback cannot capture, so the vector travels through the LPARAM.
    // Returning TRUE continues the enumeration.
    EnumChildWindows(top, [](HWND w, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        return TRUE;
    }, LPARAM(&children));
    // Descendants are included, depth first: a, then its child c, and only then the sibling b.
    EXPECT_EQ(children, (std::vector<HWND> { a, c, b }));

    std::vector<HWND> mine;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        return TRUE;
    }, LPARAM(&mine));
    // Only top-level windows are listed for a thread, so a, b and c are absent although this
    // thread made them.
    EXPECT_EQ(mine, (std::vector<HWND> { top }));

    int visited = 0;
    EnumWindows([](HWND, LPARAM p) {
        ++*reinterpret_cast<int*>(p);
        return FALSE;  // stops at the first
    }, LPARAM(&visited));
    EXPECT_EQ(visited, 1);

    // Title and class are compared without regard to case, and a null argument matches anything.
    EXPECT_EQ(FindWindowA(test_class, "walker"), top);
    EXPECT_EQ(FindWindowA(nullptr, "Walker"), top);
    EXPECT_EQ(FindWindowA("wmtestwindow", nullptr), top);
    EXPECT_EQ(FindWindowA(test_class, "Nobody"), nullptr);
}

} // namespace
