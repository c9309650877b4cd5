// The classic look of frames and captions: a raised outer edge in the 3D
// colours, the caption bar in the active or inactive caption colour with
// its bold title, the system-menu box at the left and the caption buttons
// at the right.
#include "user/nonclient.h"
#include "user/nonclient_layout.h"
#include "user/nonclient_paint.h"
#include "user/wm_lock.h"
#include "controls/scrollbar_window.h"
#include "kernel/thread_identity.h"

#include <windows.h>

#include <mutex>
#include <string>

namespace user::nc {

namespace {

// Made once, even when several threads paint their first caption together, and then shared and
// never deleted.
HFONT caption_font()
{
    static HFONT font = nullptr;
    static std::once_flag made;
    std::call_once(made, [] {
        font = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    });
    return font;
}

// FillRect and FrameRect accept a system colour index plus one in place of a brush handle, so
// there is no object to create or delete. The one added keeps index 0, COLOR_SCROLLBAR, apart from
// a null handle.
HBRUSH system_brush(int color)
{
    return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(color + 1));
}

// What drawing needs of the window, read under the lock.
struct Snapshot {
    HWND handle = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    int width = 0;
    int height = 0;
    // A copy, so that drawing can use it after the lock is released.
    std::string title;
    HICON icon = nullptr;
    bool active = false;
};

// Copies everything under the lock so that the GDI calls run without it. False for a handle that
// no longer names a window or one being destroyed, and the callers then draw nothing.
bool snapshot_of(HWND window, Snapshot& s)
{
    WmLock lock = lock_wm();
    Window* w = window_from_handle(window);
    if (!w || w->destroying)
        return false;
    s.handle = w->handle;
    s.style = w->style;
    s.ex_style = w->ex_style;
    s.width = w->window_rect.right - w->window_rect.left;
    s.height = w->window_rect.bottom - w->window_rect.top;
    s.title = w->text;
    s.icon = w->window_class ? w->window_class->icon : nullptr;
    s.active = w->active_look;
    return true;
}

// Empty or inverted rectangles are skipped, so callers can pass the parts of a layout without
// checking that they are present.
void fill(HDC dc, LONG left, LONG top, LONG right, LONG bottom, int color)
{
    if (right <= left || bottom <= top)
        return;
    RECT rect { left, top, right, bottom };
    FillRect(dc, &rect, system_brush(color));
}

// Fills the band between two rectangles, one inside the other.
void fill_ring(HDC dc, const RECT& outer, const RECT& inner, int color)
{
    // The top and bottom strips take the full width and the side strips just the height between
    // them, so no pixel is filled twice.
    fill(dc, outer.left, outer.top, outer.right, inner.top, color);
    fill(dc, outer.left, inner.bottom, outer.right, outer.bottom, color);
    fill(dc, outer.left, inner.top, inner.left, inner.bottom, color);
    fill(dc, inner.right, inner.top, outer.right, inner.bottom, color);
}

void draw_frame(HDC dc, const Layout& layout, bool active)
{
    RECT rect = layout.window;
    switch (layout.frame) {
    case Frame::Sizing:
        // BF_ADJUST shrinks rect by the edge just drawn, two pixels a side for EDGE_RAISED, so the
        // ring fills what remains up to the client side of the frame. With a thickness of 4 the
        // ring is 2 wide.
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
        fill_ring(dc, rect, layout.inner, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        break;
    case Frame::Dialog:
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
        fill_ring(dc, rect, layout.inner, COLOR_3DFACE);
        break;
    case Frame::Border:
        FrameRect(dc, &rect, system_brush(COLOR_WINDOWFRAME));
        break;
    case Frame::None:
        break;
    }
}

// BF_MIDDLE fills the face as well, which wipes the old glyph when a button is redrawn in its
// other state.
void draw_button_face(HDC dc, RECT box, bool pressed)
{
    DrawEdge(dc, &box, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// A bar 6 by 2, starting one pixel left of centre: in a box from 166 to 182 it runs from 170 to
// 176. The shift moves it right and down with a pressed face.
void draw_minimize_glyph(HDC dc, const RECT& box, int shift)
{
    LONG left = box.left + (box.right - box.left - 6) / 2 - 1 + shift;
    LONG top = box.bottom - 5 + shift;
    fill(dc, left, top, left + 6, top + 2, COLOR_BTNTEXT);
}

void draw_maximize_glyph(HDC dc, const RECT& box, int shift)
{
    LONG left = box.left + (box.right - box.left - 9) / 2 + shift;
    LONG top = box.top + (box.bottom - box.top - 9) / 2 + shift;
    RECT outline { left, top, left + 9, top + 9 };
    FrameRect(dc, &outline, system_brush(COLOR_BTNTEXT));
    // A second dark row under the outline's top makes the glyph's title bar two pixels thick.
    fill(dc, left, top + 1, left + 9, top + 2, COLOR_BTNTEXT);
}

void draw_restore_glyph(HDC dc, const RECT& box, int shift)
{
    LONG left = box.left + (box.right - box.left - 9) / 2 + shift;
    LONG top = box.top + (box.bottom - box.top - 9) / 2 + shift;
    // The window behind, then the one in front of it.
    RECT back { left + 2, top, left + 9, top + 6 };
    FrameRect(dc, &back, system_brush(COLOR_BTNTEXT));
    fill(dc, back.left, back.top + 1, back.right, back.top + 2, COLOR_BTNTEXT);
    RECT front { left, top + 3, left + 7, top + 9 };
    // Filling the front window with the face colour hides the lines of the back one that it
    // covers.
    fill(dc, front.left, front.top, front.right, front.bottom, COLOR_BTNFACE);
    FrameRect(dc, &front, system_brush(COLOR_BTNTEXT));
    fill(dc, front.left, front.top + 1, front.right, front.top + 2, COLOR_BTNTEXT);
}

// zoomed chooses between the restore and maximize glyphs and has no effect on the minimize button.
// An absent button has an empty box and draws nothing.
void draw_button(HDC dc, const RECT& box, LRESULT which, bool zoomed, bool pressed)
{
    if (box.right <= box.left)
        return;
    draw_button_face(dc, box, pressed);
    int shift = pressed ? 1 : 0;
    if (which == HTMINBUTTON)
        draw_minimize_glyph(dc, box, shift);
    else if (zoomed)
        draw_restore_glyph(dc, box, shift);
    else
        draw_maximize_glyph(dc, box, shift);
}

// The system-menu box: the class icon small, or the window-menu glyph, a
// bar on a raised button.
void draw_system_box(HDC dc, const RECT& box, HICON icon)
{
    if (box.right <= box.left)
        return;
    int size = GetSystemMetrics(SM_CXSMICON);
    LONG left = box.left + (box.right - box.left - size) / 2;
    LONG top = box.top + (box.bottom - box.top - size) / 2;
    // The icon is scaled to the small size; when there is none, or drawing it fails, the glyph
    // below takes its place.
    if (icon && DrawIconEx(dc, left, top, icon, size, size, 0, nullptr, DI_NORMAL))
        return;
    RECT face { box.left + 1, box.top + 2, box.right - 1, box.bottom - 2 };
    draw_button_face(dc, face, false);
    LONG bar_left = face.left + (face.right - face.left - 10) / 2;
    LONG bar_top = face.top + (face.bottom - face.top - 3) / 2;
    // The shadow lies one pixel right and down and is drawn before the bar, which then covers all
    // of it but the right and bottom edges.
    fill(dc, bar_left + 1, bar_top + 1, bar_left + 11, bar_top + 4, COLOR_BTNSHADOW);
    RECT bar { bar_left, bar_top, bar_left + 10, bar_top + 3 };
    FrameRect(dc, &bar, system_brush(COLOR_BTNTEXT));
    fill(dc, bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1, COLOR_BTNHIGHLIGHT);
}

// The bar's background goes first, since it would cover the boxes and the title.
void draw_caption(HDC dc, const Layout& layout, const Snapshot& s)
{
    const RECT& caption = layout.caption;
    if (caption.right <= caption.left || caption.bottom <= caption.top)
        return;
    fill(dc, caption.left, caption.top, caption.right, caption.bottom,
         s.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The line that parts the caption from what lies below it.
    fill(dc, caption.left, caption.bottom, caption.right, caption.bottom + 1,
         layout.frame == Frame::Sizing ? (s.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                       : COLOR_3DFACE);
    draw_system_box(dc, layout.system_box, s.icon);
    bool zoomed = s.style & WS_MAXIMIZE;
    draw_button(dc, layout.maximize_box, HTMAXBUTTON, zoomed, false);
    draw_button(dc, layout.minimize_box, HTMINBUTTON, zoomed, false);

    RECT text = caption;
    // The title gets the room between the system box and the leftmost button, with two pixels
    // spare at each end: a system box ending at 22 and a minimize box starting at 166 give 24 to
    // 164. The minimize box is tested first because it lies left of the maximize box.
    text.left = (layout.system_box.right > layout.system_box.left ? layout.system_box.right : caption.left) + 2;
    if (layout.minimize_box.right > layout.minimize_box.left)
        text.right = layout.minimize_box.left - 2;
    else if (layout.maximize_box.right > layout.maximize_box.left)
        text.right = layout.maximize_box.left - 2;
    else
        text.right -= 2;
    if (text.right <= text.left || s.title.empty())
        return;
    HGDIOBJ old_font = SelectObject(dc, caption_font());
    int old_mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old_color = SetTextColor(
        dc, GetSysColor(s.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // DT_NOPREFIX shows an ampersand in the title as it is, and a title too long for the room ends
    // in an ellipsis.
    DrawTextA(dc, s.title.c_str(), int(s.title.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The DC goes on to the edges and scroll bars, so its colour, mode and font are put back.
    SetTextColor(dc, old_color);
    SetBkMode(dc, old_mode);
    SelectObject(dc, old_font);
}

void draw_edges(HDC dc, const Layout& layout, DWORD ex_style)
{
    // layout.edge is the area inside the client edge, so it is grown by the width layout_for took
    // off before the edge is drawn around it.
    RECT edge = layout.edge;
    if (ex_style & WS_EX_CLIENTEDGE) {
        InflateRect(&edge, 2, 2);
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    } else if (ex_style & WS_EX_STATICEDGE) {
        InflateRect(&edge, 1, 1);
        DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    }
}

// The room of the window's own scroll bars; the bars themselves are the
// scroll-bar code's to draw over it.
void draw_scroll_room(HDC dc, const Layout& layout)
{
    const RECT& v = layout.vscroll;
    const RECT& h = layout.hscroll;
    fill(dc, v.left, v.top, v.right, v.bottom, COLOR_SCROLLBAR);
    fill(dc, h.left, h.top, h.right, h.bottom, COLOR_SCROLLBAR);
    // With both bars present, fills the square between the end of the horizontal bar and the end
    // of the vertical one.
    if (v.right > v.left && h.right > h.left)
        fill(dc, h.right, v.bottom, v.right, h.bottom, COLOR_3DFACE);
}

} // namespace

// Takes a snapshot, works out the layout from it and draws from the frame inwards. The scroll bars
// come last, because draw_scroll_room would paint over them.
void paint(Window* window)
{
    if (!window)
        return;
    Snapshot s;
    if (!snapshot_of(window->handle, s))
        return;
    Layout layout = layout_for(s.style, s.ex_style, s.width, s.height);
    // A window with no frame, caption, edge or scroll bar style has nothing to draw, so no DC is
    // fetched.
    if (layout.frame == Frame::None && layout.caption.right <= layout.caption.left
        && !(s.ex_style & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) && !(s.style & (WS_VSCROLL | WS_HSCROLL)))
        return;
    // A window DC has its origin at the window's top-left corner, the same as the layout's
    // coordinates.
    HDC dc = GetWindowDC(s.handle);
    if (!dc)
        return;
    draw_frame(dc, layout, s.active);
    draw_caption(dc, layout, s);
    draw_edges(dc, layout, s.ex_style);
    draw_scroll_room(dc, layout);
    controls::paint_window_scroll_bars(s.handle, dc);
    ReleaseDC(s.handle, dc);
}

void set_active_look(Window* window, bool active)
{
    if (!window)
        return;
    {
        WmLock lock = lock_wm();
        window->active_look = active;
        // Another thread's window draws on its own thread.
        if (window->thread_id != current_thread_id()) {
            // The new look is already stored; the flag leaves the drawing to be done later by the
            // window's own thread.
            window->frame_pending = true;
            return;
        }
    }
    // Runs after the lock's scope has ended; paint takes the lock itself for its snapshot and
    // draws without it.
    paint(window);
}

// Takes a fresh snapshot on each call, because track_button calls it again and again while
// dispatched messages may change or destroy the window. If the window or the button has gone,
// nothing is drawn. A code other than HTMINBUTTON is treated as the maximize button.
void paint_caption_button(HWND window, LRESULT button, bool pressed)
{
    Snapshot s;
    if (!snapshot_of(window, s))
        return;
    Layout layout = layout_for(s.style, s.ex_style, s.width, s.height);
    const RECT& box = button == HTMINBUTTON ? layout.minimize_box : layout.maximize_box;
    if (box.right <= box.left)
        return;
    HDC dc = GetWindowDC(window);
    if (!dc)
        return;
    draw_button(dc, box, button, s.style & WS_MAXIMIZE, pressed);
    ReleaseDC(window, dc);
}

} // namespace user::nc
