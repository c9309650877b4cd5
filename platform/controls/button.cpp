// The behaviour of the "Button" class: pressing by mouse and by Space,
// the check states, radio groups and what buttons tell the dialog manager.
#include "controls/button.h"
#include "controls/classic_draw.h"
#include "user/window_class.h"

namespace controls {

namespace {

DWORD style_of(HWND window)
{
    return DWORD(GetWindowLongA(window, GWL_STYLE));
}

// The pointer sits in the window's extra bytes. It is null before WM_NCCREATE has stored it and
// after WM_NCDESTROY has cleared it.
ButtonState* state_of(HWND button)
{
    return reinterpret_cast<ButtonState*>(GetWindowLongPtrA(button, 0));
}

bool is_three_state(DWORD style)
{
    DWORD type = style & BS_TYPEMASK;
    return type == BS_3STATE || type == BS_AUTO3STATE;
}

void repaint(HWND button)
{
    InvalidateRect(button, nullptr, FALSE);
}

// Mouse moves call this again and again, so an unchanged state must not cause a repaint.
void set_pushed(HWND button, ButtonState& state, bool pushed)
{
    if (state.pushed == pushed)
        return;
    state.pushed = pushed;
    repaint(button);
}

// A nonzero check becomes BST_CHECKED, except BST_INDETERMINATE on a three-state button. So 2 sent
// to a plain check box is stored as 1.
void set_check(HWND button, ButtonState& state, UINT check)
{
    DWORD style = style_of(button);
    if (check != BST_UNCHECKED && !(check == BST_INDETERMINATE && is_three_state(style)))
        check = BST_CHECKED;
    // Done before the early return below, so the tab stop is put right even when the check itself
    // does not change.
    if (button_kind(style) == ButtonKind::Radio) {
        // The checked button of a group is the one Tab stops at.
        DWORD tab = check == BST_CHECKED ? style | WS_TABSTOP : style & ~DWORD(WS_TABSTOP);
        if (tab != style)
            SetWindowLongA(button, GWL_STYLE, LONG(tab));
    }
    if (state.check == check)
        return;
    state.check = check;
    repaint(button);
}

// Asks by message, because a sibling may be of any window class and its style bits would then mean
// something else.
bool is_radio_button(HWND window)
{
    return (SendMessageA(window, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

// A group runs from the nearest WS_GROUP sibling at or before the button to
// the next sibling with WS_GROUP.
void uncheck_rest_of_group(HWND button)
{
    // With siblings A (WS_GROUP), B, C and D (WS_GROUP), a click on C walks back to A, then
    // forward over A, B and C, and stops at D. If no sibling before the button has WS_GROUP, the
    // group starts at the first one.
    HWND first = button;
    while (!(style_of(first) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    for (HWND sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling != first && (style_of(sibling) & WS_GROUP))
            break;
        // BM_SETCHECK only stores and repaints, so the parent gets no BN_CLICKED for the buttons
        // that are cleared.
        if (sibling != button && is_radio_button(sibling))
            SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// What a completed click does: the automatic kinds change their state
// first, then the parent hears of it. The parent may destroy the button in
// answer, so nothing of it is touched afterwards.
void click(HWND button)
{
    ButtonState* state = state_of(button);
    if (!state)
        return;
    switch (style_of(button) & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
        set_check(button, *state, state->check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED);
        break;
    case BS_AUTO3STATE:
        // Goes from unchecked (0) to checked (1), to indeterminate (2) and back to 0.
        set_check(button, *state, (state->check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        set_check(button, *state, BST_CHECKED);
        uncheck_rest_of_group(button);
        break;
    // The kinds that are not automatic keep their check; changing it is left to the parent when it
    // gets BN_CLICKED.
    default:
        break;
    }
    notify_parent(button, BN_CLICKED);
}

bool point_inside(HWND button, LPARAM lParam)
{
    RECT client {};
    GetClientRect(button, &client);
    POINT point = { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    return PtInRect(&client, point) != FALSE;
}

// Ends a press by mouse or Space without a click. mouse_tracking is cleared before ReleaseCapture,
// because that call sends WM_CAPTURECHANGED back to this window.
void stop_pressing(HWND button, ButtonState& state)
{
    state.space_held = false;
    if (state.mouse_tracking) {
        state.mouse_tracking = false;
        if (GetCapture() == button)
            ReleaseCapture();
    }
    set_pushed(button, state, false);
}

// The dialog manager uses these codes to move the default button and to handle arrow keys among
// radio buttons. A group box answers as a static, so it is not treated as something to press.
LRESULT dialog_code(DWORD style)
{
    switch (button_kind(style)) {
    case ButtonKind::Push:
        return DLGC_BUTTON
            | ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case ButtonKind::Radio:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case ButtonKind::Group:
        return DLGC_STATIC;
    case ButtonKind::Check:
    case ButtonKind::OwnerDraw:
        break;
    }
    return DLGC_BUTTON;
}

void repaint_group_text(HWND button, ButtonState& state)
{
    // A group box leaves its inside to what lies beneath it, so a shorter
    // text needs the parent (and the controls there) painted again.
    HWND parent = GetParent(button);
    HDC dc = GetDC(button);
    RECT strip = group_box_text_strip(button, dc, state);
    ReleaseDC(button, dc);
    RECT client {};
    GetClientRect(button, &client);
    // Widened to the full client width, since the old text may have reached further than the new
    // one.
    strip.left = 0;
    strip.right = client.right;
    if (parent) {
        MapWindowPoints(button, parent, reinterpret_cast<POINT*>(&strip), 2);
        RedrawWindow(parent, &strip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    repaint(button);
}

// The ButtonState lives from WM_NCCREATE to WM_NCDESTROY. state, style and kind are read once for
// each message, so a case that calls out to other windows' code must fetch state again before
// using it.
LRESULT button_proc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* state = new ButtonState;
        SetWindowLongPtrA(button, 0, reinterpret_cast<LONG_PTR>(state));
        // Reading the pointer back shows whether it was stored; if not, FALSE stops the window
        // from being created.
        if (state_of(button) != state) {
            delete state;
            return FALSE;
        }
        if (button_kind(style_of(button)) == ButtonKind::Group)
            mark_transparent(button);
        return DefWindowProcA(button, message, wParam, lParam);
    }
    ButtonState* state = state_of(button);
    if (!state)
        return DefWindowProcA(button, message, wParam, lParam);
    DWORD style = style_of(button);
    ButtonKind kind = button_kind(style);

    switch (message) {
    case WM_NCDESTROY:
        // The slot is cleared before the delete, so a later message finds null and goes to
        // DefWindowProcA.
        SetWindowLongPtrA(button, 0, 0);
        delete state;
        return DefWindowProcA(button, message, wParam, lParam);

    case WM_NCHITTEST:
        // Clicks on a group box belong to what lies beneath it.
        if (kind == ButtonKind::Group)
            return HTTRANSPARENT;
        return DefWindowProcA(button, message, wParam, lParam);

    case WM_SETCURSOR:
        return arrow_cursor(button, wParam, lParam);

    case WM_ERASEBKGND:
        // Claims the erasing as done, which leaves all the drawing to WM_PAINT and avoids flicker.
        return 1;

    case WM_PAINT: {
        PAINTSTRUCT paint {};
        HDC dc = BeginPaint(button, &paint);
        if (dc)
            paint_button(button, dc, *state);
        EndPaint(button, &paint);
        return 0;
    }

    case WM_SETFONT:
        // Only the handle is kept. The sender still owns the font, and WM_NCDESTROY does not
        // delete it.
        state->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            repaint(button);
        return 0;

    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);

    case WM_SETTEXT: {
        // DefWindowProcA stores the new text first, so the repaint that follows draws that one.
        LRESULT result = DefWindowProcA(button, message, wParam, lParam);
        if (kind == ButtonKind::Group)
            repaint_group_text(button, *state);
        else
            repaint(button);
        return result;
    }

    case WM_ENABLE:
        // A button disabled in mid-press drops the capture and the held Space, and no click
        // follows.
        if (!wParam)
            stop_pressing(button, *state);
        repaint(button);
        return 0;

    case WM_GETDLGCODE:
        return dialog_code(style);

    case WM_SETFOCUS:
        state->focused = true;
        repaint(button);
        if (style & BS_NOTIFY)
            notify_parent(button, BN_SETFOCUS);
        return 0;

    case WM_KILLFOCUS:
        state->focused = false;
        // Losing the focus while Space is down cancels the press; the key's release will go to
        // another window.
        stop_pressing(button, *state);
        repaint(button);
        if (style & BS_NOTIFY)
            notify_parent(button, BN_KILLFOCUS);
        return 0;

    case WM_LBUTTONDOWN:
    // The second press of a double click counts as an ordinary press, so quick clicking loses
    // none.
    case WM_LBUTTONDBLCLK:
        if (kind == ButtonKind::Group || !IsWindowEnabled(button))
            return 0;
        if (GetFocus() != button) {
            // Focus changes run other windows' code, which may destroy us.
            SetFocus(button);
            state = state_of(button);
            if (!state)
                return 0;
        }
        // With the capture held, the release arrives here even when the mouse has left the button.
        SetCapture(button);
        state->mouse_tracking = true;
        set_pushed(button, *state, true);
        return 0;

    case WM_MOUSEMOVE:
        // Sliding off the button raises it and sliding back pushes it again, for as long as the
        // mouse is held.
        if (state->mouse_tracking)
            set_pushed(button, *state, point_inside(button, lParam));
        return 0;

    case WM_LBUTTONUP: {
        if (!state->mouse_tracking)
            return 0;
        // Worked out before the lines below clear the pushed state. A release outside the button
        // is no click.
        bool clicked = state->pushed && point_inside(button, lParam);
        // Cleared first, so that the WM_CAPTURECHANGED sent by ReleaseCapture finds nothing to
        // cancel.
        state->mouse_tracking = false;
        if (GetCapture() == button)
            ReleaseCapture();
        set_pushed(button, *state, false);
        if (clicked)
            click(button);
        return 0;
    }

    case WM_CAPTURECHANGED:
        // Still tracking here means that the capture was taken away in mid-press, so the press is
        // dropped without a click.
        if (state->mouse_tracking) {
            state->mouse_tracking = false;
            set_pushed(button, *state, false);
        }
        return 0;

    case WM_KEYDOWN:
        if (wParam != VK_SPACE || kind == ButtonKind::Group)
            return DefWindowProcA(button, message, wParam, lParam);
        // A held key repeats WM_KEYDOWN; space_held makes only the first one count. Space is also
        // ignored during a mouse press.
        if (!state->space_held && !state->mouse_tracking && IsWindowEnabled(button)) {
            state->space_held = true;
            set_pushed(button, *state, true);
        }
        return 0;

    case WM_KEYUP:
        if (wParam != VK_SPACE || !state->space_held)
            return DefWindowProcA(button, message, wParam, lParam);
        state->space_held = false;
        // BM_SETSTATE may have raised the button while Space was held, and then the release makes
        // no click.
        if (state->pushed) {
            set_pushed(button, *state, false);
            click(button);
        }
        return 0;

    case BM_GETCHECK:
        return kind == ButtonKind::Check || kind == ButtonKind::Radio ? state->check : 0;

    case BM_SETCHECK:
        if (kind == ButtonKind::Check || kind == ButtonKind::Radio)
            set_check(button, *state, UINT(wParam));
        return 0;

    // The check is in the low bits with the flags above it: checked with the focus is 1 | 8 = 9,
    // and pushed adds 4.
    case BM_GETSTATE: {
        LRESULT result = state->check;
        if (state->pushed)
            result |= BST_PUSHED;
        if (state->focused)
            result |= BST_FOCUS;
        return result;
    }

    case BM_SETSTATE:
        set_pushed(button, *state, wParam != 0);
        return 0;

    case BM_SETSTYLE: {
        // Only the type bits are replaced, so WS_TABSTOP, WS_GROUP and the rest stay when a push
        // button becomes the default one.
        DWORD changed = (style & ~DWORD(BS_TYPEMASK)) | (DWORD(wParam) & BS_TYPEMASK);
        if (changed != style)
            SetWindowLongA(button, GWL_STYLE, LONG(changed));
        if (LOWORD(lParam))
            repaint(button);
        return 0;
    }

    case BM_CLICK:
        // Goes straight to click, with no focus change, no capture and no pressed look.
        if (kind != ButtonKind::Group && IsWindowEnabled(button))
            click(button);
        return 0;

    default:
        return DefWindowProcA(button, message, wParam, lParam);
    }
}

} // namespace

// Types without a case of their own, plain and default push buttons among them, count as Push.
ButtonKind button_kind(DWORD style)
{
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return ButtonKind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return ButtonKind::Radio;
    case BS_GROUPBOX:
        return ButtonKind::Group;
    case BS_OWNERDRAW:
        return ButtonKind::OwnerDraw;
    default:
        return ButtonKind::Push;
    }
}

namespace {

// The last argument reserves room in each window for the one pointer that state_of reads at offset
// 0.
const user::SystemClassRegistration registration("Button", button_proc, 0, sizeof(ButtonState*));

} // namespace

} // namespace controls
