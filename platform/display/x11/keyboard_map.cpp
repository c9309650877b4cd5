#include "display/x11/keyboard_map.h"
#include "display/headless/us_layout.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <array>

namespace display::x11 {

namespace {

// The key between left Shift and Z on keyboards of the ISO shape.
constexpr UINT kOem102 = 0xE2;
constexpr unsigned kIsoExtraKeycode = 94;

struct Named {
    KeySym symbol;
    UINT virtual_key;
};

constexpr Named kNamedKeys[] = {
    { XK_BackSpace, VK_BACK },     { XK_Tab, VK_TAB },           { XK_ISO_Left_Tab, VK_TAB },
    { XK_Clear, VK_CLEAR },        { XK_Return, VK_RETURN },     { XK_Pause, VK_PAUSE },
    { XK_Break, VK_PAUSE },        { XK_Scroll_Lock, VK_SCROLL }, { XK_Sys_Req, VK_SNAPSHOT },
    { XK_Print, VK_SNAPSHOT },     { XK_Escape, VK_ESCAPE },     { XK_Delete, VK_DELETE },
    { XK_Home, VK_HOME },          { XK_Left, VK_LEFT },         { XK_Up, VK_UP },
    { XK_Right, VK_RIGHT },        { XK_Down, VK_DOWN },         { XK_Prior, VK_PRIOR },
    { XK_Next, VK_NEXT },          { XK_End, VK_END },           { XK_Begin, VK_CLEAR },
    { XK_Select, VK_SELECT },      { XK_Execute, VK_EXECUTE },   { XK_Insert, VK_INSERT },
    { XK_Menu, VK_APPS },          { XK_Cancel, VK_CANCEL },     { XK_Help, VK_HELP },
    { XK_Num_Lock, VK_NUMLOCK },   { XK_Caps_Lock, VK_CAPITAL }, { XK_space, VK_SPACE },
    { XK_Shift_L, VK_LSHIFT },     { XK_Shift_R, VK_RSHIFT },    { XK_Control_L, VK_LCONTROL },
    { XK_Control_R, VK_RCONTROL }, { XK_Alt_L, VK_LMENU },       { XK_Alt_R, VK_RMENU },
    { XK_Meta_L, VK_LMENU },       { XK_Meta_R, VK_RMENU },      { XK_ISO_Level3_Shift, VK_RMENU },
    { XK_Mode_switch, VK_RMENU },  { XK_Super_L, VK_LWIN },      { XK_Super_R, VK_RWIN },
    { XK_Hyper_L, VK_LWIN },       { XK_Hyper_R, VK_RWIN },
    // The numeric pad: digits with Num Lock, the navigation keys without.
    { XK_KP_Space, VK_SPACE },     { XK_KP_Tab, VK_TAB },        { XK_KP_Enter, VK_RETURN },
    { XK_KP_Home, VK_HOME },       { XK_KP_Left, VK_LEFT },      { XK_KP_Up, VK_UP },
    { XK_KP_Right, VK_RIGHT },     { XK_KP_Down, VK_DOWN },      { XK_KP_Prior, VK_PRIOR },
    { XK_KP_Next, VK_NEXT },       { XK_KP_End, VK_END },        { XK_KP_Begin, VK_CLEAR },
    { XK_KP_Insert, VK_INSERT },   { XK_KP_Delete, VK_DELETE },  { XK_KP_Multiply, VK_MULTIPLY },
    { XK_KP_Add, VK_ADD },         { XK_KP_Separator, VK_SEPARATOR },
    { XK_KP_Subtract, VK_SUBTRACT }, { XK_KP_Decimal, VK_DECIMAL }, { XK_KP_Divide, VK_DIVIDE },
    { XK_KP_Equal, VK_OEM_PLUS },
    // Punctuation, named by the key's unshifted symbol on the layout.
    { XK_semicolon, VK_OEM_1 },    { XK_colon, VK_OEM_1 },       { XK_equal, VK_OEM_PLUS },
    { XK_plus, VK_OEM_PLUS },      { XK_comma, VK_OEM_COMMA },   { XK_minus, VK_OEM_MINUS },
    { XK_underscore, VK_OEM_MINUS }, { XK_period, VK_OEM_PERIOD }, { XK_slash, VK_OEM_2 },
    { XK_question, VK_OEM_2 },     { XK_grave, VK_OEM_3 },       { XK_asciitilde, VK_OEM_3 },
    { XK_bracketleft, VK_OEM_4 },  { XK_braceleft, VK_OEM_4 },   { XK_backslash, VK_OEM_5 },
    { XK_bar, VK_OEM_5 },          { XK_bracketright, VK_OEM_6 }, { XK_braceright, VK_OEM_6 },
    { XK_apostrophe, VK_OEM_7 },   { XK_quotedbl, VK_OEM_7 },
};

UINT named_key(KeySym symbol)
{
    for (const Named& named : kNamedKeys) {
        if (named.symbol == symbol)
            return named.virtual_key;
    }
    return 0;
}

UINT symbol_key(KeySym symbol, unsigned keycode)
{
    if (symbol >= XK_a && symbol <= XK_z)
        return UINT('A' + (symbol - XK_a));
    if (symbol >= XK_A && symbol <= XK_Z)
        return UINT(symbol);
    if (symbol >= XK_0 && symbol <= XK_9)
        return UINT(symbol);
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9)
        return UINT(VK_NUMPAD0 + (symbol - XK_KP_0));
    if (symbol >= XK_F1 && symbol <= XK_F24)
        return UINT(VK_F1 + (symbol - XK_F1));
    if (keycode == kIsoExtraKeycode && (symbol == XK_less || symbol == XK_greater || symbol == XK_bar
                                        || symbol == XK_backslash))
        return kOem102;
    return named_key(symbol);
}

// The US layout's key at each place of the main block, by scan code.
const std::array<UINT, 256>& us_keys_by_place()
{
    static const std::array<UINT, 256> table = [] {
        std::array<UINT, 256> keys {};
        auto add = [&](UINT vk) {
            UINT scan = headless::us_scan_code(vk);
            if (scan && scan < keys.size() && !keys[scan])
                keys[scan] = vk;
        };
        for (UINT vk = 'A'; vk <= 'Z'; ++vk)
            add(vk);
        for (UINT vk = '0'; vk <= '9'; ++vk)
            add(vk);
        for (UINT vk : { VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD,
                         VK_OEM_2, VK_OEM_3, VK_OEM_4, VK_OEM_5, VK_OEM_6, VK_OEM_7 })
            add(vk);
        return keys;
    }();
    return table;
}

bool is_keypad(KeySym symbol)
{
    return IsKeypadKey(symbol) || IsPrivateKeypadKey(symbol);
}

bool is_numpad_key(UINT vk)
{
    return (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE);
}

std::string control_text(KeySym symbol)
{
    if (symbol >= XK_a && symbol <= XK_z)
        return std::string(1, char(symbol - XK_a + 1));
    if (symbol >= XK_A && symbol <= XK_Z)
        return std::string(1, char(symbol - XK_A + 1));
    switch (symbol) {
    case XK_bracketleft: return "\x1b";
    case XK_backslash: return "\x1c";
    case XK_bracketright: return "\x1d";
    case XK_Return: return "\n";
    case XK_BackSpace: return "\x7f";
    default: return {};
    }
}

} // namespace

