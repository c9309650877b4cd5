// Statics on the headless screen: where their text lands, icons, frames
// and filled rectangles, the colours the parent chooses, and focus.
#include <windows.h>
#include <win/testing.h>

#include <gtest/gtest.h>

#include "ink.h"

#include <algorithm>

namespace {

// Drawn for this test: a red disc in a blue ring, transparent corners.
const char* const red_disc[] = {
    "8 8 3 1",
    "  c None",
    ". c #FF0000",
    "# c #0000FF",
    "  ####  ",
    " #....# ",
    "#......#",
    "#......#",
    "#......#",
    "#......#",
    " #....# ",
    "  ####  ",
};

// It has no transparent colour. The corner pixel that shows the background under red_disc
// therefore turns green once this icon replaces it.
const char* const green_square[] = {
    "4 4 1 1",
    ". c #00FF00",
    "....",
    "....",
    "....",
    "....",
};

// While this is null, parent_proc leaves the colour message to DefWindowProcA, so most tests see
// the default colours. A test that sets it hands the brush to TearDown, which deletes it.
HBRUSH parent_brush;
COLORREF parent_text = CLR_INVALID;

LRESULT CALLBACK parent_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both halves of the answer matter: the text colour is set in the DC that arrives in wParam,
    // and the background brush is the return value. The static does not own that brush, so it must
    // stay alive as long as painting can happen.
    if (message == WM_CTLCOLORSTATIC && parent_brush) {
        SetTextColor(reinterpret_cast<HDC>(wParam), parent_text);
        return reinterpret_cast<LRESULT>(parent_brush);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class StaticTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QuorTestUseHeadless(640, 480);
        parent_brush = nullptr;
        WNDCLASSA wc {};
        wc.lpfnWndProc = parent_proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        // White, so that what a static paints stands out from its parent.
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "StaticTestParent";
        ASSERT_NE(RegisterClassA(&wc), 0);
        // A popup without a frame, so its client area is the full 500 by 400. It lies at 10,10 so
        // that client and screen coordinates differ, and a test that forgets to convert them reads
        // the wrong pixel.
        m_parent = CreateWindowExA(0, "StaticTestParent", "", WS_POPUP | WS_VISIBLE, 10, 10, 500,
                                   400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_parent, nullptr);
        SetActiveWindow(m_parent);
    }

    void TearDown() override
    {
        // The window goes before the brush, because parent_proc could still hand out the brush for
        // as long as the window can paint. The statics are children and are destroyed with their
        // parent.
        if (m_parent)
            DestroyWindow(m_parent);
        if (parent_brush)
            DeleteObject(parent_brush);
    }

    // For a child window the menu argument carries the control id, hence the cast. A null window
    // is reported with EXPECT_NE because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    HWND make(LPCSTR class_name, LPCSTR text, DWORD style, int x, int y, int width, int height,
              int id = -1)
    {
        HWND made = CreateWindowExA(0, class_name, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                                    height, m_parent, reinterpret_cast<HMENU>(intptr_t(id)),
                                    GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(made, nullptr);
        return made;
    }

    HWND label(LPCSTR text, DWORD style, int x, int y, int width, int height)
    {
        return make("STATIC", text, style, x, y, width, height);
    }

    // Takes client coordinates of the window and reads the screen itself, so a test must let
    // pending paints finish with QuorTestRunUntilIdle before calling it.
    static COLORREF pixel(HWND window, int x, int y)
    {
        POINT point = { x, y };
        ClientToScreen(window, &point);
        return QuorTestGetPixel(point.x, point.y);
    }

    // Measures with the system font, which a static uses until WM_SETFONT gives it another one.
    // The old font is selected back before the DC is released.
    static int line_height(HWND control)
    {
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        TEXTMETRICA metrics {};
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        return metrics.tmHeight;
    }

    HWND m_parent = nullptr;
};

