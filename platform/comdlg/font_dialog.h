// The font dialog: a face, a style and a size, each a field over a list,
// the effects, and a sample of the choice.
#pragma once

#include "comdlg/font_choice.h"
#include "comdlg/font_families.h"

#include <windows.h>
#include <win/commdlg.h>

#include <vector>

namespace comdlg {

namespace font_ids {
constexpr int kFace = 1152;
constexpr int kFaces = 1136;
constexpr int kStyle = 1153;
constexpr int kStyles = 1137;
constexpr int kSize = 1154;
constexpr int kSizes = 1138;
constexpr int kEffects = 1072;
constexpr int kStrikeOut = 1040;
constexpr int kUnderline = 1041;
constexpr int kSampleGroup = 1073;
constexpr int kSample = 1092;
} // namespace font_ids

// What one run of the dialog starts from and ends with.
struct FontRun {
    const CHOOSEFONTA* chooser = nullptr;
    std::vector<FontFamily> families;
    int dpi = 96;
    FontChoice start;
    FontChoice chosen;
    BYTE pitch_and_family = DEFAULT_PITCH | FF_DONTCARE;
    HFONT sample_font = nullptr;
};

const QUOR_DLGTEMPLATE& font_template();
INT_PTR CALLBACK font_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace comdlg
