// Graphics: device contexts, fonts, text, brushes, bitmaps and colours.
#pragma once

#include "win/types.h"
