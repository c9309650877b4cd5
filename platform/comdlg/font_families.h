// The font families that fontconfig offers, as the font dialog lists them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace comdlg {

struct FontFamily {
    std::string name;
    // lfPitchAndFamily for the family: fixed pitch in the modern family,
    // else variable pitch, roman for a serif face and swiss for the rest.
    BYTE pitch_and_family = DEFAULT_PITCH | FF_DONTCARE;
};

// The scalable families, each once under its first name, sorted without
// regard to case.
std::vector<FontFamily> installed_families();

// The family's pitch and family once its face has been measured: some
// fixed-pitch faces do not tell fontconfig their spacing, but their
// advances show it.
BYTE measured_pitch_and_family(const FontFamily& family);

} // namespace comdlg
