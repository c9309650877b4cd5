/*
 * Moves, resizes, shows and restacks windows and checks the resulting rectangles, z-order, states
 * and messages. The requests go through SetWindowPos, MoveWindow, ShowWindow or BringWindowToTop;
 * a handler can alter a SetWindowPos or MoveWindow request in WM_WINDOWPOSCHANGING before it takes
 * effect. Results are read with window_rect() and stacking(), which lists windows from the top
 * down, and from MessageLog, which is cleared before a step whose messages matter. Several tests
 * build on the order left by their previous step, so their steps cannot be rearranged.
 */
#include "wm_test.h"

#include "support/other_app.h"

#include <atomic>

namespace {

using Placement = WmTest;

// A window that refuses to be moved or sized by anyone, as a guard in
// WM_WINDOWPOSCHANGING does.
struct Guard {
    HWND window = nullptr;
    // Written by the handler on whichever thread it runs and read by the test, hence atomic.
    // window is set before the handler is installed and not changed afterwards.
    std::atomic<DWORD> ran_on { 0 };
    std::atomic<int> asked { 0 };
};

TEST_F(Placement, ChangingGuardHoldsAgainstMovesFromAnywhere)
{
    // Static so that the handler can reach it without capturing anything.
    static Guard guard;
    HWND guarded = make_popup({ 10, 10, 60, 60 });
    HWND free_window = make_popup({ 100, 10, 150, 60 });
    guard.window = guarded;
    handle([](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (hwnd != guard.window || message != WM_WINDOWPOSCHANGING)
            return false;
        // The structure is edited in place: the added flags turn the request into one that neither
        // moves nor sizes, whatever coordinates it carries.
        reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOMOVE | SWP_NOSIZE;
        guard.ran_on = GetCurrentThreadId();
        ++guard.asked;
        result = 0;
        return true;
    });
    // The call still succeeds although the window stays where it was, so the caller cannot learn
    // of the refusal from the result.
    EXPECT_TRUE(MoveWindow(guarded, 200, 200, 80, 80, TRUE));
    EXPECT_EQ(window_rect(guarded), (RECT { 10, 10, 60, 60 }));
    EXPECT_EQ(guard.asked.load(), 1);

    OtherApp other;
    other.run([&] {
        MoveWindow(guarded, 300, 300, 20, 20, TRUE);
        SetWindowPos(guarded, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // The handler ignores this window, which shows that moves from another thread do work when
        // nobody objects.
        MoveWindow(free_window, 300, 300, 20, 20, TRUE);
    });
    EXPECT_EQ(window_rect(guarded), (RECT { 10, 10, 60, 60 }));
    // One request from this thread and two from the other one.
    EXPECT_EQ(guard.asked.load(), 3);
    // The guard ran on the window's own thread.
    EXPECT_EQ(guard.ran_on.load(), GetCurrentThreadId());
    EXPECT_EQ(window_rect(free_window), (RECT { 300, 300, 320, 320 }));
}

TEST_F(Placement, ChangingMayRewriteThePlace)
{
    HWND w = make_popup({ 0, 0, 50, 50 });
    handle([](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_WINDOWPOSCHANGING) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            // With SWP_NOMOVE set the coordinates are not used, so x is rewritten only for
            // requests that really move.
            if (!(pos->flags & SWP_NOMOVE))
                pos->x = 77;
        }
        // The changed structure is what counts, not the return value, so the message can go on to
        // its normal handling.
        return false;
    });
    SetWindowPos(w, nullptr, 10, 20, 30, 40, SWP_NOZORDER);
    // Only x is replaced: the left edge is 77 and the right one 77 + 30 = 107, while top 20 and
    // bottom 20 + 40 = 60 are as requested.
    EXPECT_EQ(window_rect(w), (RECT { 77, 20, 107, 60 }));
}

