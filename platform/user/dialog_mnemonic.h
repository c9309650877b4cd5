// Mnemonics: the letter after a '&' in a control's text.
#pragma once

#include <windows.h>

namespace user::dialog {

// The upper-case letter a text's first single '&' marks ("&&" is a plain
// '&'), or 0 when it has none.
char mnemonic_of(const char* text);

// Finds the next control after `focus` (wrapping round) whose mnemonic is
// `letter` and acts on it: a button takes the focus and is clicked, a
// static or group box gives the focus to the control after it. False when
// no control has that mnemonic.
bool press_mnemonic(HWND dialog, HWND focus, char letter);

} // namespace user::dialog
