// How each kind of button looks, in the classic 3D style.
#include "controls/button.h"
#include "controls/classic_draw.h"

#include <string>

namespace controls {

namespace {

// The square a check box or radio button shows beside its text.
constexpr int box_size = 13;
// With the box at the left edge of the client area, the text starts at 0 + 13 + 4 = 17.
constexpr int box_text_gap = 4;
// Where a group box's text starts, and the face it clears around it.
constexpr int group_text_indent = 8;
// The strip starts at 8 - 2 = 6 and is 4 pixels wider than the text, so the text itself still
// starts at 8.
constexpr int group_text_margin = 2;

// A ticked box: the classic seven by seven check mark.
const char* const check_mark[] = {
    "......X",
    ".....XX",
    "X...XXX",
    "XX.XXX.",
    "XXXXX..",
    ".XXX...",
    "..X....",
};

// A radio button, 12 by 12: the outer ring shadow above and highlight below,
// the inner ring dark above and light below, the inside in window colour.
const char* const radio_ring[] = {
    "....SSSS....",
    "..SSDDDDSS..",
    ".SDDWWWWDLH.",
    ".SDWWWWWWLH.",
    "SDWWWWWWWWLH",
    "SDWWWWWWWWLH",
    "SDWWWWWWWWLH",
    "SDWWWWWWWWLH",
    ".SDWWWWWWLH.",
    ".SLLWWWWLLH.",
    "..HHLLLLHH..",
    "....HHHH....",
};

// The dot is 4 by 4 and goes 4 pixels into the 12 pixel ring, which leaves 4 on each side: 4 + 4 +
// 4 = 12.
const char* const radio_dot[] = {
    ".XX.",
    "XXXX",
    "XXXX",
    ".XX.",
};

// Client coordinates start at 0, 0, so right and bottom are also the width and height. The
// rectangle stays empty if the call fails.
RECT client_of(HWND window)
{
    RECT rect {};
    GetClientRect(window, &rect);
    return rect;
}

bool is_enabled(HWND window)
{
    return IsWindowEnabled(window) != FALSE;
}

// BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so masking with it isolates the whole
// alignment field. When neither bit is set the caller's fallback decides: centred for push
// buttons, left for check boxes and radio buttons.
UINT text_format(DWORD style, UINT fallback)
{
    switch (style & BS_CENTER) {
    case BS_LEFT:
        return DT_LEFT;
    case BS_RIGHT:
        return DT_RIGHT;
    case BS_CENTER:
        return DT_CENTER;
    default:
        return fallback;
    }
}

// The enabled path draws in whatever text colour the DC holds, so the caller must have set it by
// now. The disabled path picks its own two colours.
void draw_text(HDC dc, bool enabled, const std::string& text, RECT* rect, UINT format)
{
    if (enabled)
        DrawTextA(dc, text.c_str(), int(text.size()), rect, format);
    else
        draw_disabled_text(dc, text, rect, format);
}

// Where the text lands inside `area` with `format` (a single line).
RECT text_bounds(HDC dc, const std::string& text, const RECT& area, UINT format)
{
    // DT_CALCRECT only measures: it draws nothing and resizes the rectangle it is given, so it
    // works on a copy and `area` stays whole for the alignment below.
    RECT measured = area;
    DrawTextA(dc, text.c_str(), int(text.size()), &measured, format | DT_CALCRECT);
    int width = measured.right - measured.left;
    int height = measured.bottom - measured.top;
    RECT bounds;
    // Text 40 wide in an area from 17 to 117 gets left 17 + (100 - 40) / 2 = 47 when centred, 77
    // when right aligned and 17 otherwise.
    if (format & DT_CENTER)
        bounds.left = area.left + (area.right - area.left - width) / 2;
    else if (format & DT_RIGHT)
        bounds.left = area.right - width;
    else
        bounds.left = area.left;
    // The height is centred whatever the format says, which matches the DT_VCENTER that
    // paint_check_or_radio passes.
    bounds.top = area.top + (area.bottom - area.top - height) / 2;
    bounds.right = bounds.left + width;
    bounds.bottom = bounds.top + height;
    return bounds;
}

// Works from the outside in: face, optional frame, edge, text, focus. Each step shrinks or copies
// the rectangle left by the one before, so the order decides the geometry as well as what covers
// what.
void paint_push(HWND button, HDC dc, const ButtonState& state, DWORD style)
{
    // Push buttons keep the system colours whatever the parent answers.
    control_brush(button, dc, WM_CTLCOLORBTN);
    // The parent has just had the DC in its hands and may have changed these, so they are set
    // again after the call.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));

    RECT rect = client_of(button);
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    // The default button and any pressed button get a dark outer frame. It takes one pixel on each
    // side, so the edge must move inwards or it would paint over the frame.
    bool framed = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON || state.pushed;
    if (framed) {
        FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&rect, -1, -1);
    }
    if (state.pushed)
        FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
    else
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_SOFT);

