// The bell that MessageBeep rings.
#pragma once

namespace user {

// How many times the bell was rung since the program started.
unsigned bells_rung();

} // namespace user