TEST_F(Placement, MoveAndSizeReportTheClientArea)
{
    HWND parent = make(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME, { 100, 100, 400, 300 });
    HWND child = make(WS_CHILD | WS_VISIBLE | WS_BORDER, { 10, 20, 60, 70 }, parent);
    // A child's position is relative to its parent's client area, so the screen position of that
    // origin is needed to predict where the child ends up.
    POINT origin { 0, 0 };
    ClientToScreen(parent, &origin);

    MessageLog::clear();
    SetWindowPos(child, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    std::vector<Seen> moves;
    for (const Seen& s : MessageLog::all()) {
        if (s.hwnd == child && (s.message == WM_MOVE || s.message == WM_SIZE))
            moves.push_back(s);
    }
    ASSERT_EQ(moves.size(), 1u);  // a move alone: no WM_SIZE
    EXPECT_EQ(moves[0].message, UINT(WM_MOVE));
    // The client origin in the parent's client coordinates: inside the 1-pixel border.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 31);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 41);
    RECT on_screen = window_rect(child);
    // The child keeps its 50 by 50 size, so its edges are 30 and 40 from the parent's client
    // origin, then 80 and 90.
    EXPECT_EQ(on_screen, (RECT { origin.x + 30, origin.y + 40, origin.x + 80, origin.y + 90 }));

    MessageLog::clear();
    SetWindowPos(child, nullptr, 0, 0, 100, 60, SWP_NOMOVE | SWP_NOZORDER);
    std::vector<Seen> sizes;
    for (const Seen& s : MessageLog::all()) {
        if (s.hwnd == child && s.message == WM_SIZE)
            sizes.push_back(s);
    }
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, WPARAM(SIZE_RESTORED));
    // WM_SIZE carries the client size: the 1-pixel border on both sides leaves 100 - 2 = 98 and 60
    // - 2 = 58.
    EXPECT_EQ(LOWORD(sizes[0].lParam), 98);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 58);
    // One resize means exactly one round of each: asking, recalculating the client area and
    // reporting.
    EXPECT_EQ(MessageLog::count(child, WM_NCCALCSIZE), 1);
    EXPECT_EQ(MessageLog::count(child, WM_WINDOWPOSCHANGING), 1);
    EXPECT_EQ(MessageLog::count(child, WM_WINDOWPOSCHANGED), 1);

    // Points between the child, its parent and the screen.
    POINT p { 5, 5 };
    ClientToScreen(child, &p);
    // Position, border and point add up: 30 + 1 + 5 = 36 across and 40 + 1 + 5 = 46 down. Going
    // through the screen and mapping directly with MapWindowPoints must agree.
    EXPECT_EQ(p.x, origin.x + 36);
    ScreenToClient(parent, &p);
    EXPECT_EQ(p.x, 36);
    EXPECT_EQ(p.y, 46);
    POINT q { 5, 5 };
    MapWindowPoints(child, parent, &q, 1);
    EXPECT_EQ(q.x, 36);
    EXPECT_EQ(q.y, 46);
}

TEST_F(Placement, AdjustWindowRectMatchesTheFrame)
{
    for (DWORD style : { DWORD(WS_OVERLAPPEDWINDOW), DWORD(WS_POPUP | WS_CAPTION), DWORD(WS_POPUP | WS_BORDER),
                         DWORD(WS_POPUP) }) {
        SCOPED_TRACE(style);
        RECT r { 0, 0, 200, 100 };
        // Grows the wanted client rectangle by the frame, which can make left and top negative.
        // Only the width and height are therefore carried over to the window placed at 50, 50.
        ASSERT_TRUE(AdjustWindowRectEx(&r, style, FALSE, 0));
        HWND w = make(style, { 50, 50, 50 + r.right - r.left, 50 + r.bottom - r.top });
        RECT client;
        GetClientRect(w, &client);
        // Getting back exactly 200 by 100 shows that the calculated frame and the one the window
        // really has are the same for this style.
        EXPECT_EQ(client, (RECT { 0, 0, 200, 100 }));
        DestroyWindow(w);
    }
}

