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

// A platform class that exists as soon as the library is loaded, before any
// window: one object of this type at namespace scope in the class's own
// file. The class registry and the lock are built on first use, so nothing
// else has to be initialised first. There is no class cursor (the cursors
// may not be loaded yet): each class sets its own on WM_SETCURSOR.
struct SystemClassRegistration {
    SystemClassRegistration(const char* name, WNDPROC proc, UINT style, int window_extra);
};

} // namespace user
