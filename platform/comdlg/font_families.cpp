/*
 * Lists the scalable font families that fontconfig knows and works out a LOGFONT pitch-and-family
 * byte for each. installed_families folds the faces into a map keyed by family name, so a name
 * comes out once however many faces carry it. measured_pitch_and_family takes one such entry and,
 * unless it is already marked fixed, selects the font into a screen DC to see its real metrics.
 * Both end in pitch_and_family_for, so a listed and a measured family follow the same rule.
 */
#include "comdlg/font_families.h"

#include "comdlg/file_patterns.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <memory>

namespace comdlg {

namespace {

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetFree {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

bool fixed_spacing(FcPattern* font)
{
    int spacing = FC_PROPORTIONAL;
    if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) != FcResultMatch)
        return false;
    return spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL;
}

// The search is by case and by whole word: "DejaVu Serif" gives FF_ROMAN, while "MS Sans Serif"
// holds both words and gives FF_SWISS.
BYTE pitch_and_family_for(const std::string& name, bool fixed)
{
    if (fixed)
        return FIXED_PITCH | FF_MODERN;
    bool serif = name.find("Serif") != std::string::npos && name.find("Sans") == std::string::npos;
    return VARIABLE_PITCH | (serif ? FF_ROMAN : FF_SWISS);
}

} // namespace

BYTE measured_pitch_and_family(const FontFamily& family)
{
    if ((family.pitch_and_family & 0x03) == FIXED_PITCH)
        return family.pitch_and_family;
    LOGFONTA wanted {};
    wanted.lfHeight = -16;
    // copy writes no terminator; the zeroed struct and the limit of LF_FACESIZE - 1 keep the face
    // name ended.
    family.name.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool fixed = false;
    HFONT font = CreateFontIndirectA(&wanted);
    HDC dc = GetDC(nullptr);
    if (font && dc) {
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA metrics {};
        // The bit set means a variable pitch.
        fixed = GetTextMetricsA(dc, &metrics) && !(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH);
        // The font has to leave the DC before DeleteObject can free it.
        SelectObject(dc, old);
    }
    if (dc)
        ReleaseDC(nullptr, dc);
    if (font)
        DeleteObject(font);
    return pitch_and_family_for(family.name, fixed);
}

std::vector<FontFamily> installed_families()
{
    std::unique_ptr<FcPattern, PatternFree> wanted(FcPatternBuild(nullptr, FC_SCALABLE, FcTypeBool, FcTrue, nullptr));
    std::unique_ptr<FcObjectSet, ObjectSetFree> fields(FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr));
    if (!wanted || !fields)
        return {};
    std::unique_ptr<FcFontSet, FontSetFree> fonts(FcFontList(nullptr, wanted.get(), fields.get()));
    if (!fonts)
        return {};
    // A family is fixed when any of its faces says so.
    std::map<std::string, bool> fixed;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family || !*family)
            continue;
        bool& is_fixed = fixed[reinterpret_cast<const char*>(family)];
        // A new map entry starts as false, and one fixed face then keeps it true whatever later
        // faces say.
        is_fixed = is_fixed || fixed_spacing(fonts->fonts[i]);
    }
    std::vector<FontFamily> families;
    families.reserve(fixed.size());
    for (const auto& [name, is_fixed] : fixed)
        families.push_back({ name, pitch_and_family_for(name, is_fixed) });
    // The map is in byte order, with capitals before small letters, so the list is sorted again
    // for display.
    std::sort(families.begin(), families.end(),
              [](const FontFamily& a, const FontFamily& b) { return name_before(a.name, b.name); });
    return families;
}

} // namespace comdlg