KeyKind key_kind_for(Display* display, unsigned keycode)
{
    switch (XkbKeycodeToKeysym(display, KeyCode(keycode), 0, 0)) {
    case XK_ISO_Level3_Shift:
    case XK_Mode_switch:
        return KeyKind::AltGr;
    case XK_Home: case XK_End: case XK_Prior: case XK_Next: case XK_Insert: case XK_Delete:
    case XK_Left: case XK_Right: case XK_Up: case XK_Down:
    case XK_Control_R: case XK_Alt_R: case XK_Meta_R:
    case XK_KP_Enter: case XK_KP_Divide: case XK_Num_Lock:
    case XK_Super_L: case XK_Super_R: case XK_Hyper_L: case XK_Hyper_R: case XK_Menu:
    case XK_Print: case XK_Sys_Req:
        return KeyKind::Extended;
    default:
        return KeyKind::Plain;
    }
}

UINT virtual_key_for(Display* display, unsigned keycode, unsigned state)
{
    int group = XkbGroupForCoreState(state);
    KeySym base = XkbKeycodeToKeysym(display, KeyCode(keycode), group, 0);
    if (base == NoSymbol && group != 0)
        base = XkbKeycodeToKeysym(display, KeyCode(keycode), 0, 0);
    KeySym symbol = base;
    if (is_keypad(base)) {
        // Num Lock and Shift choose between the digit and the movement.
        unsigned modifiers = 0;
        KeySym shifted = NoSymbol;
        if (XkbLookupKeySym(display, KeyCode(keycode), state & ~(ControlMask | Mod1Mask),
                            &modifiers, &shifted)
            && shifted != NoSymbol)
            symbol = shifted;
    }
    if (UINT vk = symbol_key(symbol, keycode))
        return vk;
    UINT place = keycode >= 8 ? keycode - 8 : 0;
    return place < 256 ? us_keys_by_place()[place] : 0;
}

std::string key_text_for(Display* display, unsigned keycode, UINT virtual_key, int group,
                         bool shift, bool caps_lock, bool control, bool alt)
{
    if (alt && !control)
        return {};
    // The pad's digits and operators are the same on every layout.
    if (is_numpad_key(virtual_key))
        return control || alt ? std::string() : headless::us_key_text(virtual_key, false, false, false, false);
    unsigned state = unsigned(group & 3) << 13;
    if (shift)
        state |= ShiftMask;
    if (caps_lock)
        state |= LockMask;
    if (control && alt)
        state |= Mod5Mask;
    unsigned consumed = 0;
    KeySym symbol = NoSymbol;
    if (!XkbLookupKeySym(display, KeyCode(keycode), state, &consumed, &symbol) || symbol == NoSymbol)
        return {};
    if (control && !alt)
        return control_text(symbol);
    if (symbol == XK_Delete || symbol == XK_KP_Delete)
        return {};
    char buffer[8] {};
    int length = xkb_keysym_to_utf8(xkb_keysym_t(symbol), buffer, sizeof buffer);
    // The count includes the terminating zero.
    if (length <= 1)
        return {};
    return std::string(buffer, size_t(length - 1));
}

} // namespace display::x11
