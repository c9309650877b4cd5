/*
 * Draws a scroll bar from a finished Geometry, without working out any positions of its own. paint
 * draws both arrow buttons, then the trough on either side of the thumb, then the thumb and its
 * focus mark. The State only decides which arrows look disabled, and the Look says which part is
 * held and what fills the trough. Bitmaps and memory DCs made on the way are released before the
 * helper returns.
 */
#include "controls/scrollbar_paint.h"

#include <algorithm>
#include <vector>

namespace controls::scroll {

namespace {

enum class Direction { Up, Down, Left, Right };

// FillRect and FrameRect accept a system colour index plus one in place of a brush handle, so
// there is no brush to create or delete.
HBRUSH system_brush(int color)
{
    return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(color + 1));
}

bool empty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

void fill(HDC dc, int left, int top, int right, int bottom, int color)
{
    if (right <= left || bottom <= top)
        return;
    RECT rect { left, top, right, bottom };
    FillRect(dc, &rect, system_brush(color));
}

// Bitmap pixels are 0x00RRGGBB; COLORREF keeps red in the low byte.
uint32_t pixel_of(COLORREF color)
{
    return (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

// Two colours in alternate pixels, the pattern fixed to the bar's corner so
// that it stays put under a moving thumb.
void fill_checkered(HDC dc, const RECT& rect, POINT pattern_origin, COLORREF first, COLORREF second)
{
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    uint32_t colors[2] = { pixel_of(first), pixel_of(second) };
    // At 32 bits a pixel the rows need no padding, so the rows can follow each other directly in
    // one block.
    std::vector<uint32_t> bits(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        // The parity counts from the bar's corner, not the piece's. A piece starting 3 pixels
        // along from the corner begins with the second colour, so neighbouring pieces join without
        // a seam.
        int parity = (rect.left - pattern_origin.x + rect.top - pattern_origin.y + y) & 1;
        uint32_t* row = &bits[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x)
            row[x] = colors[(x + parity) & 1];
    }
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, bits.data());
    HDC memory = CreateCompatibleDC(dc);
    // If either object could not be created the piece is left undrawn, and the one that exists is
    // still deleted below.
    if (bitmap && memory) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(memory, old);
    }
    if (memory)
        DeleteDC(memory);
    if (bitmap)
        DeleteObject(bitmap);
}

// A solid triangle pointing one way in the middle of the box, a third of
// the box's side from its base to its tip; `shift` moves it right and down.
void draw_triangle(HDC dc, const RECT& box, Direction direction, int shift, int color)
{
    int side = std::min(box.right - box.left, box.bottom - box.top);
    // A box of 17 by 17 gives (17 - 4) / 3 = 4 rows of 1, 3, 5 and 7 pixels. The lower limit of 1
    // leaves a dot in a tiny box.
    int size = std::max(1, (side - 4) / 3);
    int center_x = box.left + (box.right - box.left - 1) / 2 + shift;
    int center_y = box.top + (box.bottom - box.top - 1) / 2 + shift;
    for (int i = 0; i < size; ++i) {
        // Row i from the tip holds 2i + 1 pixels.
        switch (direction) {
        case Direction::Up: {
            int y = center_y - size / 2 + i;
            fill(dc, center_x - i, y, center_x + i + 1, y + 1, color);
            break;
        }
        case Direction::Down: {
            // Counts back from the tip at the far end. With size 4 the rows run from center_y + 2
            // to center_y - 1, the mirror image of Up, which covers center_y - 2 to center_y + 1.
            // Right does the same along x.
            int y = center_y + (size - 1) / 2 + 1 - i;
            fill(dc, center_x - i, y, center_x + i + 1, y + 1, color);
            break;
        }
        case Direction::Left: {
            int x = center_x - size / 2 + i;
            fill(dc, x, center_y - i, x + 1, center_y + i + 1, color);
            break;
        }
        case Direction::Right: {
            int x = center_x + (size - 1) / 2 + 1 - i;
            fill(dc, x, center_y - i, x + 1, center_y + i + 1, color);
            break;
        }
        }
    }
}

// The box comes by value because DrawEdge takes a rectangle it may write to.
void draw_arrow(HDC dc, RECT box, Direction direction, bool pressed, bool disabled)
{
    if (empty(box))
        return;
    if (pressed) {
        FillRect(dc, &box, system_brush(COLOR_3DFACE));
        FrameRect(dc, &box, system_brush(COLOR_BTNSHADOW));
    } else {
        DrawEdge(dc, &box, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    if (disabled) {
        // The highlight goes down first, one pixel to the right and below, and the shadow triangle
        // covers all but its rim. That gives the engraved look; in the other order the highlight
        // would hide the shadow.
        draw_triangle(dc, box, direction, 1, COLOR_BTNHIGHLIGHT);
        draw_triangle(dc, box, direction, 0, COLOR_BTNSHADOW);
    } else {
        draw_triangle(dc, box, direction, pressed ? 1 : 0, COLOR_BTNTEXT);
    }
}

void draw_trough_piece(HDC dc, const RECT& piece, POINT origin, const Look& look, bool pressed)
{
    if (empty(piece))
        return;
    // A brush from the parent wins over the classic pattern. Its colours are not known here, so a
    // pressed piece is shown by inverting whatever the brush drew.
    if (look.trough_brush) {
        FillRect(dc, &piece, look.trough_brush);
        if (pressed)
            InvertRect(dc, &piece);
        return;
    }
    if (pressed) {
        fill_checkered(dc, piece, origin, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    // The classic trough is the face and the highlight mixed pixel by
    // pixel; a scroll-bar colour of its own is drawn plain.
    if (GetSysColor(COLOR_SCROLLBAR) == GetSysColor(COLOR_3DFACE))
        fill_checkered(dc, piece, origin, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DFACE));
    else
        FillRect(dc, &piece, system_brush(COLOR_SCROLLBAR));
}

} // namespace

void paint(HDC dc, const Geometry& g, const State& state, const Look& look)
{
    if (empty(g.bar))
        return;
    // With nothing to scroll, or the bar disabled, both arrows look disabled whatever their own
    // bits say; otherwise each follows its own ESB bit.
    bool up_disabled = !state.enabled || !scrolls(state) || (state.disabled_arrows & ESB_DISABLE_LTUP);
    bool down_disabled = !state.enabled || !scrolls(state) || (state.disabled_arrows & ESB_DISABLE_RTDN);
    draw_arrow(dc, g.up, g.vertical ? Direction::Up : Direction::Left,
               look.pressed == Part::LineUp, up_disabled);
    draw_arrow(dc, g.down, g.vertical ? Direction::Down : Direction::Right,
               look.pressed == Part::LineDown, down_disabled);

    POINT origin { g.bar.left, g.bar.top };
    if (g.thumb_length == 0) {
        draw_trough_piece(dc, g.trough, origin, look, false);
        return;
    }
    // The trough is painted in two pieces that stop at the thumb, so no pixel under the thumb is
    // drawn twice and each side can look pressed alone. With the thumb at an end, one piece is
    // empty and is skipped.
    RECT before = g.trough;
    RECT after = g.trough;
    if (g.vertical) {
        before.bottom = g.thumb.top;
        after.top = g.thumb.bottom;
    } else {
        before.right = g.thumb.left;
        after.left = g.thumb.right;
    }
    draw_trough_piece(dc, before, origin, look, look.pressed == Part::PageUp);
    draw_trough_piece(dc, after, origin, look, look.pressed == Part::PageDown);

    RECT thumb = g.thumb;
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    if (look.focused) {
        RECT focus = g.thumb;
        InflateRect(&focus, -3, -3);
        // Taking 3 pixels from each side leaves nothing of a thumb 6 pixels or less in length or
        // width, so that thumb gets no focus mark.
        if (!empty(focus))
            DrawFocusRect(dc, &focus);
    }
}

void paint_down_arrow(HDC dc, const RECT& box, bool pressed, bool disabled)
{
    draw_arrow(dc, box, Direction::Down, pressed, disabled);
}

} // namespace controls::scroll