    RECT text_area = rect;
    // Keeps the text off the edge. The pressed state then shifts it by one pixel right and down,
    // so that the label seems to move with the button.
    InflateRect(&text_area, -2, -2);
    if (state.pushed)
        OffsetRect(&text_area, 1, 1);
    std::string text = window_text(button);
    UINT format = text_format(style, DT_CENTER) | DT_VCENTER | DT_SINGLELINE;
    draw_text(dc, is_enabled(button), text, &text_area, format);

    if (state.focused) {
        // Taken from `rect` and not from `text_area`, so the focus rectangle stays put when a
        // press shifts the text.
        RECT focus = rect;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

// Draws a 13 pixel box with its top left corner at x, y. The sunken edge takes 2 pixels on each
// side and leaves 9 inside; the 7 pixel mark starts at 3, which gives it a margin of 1 all round.
void paint_check_box(HDC dc, int x, int y, const ButtonState& state, bool enabled, bool three_state)
{
    RECT box = { x, y, x + box_size, y + box_size };
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
    RECT inside = box;
    InflateRect(&inside, -2, -2);
    // The inside turns to button face while pressed, when disabled, or in the third state.
    // `three_state` comes from the style, so a two-state box with an indeterminate check keeps the
    // window colour here.
    bool dim = state.pushed || !enabled || (three_state && state.check == BST_INDETERMINATE);
    FillRect(dc, &inside, GetSysColorBrush(dim ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state.check == BST_UNCHECKED)
        return;
    // Disabled is tested before indeterminate, so a disabled box in the third state has its mark
    // in the grey text colour, not the shadow colour.
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    if (!enabled)
        ink = GetSysColor(COLOR_GRAYTEXT);
    else if (state.check == BST_INDETERMINATE)
        ink = GetSysColor(COLOR_BTNSHADOW);
    GlyphInk mark[] = { { 'X', ink } };
    draw_glyph(dc, x + 3, y + 3, check_mark, 7, mark, 1);
}

// The ring pattern has no background of its own: its corner dots match no ink and leave the pixels
// already there. The caller must therefore have filled the background first.
void paint_radio_circle(HDC dc, int x, int y, const ButtonState& state, bool enabled)
{
    bool dim = state.pushed || !enabled;
    GlyphInk ring[] = {
        { 'S', GetSysColor(COLOR_BTNSHADOW) },
        { 'D', GetSysColor(COLOR_3DDKSHADOW) },
        { 'H', GetSysColor(COLOR_BTNHIGHLIGHT) },
        { 'L', GetSysColor(COLOR_3DLIGHT) },
        { 'W', GetSysColor(dim ? COLOR_BTNFACE : COLOR_WINDOW) },
    };
    draw_glyph(dc, x, y, radio_ring, 12, ring, 5);
    // Anything other than unchecked shows the dot. It goes on after the ring, whose
    // window-coloured pixels would otherwise cover it.
    if (state.check != BST_UNCHECKED) {
        GlyphInk dot[] = { { 'X', GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT) } };
        draw_glyph(dc, x + 4, y + 4, radio_dot, 4, dot, 1);
    }
}

// Asking the parent for its brush also sets the text colour in the DC, and draw_text relies on
// that further down. The fill must come before the box and the text, since it covers the whole
// client area.
void paint_check_or_radio(HWND button, HDC dc, const ButtonState& state, DWORD style,
                          ButtonKind kind)
{
    RECT rect = client_of(button);
    FillRect(dc, &rect, control_brush(button, dc, WM_CTLCOLORSTATIC));

    bool left_text = (style & BS_LEFTTEXT) != 0;
    bool enabled = is_enabled(button);
    // BS_LEFTTEXT moves the box to the right edge. In a client area 100 wide it starts at 100 - 13
    // = 87, and the text ends at 87 - 4 = 83.
    int box_x = left_text ? rect.right - box_size : rect.left;
    // Centres the box: a client height of 21 gives (21 - 13) / 2 = 4 pixels above it.
    int box_y = rect.top + (rect.bottom - rect.top - box_size) / 2;
    if (kind == ButtonKind::Check) {
        DWORD type = style & BS_TYPEMASK;
        paint_check_box(dc, box_x, box_y, state, enabled,
                        type == BS_3STATE || type == BS_AUTO3STATE);
    } else {
        paint_radio_circle(dc, box_x, box_y, state, enabled);
    }

    RECT text_area = rect;
    if (left_text)
        text_area.right = box_x - box_text_gap;
    else
        text_area.left = box_x + box_size + box_text_gap;
    std::string text = window_text(button);
    UINT format = text_format(style, DT_LEFT) | DT_VCENTER | DT_SINGLELINE;
    if (!text.empty())
        draw_text(dc, enabled, text, &text_area, format);

    if (state.focused) {
        // Without text the focus goes round the box, so it is still seen.
        RECT focus;
        if (text.empty()) {
            focus = { box_x, box_y, box_x + box_size, box_y + box_size };
        } else {
            // Measured with the same area and format as the drawing, so the focus follows the
            // alignment. Text wider than its area is cut back to it, which keeps the focus off the
            // box.
            focus = text_bounds(dc, text, text_area, format);
            IntersectRect(&focus, &focus, &text_area);
        }
        // Grows the focus one pixel beyond the text, then clips it to the client area, where text
        // at the very edge leaves no room for that pixel.
        InflateRect(&focus, 1, 1);
        IntersectRect(&focus, &focus, &rect);
        DrawFocusRect(dc, &focus);
    }
}

// The parent's colours are set in the DC before its background is painted; paint_parent_background
// saves and restores the DC, so they still hold when the text is drawn.
void paint_group(HWND button, HDC dc, const ButtonState& state)
{
    HBRUSH brush = control_brush(button, dc, WM_CTLCOLORSTATIC);
    RECT rect = client_of(button);
    RECT strip = group_box_text_strip(button, dc, state);
    paint_parent_background(button, dc, rect);
    RECT frame = rect;
    // The line runs through the middle of the text: a strip from 0 to 16 puts the frame's top at
    // 8. Without text the strip has no width but keeps its height, so the frame stays at the same
    // level.
    frame.top = (strip.top + strip.bottom) / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);

    std::string text = window_text(button);
    if (text.empty())
        return;
    // Comes after the frame, because this fill is what breaks the etched line behind the text.
    FillRect(dc, &strip, brush);
    RECT text_area = strip;
    // Takes the margin off again on both sides, back to the measured width unless the strip was
    // cut at the client edge.
    InflateRect(&text_area, -group_text_margin, 0);
    draw_text(dc, is_enabled(button), text, &text_area, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

// Fills the background, then leaves the rest to the parent through WM_DRAWITEM. SendMessageA
// returns only when the parent is done, so `item` can live on the stack. The action is
// ODA_DRAWENTIRE on each paint, so the parent must redraw everything from itemState.
void paint_owner_draw(HWND button, HDC dc, const ButtonState& state)
{
    RECT rect = client_of(button);
    FillRect(dc, &rect, control_brush(button, dc, WM_CTLCOLORBTN));
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = UINT(GetDlgCtrlID(button));
    item.itemAction = ODA_DRAWENTIRE;
    if (state.pushed)
        item.itemState |= ODS_SELECTED;
    if (state.focused)
        item.itemState |= ODS_FOCUS;
    if (!is_enabled(button))
        item.itemState |= ODS_DISABLED;
    item.hwndItem = button;
    item.hDC = dc;
    item.rcItem = rect;
    if (HWND parent = GetParent(button))
        SendMessageA(parent, WM_DRAWITEM, WPARAM(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

} // namespace

// Selects the font itself and puts the old one back, so the result doesn't depend on what the
// caller has selected in the DC.
RECT group_box_text_strip(HWND button, HDC dc, const ButtonState& state)
{
    HGDIOBJ previous = SelectObject(dc, font_or_default(state.font));
    TEXTMETRICA metrics {};
    // The height comes from the font and not from the measured text, so an empty group box still
    // has a strip height to place its frame by.
    GetTextMetricsA(dc, &metrics);
    std::string text = window_text(button);
    RECT measured = { 0, 0, 0, 0 };
    if (!text.empty())
        DrawTextA(dc, text.c_str(), int(text.size()), &measured,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, previous);
    int left = group_text_indent - group_text_margin;
    int width = text.empty() ? 0 : measured.right - measured.left + 2 * group_text_margin;
    RECT client = client_of(button);
    // Text 50 wide gives a strip from 6 to 6 + 50 + 4 = 60. In a client area 40 wide it ends at
    // 40, and the text is clipped there.
    RECT strip = { left, 0, left + width, metrics.tmHeight };
    if (strip.right > client.right)
        strip.right = client.right;
    return strip;
}

// The font is selected before any kind is painted, since the painters measure and draw with
// whatever the DC holds. The previous one goes back at the end, so the control's font isn't left
// selected in the caller's DC.
void paint_button(HWND button, HDC dc, const ButtonState& state)
{
    DWORD style = DWORD(GetWindowLongA(button, GWL_STYLE));
    HGDIOBJ previous_font = SelectObject(dc, font_or_default(state.font));
    switch (ButtonKind kind = button_kind(style)) {
    case ButtonKind::Push:
        paint_push(button, dc, state, style);
        break;
    case ButtonKind::Check:
    case ButtonKind::Radio:
        paint_check_or_radio(button, dc, state, style, kind);
        break;
    case ButtonKind::Group:
        paint_group(button, dc, state);
        break;
    case ButtonKind::OwnerDraw:
        paint_owner_draw(button, dc, state);
        break;
    }
    SelectObject(dc, previous_font);
}

} // namespace controls
