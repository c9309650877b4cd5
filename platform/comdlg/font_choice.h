// A font as the font dialog shows it (a face, a style, a size in points
// and the effects) and the LOGFONTA it stands for.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace comdlg {

struct FontChoice {
    std::string face;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    int tenths = 100;  // the size in tenths of a point
};

// The screen's LOGPIXELSY.
int screen_dpi();

// What a LOGFONTA asks for, with the face that is really drawn for it
// ("DejaVu Sans" for "Helv") and the size of its characters in points.
FontChoice choice_from_logfont(const LOGFONTA& logfont, int dpi);
LOGFONTA logfont_for(const FontChoice& choice, BYTE pitch_and_family, int dpi);

// The negative (character) height of a size at that resolution.
LONG height_for(int tenths, int dpi);

// A typed size: a whole number of points, or one with a single decimal,
// from 1 to 999.
std::optional<int> read_point_size(std::string_view text);
std::string point_size_text(int tenths);

} // namespace comdlg
