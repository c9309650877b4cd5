// The X keyboard layout seen as the platform's keys: the virtual-key code of
// a key event and the character a key gives in a shift state.
#pragma once

#include <windows.h>

#include <X11/Xlib.h>

#include "display/input_sink.h"

#include <string>

namespace display::x11 {

// The virtual key of the key with this X keycode in the event's modifier
// and group state; 0 when the key has none. Letters, digits and
// punctuation follow the layout, as the platform's keys do; a key whose
// symbol names no platform key counts as the key at its place on the US
// layout. The numeric pad gives digits only with Num Lock on.
UINT virtual_key_for(Display* display, unsigned keycode, unsigned state);

// Whether the key with this X keycode is one of the enhanced keyboard's
// added keys or AltGr, told by its symbol without modifiers: the numeric
// pad's Home is the pad's, not the navigation block's.
KeyKind key_kind_for(Display* display, unsigned keycode);

// The text the key gives with these modifiers in the given layout group,
// as UTF-8. Control gives control characters, Alt with Control the third
// level (AltGr), Alt alone nothing.
std::string key_text_for(Display* display, unsigned keycode, UINT virtual_key, int group,
                         bool shift, bool caps_lock, bool control, bool alt);

} // namespace display::x11
