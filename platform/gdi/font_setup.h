// Fontconfig reads its whole configuration (dozens of XML files) before it
// can match the first font. A program that creates a font draws text soon,
// so the configuration is read on a thread of its own from then on, while
// the program goes on with its windows.
#pragma once

namespace gdi {

// Starts reading the configuration, once; later calls do nothing.
void start_font_setup();

// Returns once the configuration is read (at once if it never started).
void await_font_setup();

} // namespace gdi
