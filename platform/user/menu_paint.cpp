/*
 * Draws an open popup menu from a finished PopupLayout. paint_popup lays down the face and raised
 * edge, sets up the font and background mode, then hands each row to draw_row, which picks the
 * colours for its state. draw_row_ink does the drawing for text rows, so one row can be inked
 * twice to look etched.
 */
#include "user/menu_paint.h"

#include <windows.h>

namespace user::menus {

namespace {

// FillRect accepts a system colour index plus one in place of a brush handle, so there is no brush
// to create or free.
HBRUSH system_brush(int color)
{
    return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(color + 1));
}

void fill(HDC dc, int left, int top, int right, int bottom, int color)
{
    RECT rect { left, top, right, bottom };
    FillRect(dc, &rect, system_brush(color));
}

// The check mark, seven pixels square, drawn row by row.
constexpr const char* kCheck[] = {
    "......#",
    ".....##",
    "#...###",
    "##.###.",
    "#####..",
    ".###...",
    "..#....",
};

void draw_check(HDC dc, int x, int y, COLORREF color)
{
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            if (kCheck[row][column] == '#')
                SetPixel(dc, x + column, y + row, color);
        }
    }
}

// A submenu's arrow: a small triangle pointing right, seven pixels high.
void draw_arrow(HDC dc, int x, int y, COLORREF color)
{
    for (int column = 0; column < 4; ++column) {
        // Each column loses a pixel at both ends: rows 0 to 6, then 1 to 5, 2 to 4, and finally
        // row 3 alone.
        for (int row = column; row < 7 - column; ++row)
            SetPixel(dc, x + column, y + row, color);
    }
}

// One row's ink (label, accelerator, check mark, arrow) in one colour,
// moved by `shift` pixels right and down.
void draw_row_ink(HDC dc, const PopupEntry& entry, COLORREF color, int shift)
{
    const RECT& row = entry.rect;
    SetTextColor(dc, color);
    // The label and accelerator share this rectangle, one aligned left and the other right. It
    // stops short of the arrow column, so accelerators line up whether or not a row has an arrow.
    RECT label { row.left + kCheckColumn + shift, row.top + shift, row.right - kArrowColumn + shift,
                 row.bottom + shift };
    DrawTextA(dc, entry.label.c_str(), int(entry.label.size()), &label,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!entry.accelerator.empty())
        DrawTextA(dc, entry.accelerator.c_str(), int(entry.accelerator.size()), &label,
                  DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    // Subtracting 3 below centres the seven-pixel marks: a row from 3 to 20 has its middle at 11,
    // so a mark covers 8 to 14.
    int middle = (row.top + row.bottom) / 2 + shift;
    if (entry.item.flags & MF_CHECKED)
        draw_check(dc, row.left + 5 + shift, middle - 3, color);
    if (entry.item.flags & MF_POPUP)
        draw_arrow(dc, row.right - kArrowColumn + 7 + shift, middle - 3, color);
}

void draw_separator(HDC dc, const RECT& row)
{
    // For a row starting at 20, the dark line is at 23 and the light one at 24.
    int y = row.top + kSeparatorHeight / 2 - 1;
    fill(dc, row.left + 1, y, row.right - 1, y + 1, COLOR_BTNSHADOW);
    fill(dc, row.left + 1, y + 1, row.right - 1, y + 2, COLOR_BTNHIGHLIGHT);
}

void draw_row(HDC dc, const PopupEntry& entry, bool highlighted)
{
    // Returns before the highlight is considered, so a separator looks the same even when its
    // index is the highlighted one.
    if (is_separator(entry.item)) {
        draw_separator(dc, entry.rect);
        return;
    }
    // MF_GRAYED alone decides the look; an item with just MF_DISABLED is drawn like a normal one,
    // though is_chooseable refuses it.
    bool greyed = entry.item.flags & MF_GRAYED;
    if (highlighted) {
        FillRect(dc, &entry.rect, system_brush(COLOR_HIGHLIGHT));
        draw_row_ink(dc, entry, GetSysColor(greyed ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT), 0);
    } else if (greyed) {
        // Etched: a white copy one pixel down and right beneath the grey.
        draw_row_ink(dc, entry, GetSysColor(COLOR_BTNHIGHLIGHT), 1);
        // Drawn second, so the grey covers the white wherever the two copies overlap.
        draw_row_ink(dc, entry, GetSysColor(COLOR_BTNSHADOW), 0);
    } else {
        draw_row_ink(dc, entry, GetSysColor(COLOR_MENUTEXT), 0);
    }
}

} // namespace

// `highlight` is an index into the entries; a value such as -1 matches no row.
void paint_popup(HDC dc, const PopupLayout& layout, int highlight)
{
    RECT face { 0, 0, layout.size.cx, layout.size.cy };
    FillRect(dc, &face, system_brush(COLOR_MENU));
    DrawEdge(dc, &face, EDGE_RAISED, BF_RECT);
    // Saved so that RestoreDC undoes the font, background mode and text colours set below, leaving
    // the caller's context as it was.
    int saved = SaveDC(dc);
    SelectObject(dc, menu_font());
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < layout.entries.size(); ++i)
        draw_row(dc, layout.entries[i], int(i) == highlight);
    RestoreDC(dc, saved);
}

} // namespace user::menus
