// The program's own resources: icons, cursors, the button face bitmap and
// the dialog templates, registered under the program's instance.
#pragma once

#include <windows.h>

// Registers every resource of the program with the given instance; false
// when the platform refuses the table.
BOOL RegisterQuorvelResources(HINSTANCE instance);
