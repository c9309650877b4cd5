// Resources: the named icons, cursors, bitmaps, strings and dialog templates
// that each module registers, and the icons and cursors made from them.
#pragma once

#include "win/types.h"