TEST_F(StaticTest, TextLandsLeftCentredOrRight)
{
    HWND left = label("Kb", SS_LEFT, 10, 10, 200, 20);
    HWND centre = label("Kb", SS_CENTER, 10, 40, 200, 20);
    HWND right = label("Kb", SS_RIGHT, 10, 70, 200, 20);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    Ink at_left = ink_in(left, is_dark);
    Ink at_centre = ink_in(centre, is_dark);
    Ink at_right = ink_in(right, is_dark);
    ASSERT_GT(at_left.count, 0);
    EXPECT_LE(at_left.bounds.left, 2);
    // The control is 200 wide, so the middle of the ink should be near 100. The two pixels of
    // slack cover rounding and the blank columns at the sides of the glyphs.
    EXPECT_NEAR((at_centre.bounds.left + at_centre.bounds.right) / 2, 100, 2);
    EXPECT_GE(at_right.bounds.right, 197);
    // The same text, only moved.
    EXPECT_EQ(at_centre.count, at_left.count);
    EXPECT_EQ(at_right.bounds.right - at_right.bounds.left, at_left.bounds.right - at_left.bounds.left);
}

TEST_F(StaticTest, TextStylesWrapWithinTheControlExceptNoWordWrap)
{
    const char* text = "Enter application to run";
    // At 70 pixels the text is too wide for one line, while a height of 80 leaves room for
    // several, so the wrapping alone decides how tall the ink gets.
    HWND wrapped_left = label(text, SS_LEFT, 10, 10, 70, 80);
    HWND wrapped_centre = label(text, SS_CENTER, 100, 10, 70, 80);
    HWND one_line = label(text, SS_LEFTNOWORDWRAP, 10, 120, 70, 80);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    int line = line_height(wrapped_left);
    for (HWND wrapped : { wrapped_left, wrapped_centre }) {
        Ink ink = ink_in(wrapped, is_dark);
        // One line's ink can't be taller than the line, so more than one and a half lines proves a
        // second one. With a line of 16, the ink must be over 24 high. Two full lines are not
        // asked for, since ink leaves out the blank rows above and below the glyphs.
        EXPECT_GT(ink.bounds.bottom - ink.bounds.top, line * 3 / 2);
        EXPECT_LE(ink.bounds.right, 70);
    }
    Ink single = ink_in(one_line, is_dark);
    EXPECT_LT(single.bounds.bottom - single.bounds.top, line);
    // Cut at the control's edge rather than wrapped.
    EXPECT_GE(single.bounds.right, 68);
}

TEST_F(StaticTest, PrefixUnderlinesUnlessNoPrefix)
{
    HWND marked = label("&Width", SS_LEFT, 10, 10, 120, 20);
    HWND literal = label("&Width", SS_LEFT | SS_NOPREFIX, 10, 40, 120, 20);
    HWND plain = label("Width", SS_LEFT, 10, 70, 120, 20);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    Ink with_prefix = ink_in(marked, is_dark);
    Ink shown = ink_in(literal, is_dark);
    Ink without = ink_in(plain, is_dark);
    // The underline adds dark pixels without adding width: the ink count rises, while the right
    // edge stays within a pixel of the unmarked text.
    EXPECT_GT(with_prefix.count, without.count);
    EXPECT_NEAR(with_prefix.bounds.right, without.bounds.right, 1);
    // With SS_NOPREFIX the '&' itself is drawn, so the text is wider.
    EXPECT_GT(shown.bounds.right, without.bounds.right + 4);
}

TEST_F(StaticTest, SetTextRepaints)
{
    HWND value = label("00", SS_CENTER, 10, 10, 40, 20);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    int before = ink_in(value, is_dark).count;
    ASSERT_GT(before, 0);
    // The empty text comes first to show that the old digits are erased. No test code invalidates
    // the window, so the repaint has to come from setting the text.
    SetWindowTextA(value, "");
    ASSERT_TRUE(QuorTestRunUntilIdle());
    EXPECT_EQ(ink_in(value, is_dark).count, 0);
    SetWindowTextA(value, "8");
    ASSERT_TRUE(QuorTestRunUntilIdle());
    int after = ink_in(value, is_dark).count;
    EXPECT_GT(after, 0);
    // One digit must leave less ink than two. If the new text were painted over an old "00", the
    // count would not drop.
    EXPECT_LT(after, before);
}

