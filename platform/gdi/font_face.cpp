#include "gdi/font_face.h"

#include "gdi/face_names.h"
#include "gdi/text_context.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace gdi {

namespace {

constexpr int kDefaultCellHeight = 16;
constexpr double kReferenceSize = 1000.0;
constexpr size_t kCacheLimit = 256;
constexpr const char* kFeatures = "kern 0, liga 0, clig 0, calt 0";

// The fields of a LOGFONTA that change what is drawn.
struct FaceKey {
    LONG height;
    LONG weight;
    bool italic, underline, strike_out, antialiased;
    BYTE pitch_and_family;
    std::string face;  // lower-cased: face names are matched case-blind

    auto tie() const
    {
        return std::tie(height, weight, italic, underline, strike_out, antialiased, pitch_and_family, face);
    }
    bool operator<(const FaceKey& other) const { return tie() < other.tie(); }
};

FaceKey key_of(const LOGFONTA& logfont)
{
    FaceKey key{logfont.lfHeight, logfont.lfWeight, logfont.lfItalic != 0, logfont.lfUnderline != 0,
                logfont.lfStrikeOut != 0, logfont.lfQuality != NONANTIALIASED_QUALITY,
                logfont.lfPitchAndFamily, {}};
    key.face.assign(logfont.lfFaceName, strnlen(logfont.lfFaceName, LF_FACESIZE));
    for (char& c : key.face)
        c = char(g_ascii_tolower(c));
    return key;
}

bool all_ascii(std::string_view text)
{
    for (unsigned char c : text) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

int pango_pixels(int units) { return int(std::lround(double(units) / PANGO_SCALE)); }

} // namespace

std::shared_ptr<const FontFace> FontFace::for_logfont(const LOGFONTA& logfont)
{
    static auto* faces = new std::map<FaceKey, std::shared_ptr<const FontFace>>;
    FaceKey key = key_of(logfont);
    auto it = faces->find(key);
    if (it != faces->end())
        return it->second;
    std::shared_ptr<FontFace> face(new FontFace);
    if (!face->load(logfont))
        return nullptr;
    faces->emplace(std::move(key), face);
    return face;
}

FontFace::~FontFace()
{
    for (auto& [text, layout] : m_layouts)
        g_object_unref(layout);
    if (m_description)
        pango_font_description_free(m_description);
}

bool FontFace::load(const LOGFONTA& logfont)
{
    m_context = text_context(logfont.lfQuality != NONANTIALIASED_QUALITY);
    m_underline = logfont.lfUnderline != 0;
    m_strike_out = logfont.lfStrikeOut != 0;
    LONG weight = logfont.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(logfont.lfWeight, 100, 1000);

    m_description = pango_font_description_new();
    pango_font_description_set_family(m_description, family_list(logfont).c_str());
    pango_font_description_set_weight(m_description, PangoWeight(weight));
    pango_font_description_set_style(m_description, logfont.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    // The face's proportions, measured large enough that hinting does not
    // round them.
    pango_font_description_set_absolute_size(m_description, kReferenceSize * PANGO_SCALE);
    PangoFont* reference = pango_context_load_font(m_context, m_description);
    if (!reference)
        return false;
    PangoFontMetrics* metrics = pango_font_get_metrics(reference, nullptr);
    double ascent = double(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE / kReferenceSize;
    double descent = double(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE / kReferenceSize;
    double line = double(pango_font_metrics_get_height(metrics)) / PANGO_SCALE / kReferenceSize;
    pango_font_metrics_unref(metrics);
    PangoFontDescription* real = pango_font_describe(reference);
    const char* family = pango_font_description_get_family(real);
    m_face_name = family ? family : "";
    pango_font_description_free(real);
    g_object_unref(reference);
    if (ascent + descent <= 0)
        return false;

    // A positive height is the cell, a negative one the em; the cell
    // minus the em is the internal leading.
    double em;
    int cell;
    if (logfont.lfHeight < 0) {
        em = -double(logfont.lfHeight);
        cell = std::max(1, int(std::lround(em * (ascent + descent))));
    } else {
        cell = logfont.lfHeight > 0 ? int(logfont.lfHeight) : kDefaultCellHeight;
        em = cell / (ascent + descent);
    }
    pango_font_description_set_absolute_size(m_description, em * PANGO_SCALE);

    TEXTMETRICA& tm = m_metrics;
    tm.tmHeight = cell;
    tm.tmAscent = std::clamp(int(std::lround(em * ascent)), 0, cell);
    tm.tmDescent = cell - tm.tmAscent;
    tm.tmInternalLeading = std::max(0, cell - int(std::lround(em)));
    tm.tmExternalLeading = std::max(0, int(std::lround(em * (line - ascent - descent))));

    // Every printable ASCII character's advance, from one layout.
    std::string printable;
    for (int c = 0x20; c < 0x7F; ++c)
        printable.push_back(char(c));
    PangoLayout* layout = new_layout(printable, {});
    PangoLayoutLine* first = pango_layout_get_line_readonly(layout, 0);
    for (GSList* run = first ? first->runs : nullptr; run; run = run->next) {
        auto* item = static_cast<PangoGlyphItem*>(run->data);
        for (int i = 0; i < item->glyphs->num_glyphs; ++i) {
            int index = item->item->offset + item->glyphs->log_clusters[i];
            if (index >= 0 && index < int(printable.size()))
                m_ascii[0x20 + index] += pango_pixels(item->glyphs->glyphs[i].geometry.width);
        }
    }
    g_object_unref(layout);

    bool monospace = m_ascii['i'] == m_ascii['M'] && m_ascii['i'] > 0;
    tm.tmAveCharWidth = m_ascii['x'];
    tm.tmMaxCharWidth = *std::max_element(m_ascii + 0x20, m_ascii + 0x7F);
    tm.tmWeight = weight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = logfont.lfItalic ? 1 : 0;
    tm.tmUnderlined = m_underline ? 1 : 0;
    tm.tmStruckOut = m_strike_out ? 1 : 0;
    BYTE family_bits = logfont.lfPitchAndFamily & 0xF0;
    if (family_bits == FF_DONTCARE)
        family_bits = monospace ? FF_MODERN : FF_SWISS;
    tm.tmPitchAndFamily = BYTE(family_bits | TMPF_VECTOR | TMPF_TRUETYPE | (monospace ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = logfont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logfont.lfCharSet;
    return true;
}

int FontFace::text_width(std::string_view text) const
{
    if (all_ascii(text)) {
        int width = 0;
        for (unsigned char c : text)
            width += m_ascii[c];
        return width;
    }
    std::string key(text);
    auto it = m_widths.find(key);
    if (it != m_widths.end())
        return it->second;
    PangoLayout* layout = layout_for(text, {});
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    if (m_widths.size() >= kCacheLimit)
        m_widths.clear();
    m_widths.emplace(std::move(key), width);
    return width;
}

void FontFace::draw(cairo_t* cr, int x, int y, std::string_view text, const Underlines& underlines) const
{
    if (text.empty())
        return;
    PangoLayout* layout = layout_for(text, underlines);
    // The layout's own baseline lands on the cell's, whatever fallback
    // fonts its characters needed.
    int baseline = pango_pixels(pango_layout_get_baseline(layout));
    cairo_move_to(cr, x, y + m_metrics.tmAscent - baseline);
    pango_cairo_show_layout(cr, layout);
}

PangoLayout* FontFace::layout_for(std::string_view text, const Underlines& underlines) const
{
    std::string key(text);
    for (auto [first, last] : underlines) {
        key.push_back('\0');
        key += std::to_string(first) + "-" + std::to_string(last);
    }
    auto it = m_layouts.find(key);
    if (it != m_layouts.end())
        return it->second;
    if (m_layouts.size() >= kCacheLimit) {
        for (auto& [unused, layout] : m_layouts)
            g_object_unref(layout);
        m_layouts.clear();
    }
    PangoLayout* layout = new_layout(text, underlines);
    m_layouts.emplace(std::move(key), layout);
    return layout;
}

PangoLayout* FontFace::new_layout(std::string_view text, const Underlines& underlines) const
{
    PangoLayout* layout = pango_layout_new(m_context);
    pango_layout_set_font_description(layout, m_description);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_features_new(kFeatures));
    if (m_underline)
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (m_strike_out)
        pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    for (auto [first, last] : underlines) {
        PangoAttribute* attribute = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        attribute->start_index = guint(first);
        attribute->end_index = guint(last);
        pango_attr_list_insert(attributes, attribute);
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    return layout;
}

} // namespace gdi
