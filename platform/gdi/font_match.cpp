/*
 * Builds one fontconfig request from a LOGFONTA, keeps it next to the font matched for it, and
 * returns to that same request later to sort and prepare substitutes for characters the match
 * lacks. A FontMatch owns both patterns, the sorted set and the prepared patterns, so a pattern
 * from stand_in_for() lasts only as long as the match.
 */
#include "gdi/font_match.h"

#include "gdi/face_names.h"

#include <cairo-ft.h>

#include <algorithm>
#include <string_view>

namespace gdi {

namespace {

// The order of the list is kept, since fontconfig prefers earlier families. Empty entries are
// skipped: "A,,B" adds "A" and then "B".
void add_families(FcPattern* pattern, std::string_view list)
{
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string family(list.substr(0, comma));
        if (!family.empty())
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
}

bool charset_has(FcPattern* font, char32_t c)
{
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch && FcCharSetHasChar(charset, c);
}

} // namespace

std::unique_ptr<FontMatch> FontMatch::find(const LOGFONTA& logfont, double pixel_size,
                                           const cairo_font_options_t* options)
{
    FcPattern* request = FcPatternCreate();
    if (!request)
        return nullptr;
    add_families(request, family_list(logfont));
    // FW_DONTCARE is 0 and would otherwise be clamped to 100, the thinnest weight. A weight of
    // 1200 becomes 1000.
    int weight = logfont.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(logfont.lfWeight, 100, 1000);
    // Fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(request, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(request, FC_SLANT, logfont.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(request, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddDouble(request, FC_PIXEL_SIZE, pixel_size);

    // The user's configuration comes first; our options fill in only what
    // it leaves open, and fontconfig's defaults the rest.
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    cairo_ft_font_options_substitute(options, request);
    FcDefaultSubstitute(request);

    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, request, &result);
    if (!font) {
        FcPatternDestroy(request);
        return nullptr;
    }
    return std::unique_ptr<FontMatch>(new FontMatch(request, font));
}

FontMatch::FontMatch(FcPattern* request, FcPattern* font) : m_request(request), m_font(font)
{
    // The set still belongs to m_font, so the destructor does not release it.
    if (FcPatternGetCharSet(m_font, FC_CHARSET, 0, &m_charset) != FcResultMatch)
        m_charset = nullptr;
}

FontMatch::~FontMatch()
{
    for (FcPattern* prepared : m_prepared) {
        if (prepared)
            FcPatternDestroy(prepared);
    }
    if (m_stand_ins)
        FcFontSetDestroy(m_stand_ins);
    FcPatternDestroy(m_font);
    FcPatternDestroy(m_request);
}

std::string FontMatch::family() const
{
    FcChar8* family = nullptr;
    if (FcPatternGetString(m_font, FC_FAMILY, 0, &family) != FcResultMatch || !family)
        return {};
    return reinterpret_cast<const char*>(family);
}

bool FontMatch::has(char32_t c) const
{
    return m_charset && FcCharSetHasChar(m_charset, c);
}

FcPattern* FontMatch::stand_in_for(char32_t c)
{
    // Set before sorting, so a sort that yields nothing is not repeated for each missing
    // character.
    if (!m_sorted) {
        m_sorted = true;
        FcResult result = FcResultNoMatch;
        // Trimmed: a font that covers nothing the ones before it do not is
        // left out.
        m_stand_ins = FcFontSort(nullptr, m_request, FcTrue, nullptr, &result);
        if (m_stand_ins)
            m_prepared.assign(size_t(m_stand_ins->nfont), nullptr);
    }
    if (!m_stand_ins)
        return nullptr;
    for (int i = 0; i < m_stand_ins->nfont; ++i) {
        FcPattern* candidate = m_stand_ins->fonts[i];
        if (!charset_has(candidate, c))
            continue;
        // m_prepared runs parallel to the sorted fonts. Keeping the prepared pattern gives the
        // same pointer for the same face, which GlyphFonts uses as its key.
        FcPattern*& prepared = m_prepared[size_t(i)];
        if (!prepared)
            prepared = FcFontRenderPrepare(nullptr, m_request, candidate);
        return prepared;
    }
    return nullptr;
}

} // namespace gdi
