// The US keyboard layout of the headless screen: what each key types, the
// scan code of its physical key, and the key that types a character.
#pragma once

#include <windows.h>

#include "display/input_sink.h"

#include <optional>
#include <string>

namespace display::headless {

std::string us_key_text(UINT virtual_key, bool shift, bool caps_lock, bool control, bool alt);

// The set-1 scan code of the key (without the extended prefix); 0 when the
// layout has no such key.
UINT us_scan_code(UINT virtual_key);

// Where a key is pressed: on its own block, or on the numeric pad, whose
// keys give the navigation keys and Enter too.
enum class KeyBlock { Own, NumericPad };

KeyKind us_key_kind(UINT virtual_key, KeyBlock block);

struct KeyStroke {
    UINT virtual_key = 0;
    bool shift = false;
};
// The key (and whether Shift is needed) that types an ASCII character.
std::optional<KeyStroke> us_stroke_for(char c);

} // namespace display::headless
