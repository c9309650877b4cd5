// The platform's own icons and cursors, by the numbers that IDI_ and IDC_
// name them with.
#pragma once

#include <windows.h>

// The table, and its length in `count`.
const QUOR_RESOURCE* system_images(UINT* count);
