/*
 * Builds a dialog window and its controls from a template, turning dialog units into pixels by the
 * size of the dialog's font. The font comes first, since size, position and controls all depend on
 * its base units. The window is created hidden, then gets its procedure, font and controls, and
 * last WM_INITDIALOG; the exported functions show it afterwards if the template asks for that. Any
 * message sent on the way may destroy the dialog, so it is checked again before the next step.
 */
#include "user/dialog_create.h"

#include "gdi/font.h"
#include "user/dialog_record.h"
#include "user/resources.h"

#include <algorithm>

namespace user::dialog {

namespace {

// Rounds to the nearest whole number, with halves going away from zero: 7 * 6 / 4 is 10.5 and
// gives 11, and -7 gives -11. The product is 64 bits wide, so it cannot overflow. The denominator
// must be positive.
int mul_div(int value, int numerator, int denominator)
{
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

int screen_dpi()
{
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// The template's font, or the system font (not ours to delete).
HFONT template_font(const QUOR_DLGTEMPLATE& t, bool& owned)
{
    owned = false;
    if (t.fontFace && *t.fontFace && !(t.style & DS_FIXEDSYS)) {
        // Points are 1/72 inch: 8 points at 96 dpi are 10.67 pixels, rounded to 11. The negative
        // height asks for that character height, without the internal leading. A font that cannot
        // be made falls through to the system font.
        int height = mul_div(t.pointSize ? t.pointSize : 8, screen_dpi(), 72);
        HFONT font = CreateFontA(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                                 t.fontFace);
        if (font) {
            owned = true;
            return font;
        }
    }
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

SIZE screen_size()
{
    return { GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
}

POINT kept_on_screen(POINT at, SIZE size)
{
    SIZE screen = screen_size();
    // The lower limit is applied last, so a dialog larger than the screen starts at 0 and keeps
    // its title bar in reach.
    at.x = std::max(0, std::min<int>(at.x, screen.cx - size.cx));
    at.y = std::max(0, std::min<int>(at.y, screen.cy - size.cy));
    return at;
}

// The window's top-left corner: within the parent for a child dialog,
// else on the screen.
POINT dialog_position(const QUOR_DLGTEMPLATE& t, HWND owner, SIZE base, SIZE size)
{
    POINT at = { units_to_x(t.x, base), units_to_y(t.y, base) };
    // A child's position is relative to its parent and is not held to the screen.
    if (t.style & WS_CHILD)
        return at;
    if (t.style & DS_CENTER)
        return centred_position(owner, size);
    // The template's position counts from the owner's client area, unless DS_ABSALIGN says it is
    // in screen coordinates already.
    if (owner && !(t.style & DS_ABSALIGN))
        ClientToScreen(owner, &at);
    return kept_on_screen(at, size);
}

DWORD window_ex_style(const QUOR_DLGTEMPLATE& t)
{
    DWORD ex_style = t.exStyle;
    if (t.style & DS_MODALFRAME)
        ex_style |= WS_EX_DLGMODALFRAME;
    // Lets Tab move into the controls of a dialog that is itself a control in another one.
    if (t.style & DS_CONTROL)
        ex_style |= WS_EX_CONTROLPARENT;
    return ex_style;
}

// Creates the controls in template order, which is also their tab order. Returns false at the
// first failure, unless DS_NOFAILCREATE allows leaving that control out; the ones already made go
// when the caller destroys the dialog.
bool create_controls(HWND dialog, HINSTANCE instance, const QUOR_DLGTEMPLATE& t, DialogRecord& record)
{
    SIZE base = record.base_units;
    for (UINT i = 0; i < t.itemCount; ++i) {
        const QUOR_DLGITEM& item = t.items[i];
        HWND control = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className,
                                       item.text ? item.text : "", item.style | WS_CHILD | WS_VISIBLE,
                                       units_to_x(item.x, base), units_to_y(item.y, base),
                                       units_to_x(item.cx, base), units_to_y(item.cy, base), dialog,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance, nullptr);
        if (!control) {
            if (t.style & DS_NOFAILCREATE)
                continue;
            return false;
        }
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(record.font), FALSE);
        // The first control that reports itself as a default push button becomes the default;
        // later ones do not replace it.
        if (!record.default_id && (dialog_code(control) & DLGC_DEFPUSHBUTTON))
            record.default_id = item.id;
    }
    return true;
}

} // namespace

// Four horizontal units make one average character width: with a base width of 7, 50 units are
// 87.5 pixels, rounded to 88.
int units_to_x(int units, SIZE base)
{
    return mul_div(units, base.cx, 4);
}

// Eight vertical units make one character height: with a base height of 16, 14 units are 28
// pixels.
int units_to_y(int units, SIZE base)
{
    return mul_div(units, base.cy, 8);
}

// Centres on the owner if it can be seen, else on the screen. An owner from 100 to 900 and a
// dialog 300 wide give 100 + (800 - 300) / 2 = 350.
POINT centred_position(HWND owner, SIZE size)
{
    RECT area = { 0, 0, screen_size().cx, screen_size().cy };
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &area);
    POINT at = { area.left + (area.right - area.left - size.cx) / 2, area.top + (area.bottom - area.top - size.cy) / 2 };
    return kept_on_screen(at, size);
}

const QUOR_DLGTEMPLATE* find_template(HINSTANCE instance, LPCSTR name)
{
    auto* found = static_cast<const QUOR_DLGTEMPLATE*>(name ? find_resource(instance, RT_DIALOG, name) : nullptr);
    if (!found)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return found;
}

HWND create_dialog(HINSTANCE instance, const QUOR_DLGTEMPLATE& t, HWND owner, DLGPROC proc, LPARAM param)
{
    if (owner == GetDesktopWindow())
        owner = nullptr;
    if ((t.style & WS_CHILD) && !owner) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (t.itemCount && !t.items) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool owns_font = false;
    HFONT font = template_font(t, owns_font);
    SIZE base = gdi::dialog_base_units(font);

    // Kept hidden even if the template says visible, so that the controls and WM_INITDIALOG are
    // done before anything shows.
    DWORD style = t.style & ~DWORD(WS_VISIBLE);
    DWORD ex_style = window_ex_style(t);
    // The template gives the client size; the frame and title bar are added around it. The left
    // and top edges turn negative, so the size is taken as a difference.
    RECT frame = { 0, 0, units_to_x(t.cx, base), units_to_y(t.cy, base) };
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    SIZE size = { frame.right - frame.left, frame.bottom - frame.top };
    POINT at = dialog_position(t, owner, base, size);

    HWND dialog = CreateWindowExA(ex_style, "#32770", t.caption ? t.caption : "", style, at.x, at.y, size.cx,
                                  size.cy, owner, nullptr, instance, nullptr);
    DialogRecord* record = dialog ? record_of(dialog) : nullptr;
    if (!record) {
        if (dialog)
            DestroyWindow(dialog);
        // No record owns the font yet, so it has to be deleted here.
        if (owns_font)
            DeleteObject(font);
        return nullptr;
    }
    record->font = font;
    record->owns_font = owns_font;
    record->base_units = base;
    // Set only now, so the dialog procedure does not see the messages of the window's creation;
    // WM_SETFONT is the first one sent to it from here.
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // If the procedure destroyed the dialog, the record is gone as well and must not be touched.
    if (!IsWindow(dialog))
        return nullptr;
    // The record keeps the font whatever WM_SETFONT did, so that it is
    // deleted with the dialog.
    record->font = font;

    if (!create_controls(dialog, instance, t, *record)) {
        // DestroyWindow may change the last error, and the caller should see why the control
        // failed.
        DWORD error = GetLastError();
        DestroyWindow(dialog);
        SetLastError(error);
        return nullptr;
    }

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT take_focus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(dialog))
        return nullptr;
    // A nonzero answer to WM_INITDIALOG leaves the focus to this code; zero means the procedure
    // placed it. The control is checked because the procedure may have destroyed it.
    if (take_focus && first && IsWindow(first))
        set_dialog_focus(dialog, first);
    return dialog;
}

} // namespace user::dialog

