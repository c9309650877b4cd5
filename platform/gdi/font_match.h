// The installed font that fontconfig finds for a LOGFONTA, and the fonts
// that stand in for it where it has no glyph for a character.
//
// The request lists the families of family_list() most wanted first, with
// the weight, the slant and the pixel size; fontconfig's own rules and
// defaults are applied to it before one match is made. The list of
// stand-ins is sorted only when the first missing character asks for it,
// so that a program whose text the matched font covers never pays for it.
#pragma once

#include <windows.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <vector>

namespace gdi {

class FontMatch {
public:
    // Null when fontconfig has no font at all.
    static std::unique_ptr<FontMatch> find(const LOGFONTA& logfont, double pixel_size,
                                           const cairo_font_options_t* options);

    ~FontMatch();
    FontMatch(const FontMatch&) = delete;
    FontMatch& operator=(const FontMatch&) = delete;

    // The matched font, ready to render.
    FcPattern* font() const { return m_font; }
    std::string family() const;
    bool has(char32_t c) const;

    // The first font of fontconfig's sorted list for the same request that
    // has `c`, ready to render; null when none has it. Owned by this match.
    FcPattern* stand_in_for(char32_t c);

private:
    FontMatch(FcPattern* request, FcPattern* font);

    FcPattern* m_request;
    FcPattern* m_font;
    FcCharSet* m_charset = nullptr;  // the matched font's
    bool m_sorted = false;
    FcFontSet* m_stand_ins = nullptr;
    std::vector<FcPattern*> m_prepared;  // per stand-in, made when first used
};

} // namespace gdi
