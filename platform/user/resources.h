// The resources that each module registered, for the parts of the platform
// that load them (images, strings, dialog templates).
#pragma once

#include <windows.h>

// The data of a module's resource of that type and name (text, compared
// without regard to case, or a number), or null when it has none. The null
// module is the platform itself.
const void* find_resource(HINSTANCE module, UINT type, LPCSTR name);