using namespace user::dialog;

QAPI HWND CreateDialogIndirectParamA(HINSTANCE instance, const QUOR_DLGTEMPLATE* dialogTemplate, HWND owner,
                                     DLGPROC proc, LPARAM param)
{
    if (!dialogTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND dialog = create_dialog(instance, *dialogTemplate, owner, proc, param);
    if (dialog && (dialogTemplate->style & WS_VISIBLE))
        ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

QAPI HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    const QUOR_DLGTEMPLATE* found = find_template(instance, templateName);
    return found ? CreateDialogIndirectParamA(instance, found, owner, proc, param) : nullptr;
}

// Uses the dialog's own base units, so the result matches how its controls were placed.
QAPI BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    DialogRecord* record = record_of(dialog);
    if (!record || !rect) {
        SetLastError(record ? ERROR_INVALID_PARAMETER : ERROR_WINDOW_NOT_DIALOG);
        return FALSE;
    }
    SIZE base = record->base_units;
    *rect = { units_to_x(rect->left, base), units_to_y(rect->top, base), units_to_x(rect->right, base),
              units_to_y(rect->bottom, base) };
    return TRUE;
}

// Holds for the system font only, with the width in the low word and the height in the high word.
// A dialog with another font has other units.
QAPI LONG GetDialogBaseUnits(void)
{
    SIZE base = gdi::dialog_base_units(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    return MAKELONG(base.cx, base.cy);
}