TEST_F(StaticTest, BackgroundAndTextColourComeFromTheParent)
{
    HWND text = label("Physical memory", SS_LEFT, 10, 10, 150, 20);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // A parent that leaves the message alone gets the button face.
    EXPECT_EQ(pixel(text, 148, 18), GetSysColor(COLOR_BTNFACE));

    parent_brush = CreateSolidBrush(RGB(0, 0, 255));
    parent_text = RGB(255, 255, 0);
    // The parent is asked for colours during painting, and nothing tells the static that the
    // answer has changed. Brush and text colour are therefore set first and the repaint is forced
    // afterwards.
    InvalidateRect(text, nullptr, TRUE);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    EXPECT_EQ(pixel(text, 148, 18), RGB(0, 0, 255));
    Ink yellow = ink_in(text, [](COLORREF c) { return c == RGB(255, 255, 0); });
    EXPECT_GT(yellow.count, 10);
}

TEST_F(StaticTest, DisabledTextIsGreyWithAWhiteShadow)
{
    HWND text = label("Depth", SS_LEFT | WS_DISABLED, 10, 10, 100, 20);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    // Disabled text is drawn in two system colours, grey over a highlight copy, and neither may
    // count as dark. Each is then looked for by its exact value.
    EXPECT_EQ(ink_in(text, is_dark).count, 0);
    EXPECT_GT(ink_in(text, [](COLORREF c) { return c == GetSysColor(COLOR_GRAYTEXT); }).count, 0);
    EXPECT_GT(ink_in(text, [](COLORREF c) { return c == GetSysColor(COLOR_BTNHIGHLIGHT); }).count, 0);
    // Enabling the window must repaint it without help, as nothing here invalidates it.
    EnableWindow(text, TRUE);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    EXPECT_GT(ink_in(text, is_dark).count, 0);
}

TEST_F(StaticTest, IconStaticLoadsItsIconByNameAndTakesItsSize)
{
    QUOR_RESOURCE table[] = {
        { RT_ICON_XPM, "QuorIcon", red_disc },
        { RT_ICON_XPM, "Other", green_square },
    };
    // Registered before the static is made, because an SS_ICON static takes its window text as a
    // resource name and looks it up during creation.
    ASSERT_TRUE(QuorRegisterResources(GetModuleHandleA(nullptr), table, 2));
    // The size of 10 by 10 is deliberately wrong: the static has to replace it with the system
    // icon size while keeping its position.
    HWND icon = label("QuorIcon", SS_ICON, 30, 9, 10, 10);
    ASSERT_TRUE(QuorTestRunUntilIdle());

    RECT rect {};
    GetWindowRect(icon, &rect);
    int cx = GetSystemMetrics(SM_CXICON);
    int cy = GetSystemMetrics(SM_CYICON);
    EXPECT_EQ(rect.right - rect.left, cx);
    EXPECT_EQ(rect.bottom - rect.top, cy);
    auto loaded = reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0));
    // LoadIconA returns a shared handle for a resource that is already loaded, so equal handles
    // mean the same icon. Shared icons are not destroyed by the caller, which is why there is no
    // clean-up.
    EXPECT_EQ(loaded, LoadIconA(GetModuleHandleA(nullptr), "QuorIcon"));
    EXPECT_EQ(pixel(icon, cx / 2, cy / 2), RGB(255, 0, 0));
    // Transparent corners show the static's background.
    EXPECT_EQ(pixel(icon, 0, 0), GetSysColor(COLOR_BTNFACE));

    HICON green = LoadIconA(GetModuleHandleA(nullptr), "Other");
    ASSERT_NE(green, nullptr);
    // STM_SETICON returns the icon it replaces, here the one loaded at creation.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(green), 0)),
              loaded);
    ASSERT_TRUE(QuorTestRunUntilIdle());
    EXPECT_EQ(pixel(icon, cx / 2, cy / 2), RGB(0, 255, 0));
    EXPECT_EQ(pixel(icon, 0, 0), RGB(0, 255, 0));
}

