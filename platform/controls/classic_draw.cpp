/*
 * Gives the controls their common drawing and messaging steps. Most of the drawing helpers work on
 * a DC the caller owns, and they differ in what they leave behind: control_brush means its colours
 * to stay for the text that follows, while paint_parent_background and draw_disabled_text put back
 * what they change. Several helpers send messages to the parent and wait for the answer, so the
 * parent's code runs in the middle of painting.
 */
#include "controls/classic_draw.h"

#include <vector>

namespace controls {

// The defaults go into the DC before the parent is asked, so whatever it sets wins and whatever it
// leaves alone is still defined. The brush belongs to the parent or to the system: callers must
// not delete it.
HBRUSH control_brush(HWND control, HDC dc, UINT message)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    HWND parent = GetParent(control);
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(control)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    return brush;
}

void mark_transparent(HWND control)
{
    LONG ex_style = GetWindowLongA(control, GWL_EXSTYLE);
    if (!(ex_style & WS_EX_TRANSPARENT))
        SetWindowLongA(control, GWL_EXSTYLE, ex_style | WS_EX_TRANSPARENT);
}

// Lets the parent erase into the control's own DC, with the clip region cut down so that it can't
// paint over siblings that draw themselves.
void paint_parent_background(HWND control, HDC dc, const RECT& area)
{
    HWND parent = GetParent(control);
    int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    for (HWND sibling = parent ? GetWindow(control, GW_HWNDFIRST) : nullptr; sibling;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        // Hidden siblings cover nothing, and transparent ones show the background too, so neither
        // is cut out of the clip region.
        if (sibling == control || !IsWindowVisible(sibling)
            || (GetWindowLongA(sibling, GWL_EXSTYLE) & WS_EX_TRANSPARENT))
            continue;
        RECT rect {};
        GetWindowRect(sibling, &rect);
        // Screen to control coordinates; the count of 2 converts both corners of the rectangle in
        // one call.
        MapWindowPoints(nullptr, control, reinterpret_cast<POINT*>(&rect), 2);
        ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
    POINT origin = { 0, 0 };
    if (parent)
        MapWindowPoints(control, parent, &origin, 1);
    // The parent paints in its own coordinates. For a control at 30, 40 in its parent the origin
    // moves by -30, -40, so the parent's point 30, 40 lands on the control's 0, 0.
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
    bool erased = parent && SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    OffsetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    // Runs after the origin is moved back, because `area` is in the control's coordinates. It
    // covers a missing parent and one that answers 0.
    if (!erased)
        FillRect(dc, &area, control_brush(control, dc, WM_CTLCOLORSTATIC));
    // Drops the clipping, along with any colours the parent or control_brush set on the way.
    RestoreDC(dc, saved);
}

HFONT font_or_default(HFONT font)
{
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

std::string window_text(HWND window)
{
    int length = GetWindowTextLengthA(window);
    if (length <= 0)
        return {};
    // One more than the length for the terminating null. The string is then built from the count
    // really copied, which may be smaller than the length asked for first.
    std::vector<char> buffer(size_t(length) + 1);
    int copied = GetWindowTextA(window, buffer.data(), length + 1);
    return std::string(buffer.data(), size_t(copied > 0 ? copied : 0));
}

void draw_disabled_text(HDC dc, const std::string& text, RECT* rect, UINT format)
{
    COLORREF previous = GetTextColor(dc);
    int mode = SetBkMode(dc, TRANSPARENT);
    // The light copy is drawn first, so that the grey text lies on top where the two overlap.
    RECT shadow = *rect;
    OffsetRect(&shadow, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, text.c_str(), int(text.size()), &shadow, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), int(text.size()), rect, format);
    SetTextColor(dc, previous);
    SetBkMode(dc, mode);
}

void draw_glyph(HDC dc, int x, int y, const char* const* rows, int row_count,
                const GlyphInk* inks, int ink_count)
{
    for (int row = 0; row < row_count; ++row) {
        const char* line = rows[row];
        // A row ends at its null character, and the first ink whose key matches gives the colour.
        for (int column = 0; line[column]; ++column) {
            for (int i = 0; i < ink_count; ++i) {
                if (inks[i].key == line[column]) {
                    SetPixel(dc, x + column, y + row, inks[i].color);
                    break;
                }
            }
        }
    }
}

LRESULT arrow_cursor(HWND control, WPARAM wParam, LPARAM lParam)
{
    // DefWindowProcA passes the message up to the parent; a nonzero answer means the cursor is
    // settled. Outside the client area the arrow isn't forced.
    if (DefWindowProcA(control, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    if (LOWORD(lParam) != HTCLIENT)
        return FALSE;
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return TRUE;
}

void notify_parent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (!parent)
        return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

} // namespace controls
