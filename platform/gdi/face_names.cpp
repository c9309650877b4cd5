#include "gdi/face_names.h"

#include <strings.h>

#include <cstring>
#include <string_view>

namespace gdi {

namespace {

struct Substitute {
    const char* classic;
    const char* generic;
};

// The faces of the classic desktop that are never installed here, and the
// fontconfig family that stands in for each.
constexpr Substitute kSubstitutes[] = {
    {"Helv", "Sans"},
    {"MS Sans Serif", "Sans"},
    {"MS Shell Dlg", "Sans"},
    {"MS Shell Dlg 2", "Sans"},
    {"Microsoft Sans Serif", "Sans"},
    {"System", "Sans"},
    {"Small Fonts", "Sans"},
    {"Courier", "Monospace"},
    {"Courier New", "Monospace"},
    {"Fixedsys", "Monospace"},
    {"Terminal", "Monospace"},
    {"Times New Roman", "Serif"},
    {"Tms Rmn", "Serif"},
    {"MS Serif", "Serif"},
};

const char* generic_for(BYTE pitch_and_family)
{
    int pitch = pitch_and_family & 0x03;
    switch (pitch_and_family & 0xF0) {
    case FF_ROMAN:
        return pitch == FIXED_PITCH ? "Monospace" : "Serif";
    case FF_MODERN:
        // The modern family is the fixed-pitch one unless variable pitch
        // was asked for explicitly.
        return pitch == VARIABLE_PITCH ? "Sans" : "Monospace";
    case FF_SCRIPT:
        return "Cursive";
    case FF_DECORATIVE:
        return "Fantasy";
    default:
        return pitch == FIXED_PITCH ? "Monospace" : "Sans";
    }
}

} // namespace

std::string family_list(const LOGFONTA& logfont)
{
    size_t length = strnlen(logfont.lfFaceName, LF_FACESIZE);
    std::string face(logfont.lfFaceName, length);
    const char* generic = generic_for(logfont.lfPitchAndFamily);
    if (face.empty())
        return generic;
    for (const Substitute& substitute : kSubstitutes) {
        if (strcasecmp(face.c_str(), substitute.classic) == 0)
            return substitute.generic;
    }
    // A comma would split the name into two families.
    for (char& c : face) {
        if (c == ',')
            c = ' ';
    }
    return face + "," + generic;
}

} // namespace gdi
