// What the window system offers tests: the headless screen, injected input,
// running until idle, pixels and screenshots.
#pragma once

#include "win/types.h"