TEST_F(StaticTest, IconStaticWithAMissingIconIsStillMade)
{
    HWND icon = label("NoSuchIcon", SS_ICON, 30, 9, 10, 10);
    ASSERT_NE(icon, nullptr);
    // A failed lookup leaves the static without an icon instead of failing the creation, and it
    // still has to get through a paint.
    EXPECT_EQ(SendMessageA(icon, STM_GETICON, 0, 0), 0);
    EXPECT_TRUE(QuorTestRunUntilIdle());
    // A text static has no icon to set.
    HWND text = label("text", SS_LEFT, 30, 50, 50, 20);
    // A real system icon is passed, so the refusal is due to the static's style. Zero would also
    // be the answer if there had merely been no earlier icon, so STM_GETICON then confirms that
    // nothing was stored.
    EXPECT_EQ(SendMessageA(text, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_HAND)), 0), 0);
    EXPECT_EQ(SendMessageA(text, STM_GETICON, 0, 0), 0);
}

TEST_F(StaticTest, FramesDrawOnlyTheirEdgeAndRectanglesFill)
{
    // The colour is a GetSysColor index, not a colour value, and filled tells whether the inside
    // has the edge's colour or the parent's.
    struct Case {
        DWORD style;
        int colour;
        bool filled;
    } cases[] = {
        { SS_BLACKFRAME, COLOR_WINDOWFRAME, false },
        { SS_GRAYFRAME, COLOR_BTNSHADOW, false },
        { SS_BLACKRECT, COLOR_WINDOWFRAME, true },
        { SS_GRAYRECT, COLOR_BTNSHADOW, true },
    };
    int y = 10;
    for (const Case& c : cases) {
        HWND shape = label("", c.style, 10, y, 80, 40);
        ASSERT_TRUE(QuorTestRunUntilIdle());
        COLORREF edge = GetSysColor(c.colour);
        // All four corners of the 80 by 40 shape, whose last column is 79 and last row 39, and
        // then a point along the top and one along the left edge.
        for (POINT at : { POINT { 0, 0 }, POINT { 79, 0 }, POINT { 0, 39 }, POINT { 79, 39 },
                          POINT { 40, 0 }, POINT { 0, 20 } })
            EXPECT_EQ(pixel(shape, at.x, at.y), edge) << "style " << c.style;
        // A frame's inside is its parent's white.
        COLORREF inside = c.filled ? edge : RGB(255, 255, 255);
        // The pixel diagonally inside the corner shows that a frame is exactly one pixel thick;
        // the middle alone would not reveal a thicker one.
        EXPECT_EQ(pixel(shape, 1, 1), inside) << "style " << c.style;
        EXPECT_EQ(pixel(shape, 40, 20), inside) << "style " << c.style;
        // Shapes are 40 high, so a step of 50 leaves a gap of 10 and none covers an earlier one.
        y += 50;
    }
}

TEST_F(StaticTest, StaticsNeverTakeTheFocus)
{
    HWND edit_like = make("Button", "Next", BS_PUSHBUTTON, 200, 10, 80, 24, 5);
    HWND text = label("&Width", SS_LEFT, 10, 10, 100, 20);
    EXPECT_EQ(SendMessageA(text, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    SetFocus(edit_like);
    // In the parent's client area 20,15 lies inside the label, which covers 10 to 110 across and
    // 10 to 30 down. The button has the focus beforehand, so a change would show.
    POINT at = { 20, 15 };
    ClientToScreen(m_parent, &at);
    ASSERT_TRUE(QuorTestClick(at.x, at.y, QUOR_TEST_LEFT));
    ASSERT_TRUE(QuorTestRunUntilIdle());
    EXPECT_EQ(GetFocus(), edit_like);
    char name[16] {};
    ASSERT_GT(GetClassNameA(text, name, sizeof name), 0);
    // Class names are matched without regard to case: the label was created as "STATIC" but
    // reports the name under which the class was registered.
    EXPECT_STREQ(name, "Static");
}

TEST_F(StaticTest, FontIsKept)
{
    HWND text = label("Kb", SS_LEFT, 10, 10, 100, 20);
    // Zero means that no font was set and the system font is in use.
    EXPECT_EQ(SendMessageA(text, WM_GETFONT, 0, 0), 0);
    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(text, WM_GETFONT, 0, 0)), font);
}

} // namespace