TEST_F(Placement, OwnedWindowsStayAboveTheirOwner)
{
    HWND owner = make_popup({ 0, 0, 100, 100 });
    HWND owned = make_popup({ 10, 10, 50, 50 }, owner);
    HWND other = make_popup({ 200, 0, 300, 100 });
    // New top-level windows go on top, so the last one made is listed first, and owned lies above
    // its owner.
    EXPECT_EQ(stacking(), (std::vector<HWND> { other, owned, owner }));

    // Bringing the owner up brings its owned window along, above it.
    BringWindowToTop(owner);
    EXPECT_EQ(stacking(), (std::vector<HWND> { owned, owner, other }));

    // Put below its owner, the owned window is lifted back.
    SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(stacking(), (std::vector<HWND> { owned, owner, other }));
    // Asks for the owner to go directly below its owned window, which is where it already is, so
    // nothing changes.
    SetWindowPos(owner, owned, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(stacking(), (std::vector<HWND> { owned, owner, other }));

    BringWindowToTop(other);
    EXPECT_EQ(stacking(), (std::vector<HWND> { other, owned, owner }));
}

TEST_F(Placement, BottomAndTopmostBands)
{
    HWND desk = make_popup({ 0, 0, 640, 480 });
    // HWND_BOTTOM has a lasting effect here: later windows and the requests below are kept above
    // this window.
    SetWindowPos(desk, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Made after desk and owned by it, so it belongs to the bottom group instead of going on top
    // of ordinary windows.
    HWND floater = make_popup({ 10, 10, 46, 46 }, desk);
    HWND app = make_popup({ 100, 100, 300, 300 });
    HWND topmost = make(WS_POPUP | WS_VISIBLE, { 0, 0, 20, 20 }, nullptr, WS_EX_TOPMOST);
    HWND later = make_popup({ 50, 50, 80, 80 });
    // Three bands, from the top: the topmost window, the ordinary ones with the newest first, and
    // desk with the window it owns. later stays below topmost although it was made after it.
    EXPECT_EQ(stacking(), (std::vector<HWND> { topmost, later, app, floater, desk }));

    // Nothing that is not at the bottom goes below the bottom window and
    // its owned windows; its owned ones rise only within them.
    SetWindowPos(app, desk, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    BringWindowToTop(floater);
    EXPECT_EQ(stacking(), (std::vector<HWND> { topmost, later, app, floater, desk }));

    // A topmost window stays above everything else, until it gives it up.
    BringWindowToTop(later);
    EXPECT_EQ(stacking().front(), topmost);
    // Clears the extended style as well as the special place, after which later can be brought in
    // front of it.
    SetWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLongA(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST);
    BringWindowToTop(later);
    EXPECT_EQ(stacking().front(), later);

    // Brought up explicitly, the bottom window leaves the bottom.
    SetWindowPos(desk, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // desk was sent to the top, but the window it owns still goes along and stays above it.
    EXPECT_EQ(stacking()[0], floater);
    EXPECT_EQ(stacking()[1], desk);
}

TEST_F(Placement, ShowStatesAndTheirMessages)
{
    HWND w = make(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX, { 40, 30, 240, 180 });
    // ShowWindow returns whether the window was visible before, not whether the call succeeded.
    EXPECT_FALSE(ShowWindow(w, SW_SHOWNORMAL));  // was hidden
    EXPECT_TRUE(ShowWindow(w, SW_SHOW));         // was visible
    // The second call found the window already visible and sent no further WM_SHOWWINDOW.
    EXPECT_EQ(MessageLog::count(w, WM_SHOWWINDOW), 1);
    EXPECT_TRUE(IsWindowVisible(w));

    MessageLog::clear();
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    // Minimized is not hidden: the window still counts as visible.
    EXPECT_TRUE(IsWindowVisible(w));
    bool minimized_size = false;
    for (const Seen& s : MessageLog::all())
        minimized_size |= s.hwnd == w && s.message == WM_SIZE && s.wParam == SIZE_MINIMIZED;
    EXPECT_TRUE(minimized_size);

    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsIconic(w));
    // The place from before minimizing was remembered. The same rectangle must also survive
    // maximizing, further down.
    EXPECT_EQ(window_rect(w), (RECT { 40, 30, 240, 180 }));

    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(w));
    // The frame lies outside the screen; the client area covers the rest of it.
    RECT r = window_rect(w);
    POINT client_origin { 0, 0 };
    ClientToScreen(w, &client_origin);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client_origin.x, 0);
    EXPECT_EQ(client.right, 640);
    // The caption takes some height at the top, so origin and height are added up: together they
    // must reach the lower edge of the 640 by 480 screen.
    EXPECT_EQ(client_origin.y + client.bottom, 480);
    EXPECT_LT(r.left, 0);
    EXPECT_GT(r.right, 640);

    ShowWindow(w, SW_SHOWNORMAL);
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_EQ(window_rect(w), (RECT { 40, 30, 240, 180 }));

    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_FALSE(ShowWindow(w, SW_HIDE));
}

TEST_F(Placement, VisibilityFollowsAncestors)
{
    HWND parent = make(WS_POPUP, { 0, 0, 100, 100 });
    HWND child = make(WS_CHILD | WS_VISIBLE, { 0, 0, 10, 10 }, parent);
    // The child has its own WS_VISIBLE bit from the start, but IsWindowVisible also requires its
    // ancestors to be visible. Showing the parent is enough to change the answer, without touching
    // the child.
    EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(parent, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(Placement, ChildrenOrderAmongSiblings)
{
    HWND parent = make_popup({ 0, 0, 100, 100 });
    HWND a = make(WS_CHILD, { 0, 0, 10, 10 }, parent);
    HWND b = make(WS_CHILD, { 0, 0, 10, 10 }, parent);
    HWND c = make(WS_CHILD, { 0, 0, 10, 10 }, parent);
    auto order = [&] {
        std::vector<HWND> out;
        // Walks the siblings from the top of the z-order down, ending at the null after the last
        // one.
        for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            out.push_back(w);
        return out;
    };
    // New children are added at the bottom, so they are listed in the order they were made, the
    // reverse of new top-level windows.
    EXPECT_EQ(order(), (std::vector<HWND> { a, b, c }));
    // The second argument names the window to be placed after, so a ends up directly below c.
    SetWindowPos(a, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND> { b, c, a }));
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND> { a, b, c }));
    SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND> { a, c, b }));
}

} // namespace
