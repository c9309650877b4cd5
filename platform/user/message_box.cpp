// MessageBoxA: a dialog of class "#32770" built at run time around its
// text, with the dialog manager's modal loop and keyboard.
#include "user/dialog_create.h"
#include "user/dialog_modal.h"
#include "user/dialog_record.h"
#include "user/message_box_layout.h"

#include <algorithm>
#include <string>
#include <vector>

namespace user::dialog {

namespace {

// The id is both the control id of the button and the value MessageBoxA returns when it is
// pressed.
struct Button {
    int id;
    const char* label;
};

// Lives on the stack of MessageBoxA. message_box_proc keeps a bare pointer to it in DWLP_USER, so
// the box must outlast the dialog, and it does because run_modal is called from that same frame.
struct Box {
    UINT type = 0;
    std::string text;
    std::vector<Button> buttons;
};

// Never returns an empty list: MB_OK and every type value not listed give the single OK button.
// build relies on that when it subtracts one from the size. The order here is the order on screen,
// from left to right.
std::vector<Button> buttons_of(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return { { IDOK, "OK" }, { IDCANCEL, "Cancel" } };
    case MB_ABORTRETRYIGNORE:
        return { { IDABORT, "&Abort" }, { IDRETRY, "&Retry" }, { IDIGNORE, "&Ignore" } };
    case MB_YESNOCANCEL:
        return { { IDYES, "&Yes" }, { IDNO, "&No" }, { IDCANCEL, "Cancel" } };
    case MB_YESNO:
        return { { IDYES, "&Yes" }, { IDNO, "&No" } };
    case MB_RETRYCANCEL:
        return { { IDRETRY, "&Retry" }, { IDCANCEL, "Cancel" } };
    default:
        return { { IDOK, "OK" } };
    }
}

// Null stands for a box without an icon; build then measures the icon as 0 by 0, which the layout
// takes as none.
LPCSTR icon_of(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

bool has_button(const Box& box, int id)
{
    return std::any_of(box.buttons.begin(), box.buttons.end(), [&](const Button& b) { return b.id == id; });
}

// Escape and the close box answer only where the platform lets them.
bool can_cancel(const std::vector<Button>& buttons)
{
    // A lone button counts too: Escape in a plain OK box arrives as IDCANCEL and is answered with
    // IDOK. A Yes/No box passes neither test, so it ignores Escape and MessageBoxA gives it no
    // WS_SYSMENU.
    return buttons.size() == 1
        || std::any_of(buttons.begin(), buttons.end(), [](const Button& b) { return b.id == IDCANCEL; });
}

SIZE text_extent(HDC dc, const char* text)
{
    SIZE size {};
    GetTextExtentPoint32A(dc, text, int(std::char_traits<char>::length(text)), &size);
    return size;
}

HWND make_control(HWND box, LPCSTR cls, LPCSTR text, DWORD style, const RECT& at, int id, HFONT font)
{
    // For a child window the menu argument carries the control id, which comes back in the low
    // word of WM_COMMAND.
    HWND control = CreateWindowExA(WS_EX_NOPARENTNOTIFY, cls, text, style | WS_CHILD | WS_VISIBLE, at.left, at.top,
                                   at.right - at.left, at.bottom - at.top, box,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    // WM_SETFONT lends the font without handing it over, so the controls share the one the text
    // was measured with.
    if (control)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// Measures the text with the box's font, lays the box out, makes its
// controls, sizes and centres it and gives the focus to the default button.
bool build(HWND window, const Box& box)
{
    DialogRecord* record = record_of(window);
    if (!record)
        return false;
    HFONT font = record->font;
    HICON icon = icon_of(box.type) ? LoadIconA(nullptr, icon_of(box.type)) : nullptr;

    MessageBoxMeasure measure {};
    measure.base_units = record->base_units;
    measure.icon = icon ? SIZE { GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON) } : SIZE { 0, 0 };
    measure.button_count = int(box.buttons.size());

    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, font);
    int limit = message_text_limit(GetSystemMetrics(SM_CXSCREEN), measure.base_units, icon != nullptr, measure.icon);
    RECT text_rect = { 0, 0, limit, 0 };
    // DT_CALCRECT draws nothing: it sets the height of the wrapped lines and narrows the width to
    // the longest one, so a short text makes a small box. DT_NOPREFIX has to agree with
    // SS_NOPREFIX on the text control, or an ampersand would be measured one way and shown
    // another.
    DrawTextA(dc, box.text.c_str(), int(box.text.size()), &text_rect,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    measure.text = { text_rect.right - text_rect.left, text_rect.bottom - text_rect.top };
    for (const Button& button : box.buttons)
        measure.button_text_width = std::max<int>(measure.button_text_width, text_extent(dc, button.label).cx);
    char caption[256] {};
    GetWindowTextA(window, caption, sizeof caption);
    // The caption gets a quarter more than its measured width plus room for two caption buttons:
    // 100 pixels of text with an SM_CXSIZE of 18 ask for 125 + 36 = 161.
    measure.caption_width = text_extent(dc, caption).cx * 5 / 4 + 2 * GetSystemMetrics(SM_CXSIZE);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);

    MessageBoxLayout layout = layout_message_box(measure);
    if (icon) {
        HWND shown = make_control(window, "Static", "", SS_ICON, layout.icon, IDC_STATIC, font);
        if (!shown)
            return false;
        SendMessageA(shown, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
    if (!make_control(window, "Static", box.text.c_str(), SS_LEFT | SS_NOPREFIX, layout.text, IDC_STATIC, font))
        return false;

    // MB_DEFBUTTON2 is 0x100 and gives index 1. An index past the last button falls back to the
    // last: MB_DEFBUTTON3 on a Yes/No box gives min(2, 1) = 1, the No button.
    size_t default_index = std::min<size_t>((box.type & MB_DEFMASK) >> 8, box.buttons.size() - 1);
    HWND default_button = nullptr;
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const Button& b = box.buttons[i];
        // WS_GROUP on the first button alone makes the row one group, within which the arrow keys
        // move.
        DWORD style = WS_TABSTOP | (i == default_index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0);
        HWND button = make_control(window, "Button", b.label, style, layout.buttons[i], b.id, font);
        if (!button)
            return false;
        if (i == default_index)
            default_button = button;
    }

    // The layout speaks of the client area, SetWindowPos of the whole window. The adjusted frame
    // starts at negative coordinates, hence the differences: -3, -22 to 203, 103 around a 200 by
    // 100 client makes 206 by 125.
    RECT frame = { 0, 0, layout.client.cx, layout.client.cy };
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongA(window, GWL_EXSTYLE)));
    SIZE size = { frame.right - frame.left, frame.bottom - frame.top };
    POINT at = centred_position(GetWindow(window, GW_OWNER), size);
    SetWindowPos(window, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);

    // Tells the dialog manager which button Enter presses when the focus is not on a button.
    SendMessageA(window, DM_SETDEFID, WPARAM(box.buttons[default_index].id), 0);
    if (!(box.type & MB_NOFOCUS))
        set_dialog_focus(window, default_button);
    return true;
}

INT_PTR message_box_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto* box = reinterpret_cast<Box*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        // A failed build ends the dialog with 0, the same result MessageBoxA gives when the window
        // could not be created.
        if (!build(window, *box))
            EndDialog(window, 0);
        // FALSE keeps the dialog manager from choosing a focus itself: build has set it, or left
        // it alone for MB_NOFOCUS.
        return FALSE;
    }
    case WM_COMMAND: {
        auto* box = reinterpret_cast<const Box*>(GetWindowLongPtrA(window, DWLP_USER));
        if (!box || HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        int id = LOWORD(wParam);
        // IDCANCEL without a Cancel button comes from Escape or the close box. can_cancel then
        // holds only for a box of one button, so front() is that button.
        if (id == IDCANCEL && !has_button(*box, IDCANCEL)) {
            if (can_cancel(box->buttons))
                EndDialog(window, box->buttons.front().id);
        } else if (has_button(*box, id)) {
            EndDialog(window, id);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// MB_TASKMODAL without an owner: every other window of the thread waits.
std::vector<HWND> disable_thread_windows()
{
    std::vector<HWND> disabled;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            // Only windows that are enabled now are noted, so one that was already disabled is not
            // wrongly enabled when the box closes.
            if (IsWindowVisible(window) && IsWindowEnabled(window)) {
                reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    // Disabling waits until the enumeration is over, since EnableWindow sends messages and window
    // procedures may run.
    for (HWND window : disabled)
        EnableWindow(window, FALSE);
    return disabled;
}

} // namespace

} // namespace user::dialog

using namespace user::dialog;

QAPI int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    Box box;
    box.type = type;
    box.text = text ? text : "";
    box.buttons = buttons_of(type);

    DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER;
    if (can_cancel(box.buttons))
        style |= WS_SYSMENU;
    if (type & MB_SETFOREGROUND)
        style |= DS_SETFOREGROUND;
    DWORD ex_style = (type & (MB_SYSTEMMODAL | MB_TOPMOST)) ? WS_EX_TOPMOST : 0;
    // build supplies the controls, the size and the position during WM_INITDIALOG.
    QUOR_DLGTEMPLATE box_template { style, ex_style, caption ? caption : "Error", "MS Sans Serif", 8, 0, 0, 0, 0,
                                    nullptr, 0 };

    // Filled before the box exists, so the box cannot disable itself. Stays empty for a box with
    // an owner, and the loop after run_modal then does nothing.
    std::vector<HWND> waiting;
    if (!owner && (type & MB_MODEMASK) == MB_TASKMODAL)
        waiting = disable_thread_windows();
    HWND window = create_dialog(nullptr, box_template, owner, message_box_proc, reinterpret_cast<LPARAM>(&box));
    INT_PTR result = window ? run_modal(window, MSGF_MESSAGEBOX) : 0;
    for (HWND w : waiting)
        EnableWindow(w, TRUE);
    return int(result);
}
