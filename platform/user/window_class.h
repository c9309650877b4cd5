// The registered window classes: the program's own and the platform's.
#pragma once

#include "user/window.h"

namespace user {

// The class that CreateWindowExA would use for `name` (a string or an atom
// from MAKEINTATOM): the instance's own class first, then a global or
// platform class. Call with the lock held.
WindowClass* find_class(LPCSTR name, HINSTANCE instance);

// Registers one of the platform's classes (controls, dialogs): found from
// every module, never unregistered by the program.
ATOM register_system_class(const WNDCLASSA& wndClass);

} // namespace user
