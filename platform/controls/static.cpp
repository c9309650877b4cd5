// The "Static" class: text, icons, frames and filled rectangles that label
// and decorate a dialog. Statics never take the focus; their '&' letter
// only tells the dialog manager where the next control is.
#include "controls/classic_draw.h"
#include "controls/static_style.h"
#include "user/window_class.h"

#include <cstdlib>
#include <string>

namespace controls {

namespace {

// One per control, allocated in WM_NCCREATE, reached through a pointer in the window's extra bytes
// and deleted in WM_NCDESTROY. Both handles are only borrowed: nothing here destroys a font or an
// icon.
struct StaticState {
    HFONT font = nullptr;
    HICON icon = nullptr;
};

DWORD style_of(HWND window)
{
    return DWORD(GetWindowLongA(window, GWL_STYLE));
}

// The type is a number held in the low bits, not a set of flags, so it has to be masked out and
// compared whole.
DWORD type_of(DWORD style)
{
    return style & SS_TYPEMASK;
}

// Gives null until WM_NCCREATE has stored the pointer and again once WM_NCDESTROY has cleared it.
StaticState* state_of(HWND control)
{
    return reinterpret_cast<StaticState*>(GetWindowLongPtrA(control, 0));
}

void repaint(HWND control)
{
    InvalidateRect(control, nullptr, TRUE);
}

// The size comes from the colour bitmap. An icon without one, or one that cannot be queried,
// counts as the system's standard icon size.
SIZE icon_size(HICON icon)
{
    SIZE size = { GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON) };
    ICONINFO info {};
    if (!GetIconInfo(icon, &info))
        return size;
    BITMAP bitmap {};
    if (info.hbmColor && GetObjectA(info.hbmColor, sizeof bitmap, &bitmap)) {
        size.cx = bitmap.bmWidth;
        size.cy = bitmap.bmHeight;
    }
    // GetIconInfo creates new bitmaps for the caller. This runs on every paint of an icon, so
    // keeping them would use up GDI handles.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return size;
}

// Hands the replaced icon back, as STM_SETICON must return it. Without SS_CENTERIMAGE the control
// takes the size of the new icon; a null icon clears the picture and leaves the size alone.
HICON set_icon(HWND control, StaticState& state, HICON icon)
{
    HICON previous = state.icon;
    state.icon = icon;
    if (icon && !(style_of(control) & SS_CENTERIMAGE)) {
        SIZE size = icon_size(icon);
        SetWindowPos(control, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    repaint(control);
    return previous;
}

// An icon static's text names an icon of its module; "#12" names icon 12.
HICON load_named_icon(HINSTANCE instance, LPCSTR name)
{
    if (!name || !*name)
        return nullptr;
    if (name[0] == '#') {
        char* end = nullptr;
        unsigned long number = std::strtoul(name + 1, &end, 10);
        // Only a whole decimal number that fits a 16-bit resource id counts. "#", "#12a" and
        // "#70000" fail this test and are looked up as plain names.
        if (end != name + 1 && *end == '\0' && number <= 0xFFFF)
            return LoadIconA(instance, MAKEINTRESOURCEA(number));
    }
    return LoadIconA(instance, name);
}

UINT text_format(DWORD style)
{
    UINT format = DT_EXPANDTABS;
    switch (type_of(style)) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_LEFTNOWORDWRAP:
        format |= DT_LEFT;
        break;
    case SS_SIMPLE:
        // Assigns instead of adding, so a simple static does not expand tabs and stays on one
        // line.
        format = DT_LEFT | DT_SINGLELINE;
        break;
    default:
        format |= DT_LEFT | DT_WORDBREAK;
        break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // DT_VCENTER only takes effect together with DT_SINGLELINE, so centred text gives up its line
    // breaks.
    if (style & SS_CENTERIMAGE)
        format |= DT_VCENTER | DT_SINGLELINE;
    return format;
}

void paint_text(HWND control, HDC dc, const StaticState& state, DWORD style, RECT rect)
{
    FillRect(dc, &rect, control_brush(control, dc, WM_CTLCOLORSTATIC));
    HGDIOBJ previous = SelectObject(dc, font_or_default(state.font));
    std::string text = window_text(control);
    UINT format = text_format(style);
    if (IsWindowEnabled(control))
        DrawTextA(dc, text.c_str(), int(text.size()), &rect, format);
    else
        draw_disabled_text(dc, text, &rect, format);
    // Puts the former font back so that the control's font is not left selected in the DC, where
    // its owner could not delete it.
    SelectObject(dc, previous);
}

void paint_icon(HWND control, HDC dc, const StaticState& state, DWORD style, const RECT& rect)
{
    // The background is filled before the icon test, so removing an icon also wipes its picture.
    FillRect(dc, &rect, control_brush(control, dc, WM_CTLCOLORSTATIC));
    if (!state.icon)
        return;
    SIZE size = icon_size(state.icon);
    int x = rect.left;
    int y = rect.top;
    if (style & SS_CENTERIMAGE) {
        // An icon 32 wide in a control 100 wide starts 34 pixels in. A larger icon gets a negative
        // offset and loses about the same on both sides.
        x += (rect.right - rect.left - size.cx) / 2;
        y += (rect.bottom - rect.top - size.cy) / 2;
    }
    DrawIconEx(dc, x, y, state.icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
}

void paint_owner_draw(HWND control, HDC dc, const RECT& rect)
{
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_STATIC;
    item.CtlID = UINT(GetDlgCtrlID(control));
    item.itemAction = ODA_DRAWENTIRE;
    if (!IsWindowEnabled(control))
        item.itemState |= ODS_DISABLED;
    item.hwndItem = control;
    item.hDC = dc;
    item.rcItem = rect;
    // Sent, not posted, because the structure is on this stack and the DC is only valid during the
    // paint. A control without a parent draws nothing.
    if (HWND parent = GetParent(control))
        SendMessageA(parent, WM_DRAWITEM, WPARAM(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

void paint_static(HWND control, HDC dc, const StaticState& state)
{
    DWORD style = style_of(control);
    RECT rect {};
    GetClientRect(control, &rect);
    // BF_ADJUST shrinks rect to the inside of the edge, so the painters below do not draw over it.
    if (style & SS_SUNKEN)
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    switch (type_of(style)) {
    case SS_ICON:
        paint_icon(control, dc, state, style, rect);
        break;
    case SS_BLACKRECT:
        FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        break;
    case SS_GRAYRECT:
        FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
        break;
    case SS_WHITERECT:
        FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOW));
        break;
    case SS_BLACKFRAME:
        // A frame covers only its border, so the parent's background is painted first to fill the
        // inside.
        paint_parent_background(control, dc, rect);
        FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        break;
    case SS_GRAYFRAME:
        paint_parent_background(control, dc, rect);
        FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
        break;
    case SS_WHITEFRAME:
        paint_parent_background(control, dc, rect);
        FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOW));
        break;
    case SS_ETCHEDFRAME:
        paint_parent_background(control, dc, rect);
        DrawEdge(dc, &rect, EDGE_ETCHED, BF_RECT);
        break;
    case SS_ETCHEDHORZ:
        paint_parent_background(control, dc, rect);
        DrawEdge(dc, &rect, EDGE_ETCHED, BF_TOP);
        break;
    case SS_ETCHEDVERT:
        paint_parent_background(control, dc, rect);
        DrawEdge(dc, &rect, EDGE_ETCHED, BF_LEFT);
        break;
    case SS_OWNERDRAW:
        paint_owner_draw(control, dc, rect);
        break;
    default:
        paint_text(control, dc, state, style, rect);
        break;
    }
}

// Names the same six types for which paint_static paints the parent's background; the two lists
// belong together.
bool is_frame(DWORD style)
{
    switch (type_of(style)) {
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
    case SS_ETCHEDFRAME:
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
        return true;
    default:
        return false;
    }
}

// Handles every message of the class. WM_NCCREATE sets up the state that the other cases use, and
// a message that finds no state goes straight to the default procedure.
LRESULT static_proc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* state = new StaticState;
        SetWindowLongPtrA(control, 0, reinterpret_cast<LONG_PTR>(state));
        // Reading the pointer back shows whether it was stored, since SetWindowLongPtrA returns
        // the previous value, 0 here, on success as well as on failure. Returning FALSE stops the
        // creation of the window.
        if (state_of(control) != state) {
            delete state;
            return FALSE;
        }
        if (is_frame(style_of(control)))
            mark_transparent(control);
        return DefWindowProcA(control, message, wParam, lParam);
    }
    StaticState* state = state_of(control);
    if (!state)
        return DefWindowProcA(control, message, wParam, lParam);
    DWORD style = style_of(control);

    switch (message) {
    case WM_CREATE:
        if (type_of(style) == SS_ICON) {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            // The window's initial text serves as the icon's name. If it is empty or does not
            // load, the control starts without an icon.
            if (HICON icon = load_named_icon(create->hInstance, create->lpszName))
                set_icon(control, *state, icon);
        }
        return 0;

    case WM_NCDESTROY:
        // The pointer is cleared before the delete, so a message arriving during the default
        // handling finds null and not freed memory.
        SetWindowLongPtrA(control, 0, 0);
        delete state;
        return DefWindowProcA(control, message, wParam, lParam);

    case WM_NCHITTEST:
        // HTTRANSPARENT passes the mouse on to the window underneath. Only an SS_NOTIFY static
        // keeps it, as it has clicks to report.
        if (style & SS_NOTIFY)
            return DefWindowProcA(control, message, wParam, lParam);
        return HTTRANSPARENT;

    case WM_SETCURSOR:
        return arrow_cursor(control, wParam, lParam);

    case WM_ERASEBKGND:
        // Claims the background as erased, since WM_PAINT covers it; erasing here as well would
        // flicker.
        return 1;

    case WM_PAINT: {
        PAINTSTRUCT paint {};
        HDC dc = BeginPaint(control, &paint);
        if (dc)
            paint_static(control, dc, *state);
        EndPaint(control, &paint);
        return 0;
    }

    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        // The low word says whether to redraw at once.
        if (LOWORD(lParam))
            repaint(control);
        return 0;

    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);

    case WM_SETTEXT: {
        // The default procedure stores the text first, because the repaint below reads it back
        // from the window.
        LRESULT result = DefWindowProcA(control, message, wParam, lParam);
        if (type_of(style) == SS_ICON) {
            auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(control, GWLP_HINSTANCE));
            // A name that does not load leaves the present icon in place. The replaced handle can
            // be dropped because LoadIconA returns shared icons, which need no destroying.
            if (HICON icon = load_named_icon(instance, reinterpret_cast<LPCSTR>(lParam)))
                set_icon(control, *state, icon);
        } else if (static_shows_text(style)) {
            repaint(control);
        }
        return result;
    }

    case WM_ENABLE:
        repaint(control);
        return 0;

    case WM_GETDLGCODE:
        return DLGC_STATIC;

    case WM_LBUTTONDOWN:
        // The click is reported on the press, without waiting for the button to come up.
        if ((style & SS_NOTIFY) && IsWindowEnabled(control))
            notify_parent(control, STN_CLICKED);
        return 0;

    case STM_SETICON:
        if (type_of(style) != SS_ICON)
            return 0;
        return reinterpret_cast<LRESULT>(set_icon(control, *state, reinterpret_cast<HICON>(wParam)));

    case STM_GETICON:
        return reinterpret_cast<LRESULT>(state->icon);

    default:
        return DefWindowProcA(control, message, wParam, lParam);
    }
}

} // namespace

namespace {

// The size given is that of a pointer, because the window's bytes hold only the address of the
// state, at offset 0 where state_of reads it.
const user::SystemClassRegistration registration("Static", static_proc, 0, sizeof(StaticState*));

} // namespace

} // namespace controls
