/*
 * Describes a US keyboard through constant tables searched from the front. One direction turns a
 * virtual key into its text, scan code and plain or extended kind, as injected key presses need;
 * the other, us_stroke_for(), finds the key and shift state that type a given character. Nothing
 * here keeps state: shift, Caps Lock, Control and Alt are passed in by the caller. Letters are
 * computed from their codes instead of being listed, since their virtual keys equal the uppercase
 * ASCII letters.
 */
#include "display/headless/us_layout.h"


namespace display::headless {

namespace {

// One key with its unshifted and shifted character; us_key_text() reads it by key, us_stroke_for()
// by either character.
struct Printable {
    UINT virtual_key;
    char plain;
    char shifted;
};

// Keys whose character does not depend on Caps Lock.
constexpr Printable kSymbols[] = {
    { '0', '0', ')' },         { '1', '1', '!' },         { '2', '2', '@' },
    { '3', '3', '#' },         { '4', '4', '$' },         { '5', '5', '%' },
    { '6', '6', '^' },         { '7', '7', '&' },         { '8', '8', '*' },
    { '9', '9', '(' },         { VK_OEM_1, ';', ':' },    { VK_OEM_PLUS, '=', '+' },
    { VK_OEM_COMMA, ',', '<' }, { VK_OEM_MINUS, '-', '_' }, { VK_OEM_PERIOD, '.', '>' },
    { VK_OEM_2, '/', '?' },    { VK_OEM_3, '`', '~' },    { VK_OEM_4, '[', '{' },
    { VK_OEM_5, '\\', '|' },   { VK_OEM_6, ']', '}' },    { VK_OEM_7, '\'', '"' },
};

// Keys that type a control character whatever the shift state.
struct Control {
    UINT virtual_key;
    char text;
};
constexpr Control kControls[] = {
    { VK_BACK, '\b' }, { VK_TAB, '\t' }, { VK_RETURN, '\r' }, { VK_ESCAPE, '\x1b' },
    { VK_SPACE, ' ' },
};

// Pad keys give the same character with or without shift. us_stroke_for() does not search this
// table, so '5' maps to the top-row key and '*' to shifted '8'.
struct Numpad {
    UINT virtual_key;
    char text;
};
constexpr Numpad kNumpad[] = {
    { VK_NUMPAD0, '0' }, { VK_NUMPAD1, '1' }, { VK_NUMPAD2, '2' }, { VK_NUMPAD3, '3' },
    { VK_NUMPAD4, '4' }, { VK_NUMPAD5, '5' }, { VK_NUMPAD6, '6' }, { VK_NUMPAD7, '7' },
    { VK_NUMPAD8, '8' }, { VK_NUMPAD9, '9' }, { VK_MULTIPLY, '*' }, { VK_ADD, '+' },
    { VK_SUBTRACT, '-' }, { VK_DECIMAL, '.' }, { VK_DIVIDE, '/' },
};

struct Scan {
    UINT virtual_key;
    UINT code;
};
// Codes repeat where two keys share one: VK_NUMPAD8 and VK_UP are both 0x48. The key kind from
// us_key_kind() tells such a pair apart, so the two must be sent together.
constexpr Scan kScanCodes[] = {
    { VK_ESCAPE, 0x01 }, { '1', 0x02 }, { '2', 0x03 }, { '3', 0x04 }, { '4', 0x05 },
    { '5', 0x06 }, { '6', 0x07 }, { '7', 0x08 }, { '8', 0x09 }, { '9', 0x0A },
    { '0', 0x0B }, { VK_OEM_MINUS, 0x0C }, { VK_OEM_PLUS, 0x0D }, { VK_BACK, 0x0E },
    { VK_TAB, 0x0F }, { 'Q', 0x10 }, { 'W', 0x11 }, { 'E', 0x12 }, { 'R', 0x13 },
    { 'T', 0x14 }, { 'Y', 0x15 }, { 'U', 0x16 }, { 'I', 0x17 }, { 'O', 0x18 },
    { 'P', 0x19 }, { VK_OEM_4, 0x1A }, { VK_OEM_6, 0x1B }, { VK_RETURN, 0x1C },
    { VK_CONTROL, 0x1D }, { VK_LCONTROL, 0x1D }, { 'A', 0x1E }, { 'S', 0x1F },
    { 'D', 0x20 }, { 'F', 0x21 }, { 'G', 0x22 }, { 'H', 0x23 }, { 'J', 0x24 },
    { 'K', 0x25 }, { 'L', 0x26 }, { VK_OEM_1, 0x27 }, { VK_OEM_7, 0x28 },
    { VK_OEM_3, 0x29 }, { VK_SHIFT, 0x2A }, { VK_LSHIFT, 0x2A }, { VK_OEM_5, 0x2B },
    { 'Z', 0x2C }, { 'X', 0x2D }, { 'C', 0x2E }, { 'V', 0x2F }, { 'B', 0x30 },
    { 'N', 0x31 }, { 'M', 0x32 }, { VK_OEM_COMMA, 0x33 }, { VK_OEM_PERIOD, 0x34 },
    { VK_OEM_2, 0x35 }, { VK_RSHIFT, 0x36 }, { VK_MULTIPLY, 0x37 }, { VK_MENU, 0x38 },
    { VK_LMENU, 0x38 }, { VK_SPACE, 0x39 }, { VK_CAPITAL, 0x3A }, { VK_F1, 0x3B },
    { VK_F2, 0x3C }, { VK_F3, 0x3D }, { VK_F4, 0x3E }, { VK_F5, 0x3F }, { VK_F6, 0x40 },
    { VK_F7, 0x41 }, { VK_F8, 0x42 }, { VK_F9, 0x43 }, { VK_F10, 0x44 },
    { VK_NUMLOCK, 0x45 }, { VK_SCROLL, 0x46 }, { VK_NUMPAD7, 0x47 }, { VK_NUMPAD8, 0x48 },
    { VK_NUMPAD9, 0x49 }, { VK_SUBTRACT, 0x4A }, { VK_NUMPAD4, 0x4B },
    { VK_NUMPAD5, 0x4C }, { VK_NUMPAD6, 0x4D }, { VK_ADD, 0x4E }, { VK_NUMPAD1, 0x4F },
    { VK_NUMPAD2, 0x50 }, { VK_NUMPAD3, 0x51 }, { VK_NUMPAD0, 0x52 },
    { VK_DECIMAL, 0x53 }, { VK_F11, 0x57 }, { VK_F12, 0x58 },
    // The pad's 5 with Num Lock off.
    { VK_CLEAR, 0x4C },
    // Keys that send the extended prefix on the wire.
    { VK_RCONTROL, 0x1D }, { VK_RMENU, 0x38 }, { VK_DIVIDE, 0x35 }, { VK_HOME, 0x47 },
    { VK_UP, 0x48 }, { VK_PRIOR, 0x49 }, { VK_LEFT, 0x4B }, { VK_RIGHT, 0x4D },
    { VK_END, 0x4F }, { VK_DOWN, 0x50 }, { VK_NEXT, 0x51 }, { VK_INSERT, 0x52 },
    { VK_DELETE, 0x53 },
};

// Answers for a key on its own block; us_key_kind() handles the numeric pad before asking here.
bool is_extended(UINT virtual_key)
{
    switch (virtual_key) {
    case VK_RCONTROL: case VK_RMENU: case VK_INSERT: case VK_DELETE: case VK_HOME:
    case VK_END: case VK_PRIOR: case VK_NEXT: case VK_LEFT: case VK_RIGHT: case VK_UP:
    case VK_DOWN: case VK_DIVIDE: case VK_NUMLOCK: case VK_LWIN: case VK_RWIN: case VK_APPS:
    case VK_SNAPSHOT:
        return true;
    default:
        return false;
    }
}

bool is_letter(UINT virtual_key)
{
    // Uppercase codes only. Lowercase ASCII values are other virtual keys: 0x61, the code of 'a',
    // is VK_NUMPAD1.
    return virtual_key >= 'A' && virtual_key <= 'Z';
}

} // namespace

// The same virtual key can differ by block: VK_HOME is extended on its own block but plain on the
// pad, while VK_RETURN is plain on its own and extended on the pad.
KeyKind us_key_kind(UINT virtual_key, KeyBlock block)
{
    // The pad's Enter and Divide are the added keys; its navigation keys
    // are the old keyboard's.
    if (block == KeyBlock::NumericPad)
        return virtual_key == VK_RETURN || virtual_key == VK_DIVIDE ? KeyKind::Extended : KeyKind::Plain;
    return is_extended(virtual_key) ? KeyKind::Extended : KeyKind::Plain;
}

// Tests the modifiers in order of precedence: Alt suppresses all text, even together with Control,
// and Control then hides shift and Caps Lock. Keys that type nothing, such as arrows and function
// keys, give an empty string.
std::string us_key_text(UINT virtual_key, bool shift, bool caps_lock, bool control, bool alt)
{
    if (alt)
        return {};
    if (control) {
        // Control with a letter gives its place in the alphabet: 'A' gives 1, 'C' gives 3 and 'Z'
        // gives 26.
        if (is_letter(virtual_key))
            return std::string(1, char(virtual_key - 'A' + 1));
        switch (virtual_key) {
        case VK_OEM_4: return "\x1b";
        case VK_OEM_5: return "\x1c";
        case VK_OEM_6: return "\x1d";
        // Control changes these two keys: Enter gives "\n" instead of "\r", and Backspace gives
        // 0x7F instead of "\b".
        case VK_RETURN: return "\n";
        case VK_BACK: return "\x7f";
        default: return {};
        }
    }
    if (is_letter(virtual_key)) {
        // Shift and Caps Lock cancel out, so a letter is uppercase when exactly one of them is on.
        bool upper = shift != caps_lock;
        // For 'Q' without shift, 81 - 65 + 97 = 113, which is 'q'.
        return std::string(1, char(upper ? virtual_key : virtual_key - 'A' + 'a'));
    }
    for (const Printable& key : kSymbols) {
        if (key.virtual_key == virtual_key)
            return std::string(1, shift ? key.shifted : key.plain);
    }
    for (const Control& key : kControls) {
        if (key.virtual_key == virtual_key)
            return std::string(1, key.text);
    }
    for (const Numpad& key : kNumpad) {
        if (key.virtual_key == virtual_key)
            return std::string(1, key.text);
    }
    return {};
}

UINT us_scan_code(UINT virtual_key)
{
    for (const Scan& scan : kScanCodes) {
        if (scan.virtual_key == virtual_key)
            return scan.code;
    }
    // Zero stands for a key without a table entry; no entry uses it as a code.
    return 0;
}

// Finds a key press that types `c` with Caps Lock off and neither Control nor Alt held. '!' gives
// the '1' key with shift; a character outside the layout gives nullopt, which the caller must
// check.
std::optional<KeyStroke> us_stroke_for(char c)
{
    if (c >= 'a' && c <= 'z')
        return KeyStroke { UINT(c - 'a' + 'A'), false };
    if (c >= 'A' && c <= 'Z')
        return KeyStroke { UINT(c), true };
    // A newline is typed with the Enter key, although that key's own text is "\r". '\r' reaches
    // the same key through kControls below.
    if (c == '\n')
        return KeyStroke { VK_RETURN, false };
    for (const Printable& key : kSymbols) {
        if (key.plain == c)
            return KeyStroke { key.virtual_key, false };
        if (key.shifted == c)
            return KeyStroke { key.virtual_key, true };
    }
    for (const Control& key : kControls) {
        if (key.text == c)
            return KeyStroke { key.virtual_key, false };
    }
    return std::nullopt;
}

} // namespace display::headless
