#include "user/dialog_mnemonic.h"
#include "user/dialog_record.h"

#include "controls/static_style.h"

#include <strings.h>

#include <string>
#include <vector>

namespace user::dialog {

namespace {

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

std::string text_of(HWND window)
{
    int length = GetWindowTextLengthA(window);
    if (length <= 0)
        return {};
    std::string text(size_t(length) + 1, '\0');
    int copied = GetWindowTextA(window, text.data(), length + 1);
    text.resize(size_t(copied > 0 ? copied : 0));
    return text;
}

bool is_static_class(HWND window)
{
    char name[16] {};
    GetClassNameA(window, name, sizeof name);
    return strcasecmp(name, "Static") == 0;
}

// Whether a static shows its text with a mnemonic (not an icon, a frame,
// or text drawn without prefixes).
bool static_has_mnemonic(HWND window)
{
    DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
    return !(style & SS_NOPREFIX) && controls::static_shows_text(style);
}

constexpr LRESULT button_codes = DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON;

// The direct child of the dialog that holds `window` (a combo box's edit
// belongs to its combo box).
HWND control_holding(HWND dialog, HWND window)
{
    while (window && GetParent(window) != dialog)
        window = GetParent(window);
    return window;
}

// The control a label names: the next one after it that is no label and
// can take the focus.
HWND labelled_by(const std::vector<HWND>& controls, size_t label)
{
    for (size_t i = label + 1; i < controls.size(); ++i) {
        HWND c = controls[i];
        if (can_take_focus(c) && !(dialog_code(c) & DLGC_STATIC))
            return c;
    }
    return nullptr;
}

} // namespace

char mnemonic_of(const char* text)
{
    if (!text)
        return 0;
    for (const char* c = text; *c; ++c) {
        if (*c != '&')
            continue;
        if (c[1] == '&') {
            ++c;
            continue;
        }
        return upper(c[1]);
    }
    return 0;
}

bool press_mnemonic(HWND dialog, HWND focus, char letter)
{
    letter = upper(letter);
    std::vector<HWND> controls;
    for_each_control(dialog, [&](HWND child) {
        controls.push_back(child);
        return true;
    });
    size_t count = controls.size();
    HWND holder = control_holding(dialog, focus);
    size_t start = count;
    for (size_t i = 0; i < count; ++i) {
        if (controls[i] == holder)
            start = i;
    }
    for (size_t n = 1; n <= count; ++n) {
        size_t i = start == count ? n - 1 : (start + n) % count;
        HWND c = controls[i];
        if (!can_take_focus(c))
            continue;
        LRESULT code = dialog_code(c);
        bool label = (code & DLGC_STATIC) != 0;
        if (label ? is_static_class(c) && !static_has_mnemonic(c) : !(code & button_codes))
            continue;
        if (mnemonic_of(text_of(c).c_str()) != letter)
            continue;
        if (label) {
            if (HWND target = labelled_by(controls, i))
                set_dialog_focus(dialog, target);
        } else {
            set_dialog_focus(dialog, c);
            if (IsWindow(c))
                SendMessageA(c, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

} // namespace user::dialog
