/*
 * Turns an XPM image, given as an array of C strings or as the source text of one, into a cairo
 * surface with an optional hot spot. Both entry points wrap their source in a callback that hands
 * out one line at a time, and a shared reader takes the lines strictly in order: values, colours,
 * then pixel rows. The colour lines fill a table that the rows are looked up in. A line that is
 * missing or cannot be understood makes the whole read fail with nullopt, so no partial image is
 * returned. The check for the XPM mark stands apart: neither reader calls it.
 */
#include "gdi/xpm.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace gdi {
namespace {

// Far beyond any icon, cursor or bitmap, but small enough that the pixel
// count cannot overflow and a hostile file cannot ask for gigabytes.
constexpr int kMaxSide = 4096;
// Eight characters of eight bits are the most that pixel_key can pack into its 64-bit key.
constexpr int kMaxCharsPerPixel = 8;
constexpr int kMaxColours = 1 << 16;
constexpr size_t kMaxColourLine = 1024;

// Hands out the image's lines one after the other; nullopt when there are
// no more.
using NextLine = std::function<std::optional<std::string_view>()>;

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Folds ASCII letters only, so the result does not depend on the locale and other bytes pass
// unchanged.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The words are views into `text`, which must outlive them. Runs of blanks count as one separator,
// and blanks at either end give no empty word.
std::vector<std::string_view> split_words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !is_blank(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::optional<int> parse_int(std::string_view word)
{
    int value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The number must fill the whole word: "16px", "+5", an empty word and a value too large for
    // int all give nullopt. "-3" is accepted, so callers check the range themselves.
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

uint32_t opaque(unsigned r, unsigned g, unsigned b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// The names are in lower case without blanks, the form parse_colour brings its input to before
// comparing. rgb has no alpha; parse_colour adds it.
struct NamedColour {
    const char* name;
    uint32_t rgb;
};

// The X11 values of the names that image editors commonly write.
constexpr NamedColour kNamedColours[] = {
    {"black", 0x000000},      {"white", 0xFFFFFF},     {"red", 0xFF0000},
    {"green", 0x00FF00},      {"blue", 0x0000FF},      {"yellow", 0xFFFF00},
    {"cyan", 0x00FFFF},       {"magenta", 0xFF00FF},   {"gray", 0xBEBEBE},
    {"grey", 0xBEBEBE},       {"darkgray", 0xA9A9A9},  {"darkgrey", 0xA9A9A9},
    {"lightgray", 0xD3D3D3},  {"lightgrey", 0xD3D3D3}, {"dimgray", 0x696969},
    {"dimgrey", 0x696969},    {"navy", 0x000080},      {"navyblue", 0x000080},
    {"darkred", 0x8B0000},    {"darkgreen", 0x006400}, {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},   {"darkmagenta", 0x8B008B}, {"orange", 0xFFA500},
    {"brown", 0xA52A2A},      {"maroon", 0xB03060},    {"purple", 0xA020F0},
    {"pink", 0xFFC0CB},       {"gold", 0xFFD700},
};

std::optional<int> hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

std::optional<uint32_t> parse_hex_colour(std::string_view digits)
{
    // Three channels of one to four digits each, so only 3, 6, 9 or 12 digits pass.
    if (digits.empty() || digits.size() % 3 != 0 || digits.size() > 12)
        return std::nullopt;
    size_t per = digits.size() / 3;
    unsigned channel[3];
    // "F80" gives 15 * 17 = 0xFF, 8 * 17 = 0x88 and 0, thus 0xFFFF8800. With four digits per
    // channel, 0x8000 is shifted right by 8 and leaves 0x80.
    for (int c = 0; c < 3; ++c) {
        unsigned value = 0;
        for (size_t i = 0; i < per; ++i) {
            std::optional<int> d = hex_digit(digits[c * per + i]);
            if (!d)
                return std::nullopt;
            value = value * 16 + unsigned(*d);
        }
        // Keep the top eight bits; a single digit stands for itself twice.
        if (per == 1)
            value *= 17;
        else
            value >>= 4 * (per - 2);
        channel[c] = value;
    }
    return opaque(channel[0], channel[1], channel[2]);
}

// nullopt for a colour we cannot tell; 0 (transparent) for "None".
std::optional<uint32_t> parse_colour(std::string_view value)
{
    if (!value.empty() && value[0] == '#')
        return parse_hex_colour(value.substr(1));
    // Dropping blanks and folding case lets "Dark Green" match "darkgreen".
    std::string name;
    for (char c : value) {
        if (!is_blank(c))
            name += lower(c);
    }
    if (name == "none")
        return 0u;
    for (const NamedColour& colour : kNamedColours) {
        if (name == colour.name)
            return 0xFF000000u | colour.rgb;
    }
    // grayN and greyN, N from 0 to 100, as X11 names them.
    if (name.size() > 4 && (name.starts_with("gray") || name.starts_with("grey"))) {
        // Plain "gray" was already found in the table. "gray20" gives 20 * 2.55 = 51, or 0x33 in
        // each channel; "gray101" and "grayish" end as nullopt.
        std::optional<int> level = parse_int(std::string_view(name).substr(4));
        if (level && *level >= 0 && *level <= 100) {
            unsigned v = unsigned(std::lround(*level * 2.55));
            return opaque(v, v, v);
        }
    }
    return std::nullopt;
}

bool is_colour_key(std::string_view word)
{
    return word == "c" || word == "m" || word == "g" || word == "g4" || word == "s";
}

// The colour that a colour line gives, after its pixel characters: the
// colour-visual value, else the greyscale or monochrome ones.
std::optional<uint32_t> colour_of_line(std::string_view rest)
{
    std::vector<std::string_view> words = split_words(rest);
    // The slots are in order of preference, which the last loop relies on when it takes the first
    // one filled.
    std::string values[4]; // c, g, g4, m
    bool any = false;
    size_t i = 0;
    while (i < words.size()) {
        std::string_view key = words[i++];
        if (!is_colour_key(key))
            return std::nullopt;
        std::string value;
        // A value runs up to the next key, so it may have several words. "s mask c dark green m
        // black" puts "dark green" in slot 0 and "black" in slot 3, and the result is 0xFF006400.
        while (i < words.size() && !is_colour_key(words[i])) {
            if (!value.empty())
                value += ' ';
            value += words[i++];
        }
        if (value.empty())
            return std::nullopt;
        // An "s" entry must be well formed but its value is dropped, so a line with nothing else
        // gives no colour.
        int slot = key == "c" ? 0 : key == "g" ? 1 : key == "g4" ? 2 : key == "m" ? 3 : -1;
        if (slot >= 0) {
            values[slot] = value;
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    for (const std::string& value : values) {
        // The first value present decides: if it cannot be read, the line fails without trying the
        // less preferred ones.
        if (!value.empty())
            return parse_colour(value);
    }
    return std::nullopt;
}

// Packs the characters with the first one highest: "ab" becomes 0x6162. The cast to uint8_t stops
// a negative char from setting all the higher bits. Keys made with the same count differ whenever
// the characters do.
uint64_t pixel_key(const char* chars, int count)
{
    uint64_t key = 0;
    for (int i = 0; i < count; ++i)
        key = (key << 8) | uint8_t(chars[i]);
    return key;
}

// Maps pixel characters to colours, through a plain array for one character per pixel and a hash
// map for more. Characters defined twice keep the later colour. Both methods read m_chars
// characters, so the caller must check the line's length first.
class ColourTable {
public:
    explicit ColourTable(int chars_per_pixel)
        : m_chars(chars_per_pixel)
    {
        m_single.fill(-1);
    }

    void add(const char* chars, uint32_t colour)
    {
        if (m_chars == 1)
            m_single[uint8_t(chars[0])] = int64_t(colour);
        else
            m_map[pixel_key(chars, m_chars)] = colour;
    }

    std::optional<uint32_t> find(const char* chars) const
    {
        if (m_chars == 1) {
            int64_t colour = m_single[uint8_t(chars[0])];
            if (colour < 0)
                return std::nullopt;
            return uint32_t(colour);
        }
        auto it = m_map.find(pixel_key(chars, m_chars));
        if (it == m_map.end())
            return std::nullopt;
        return it->second;
    }

private:
    int m_chars;
    // Wider than a colour so that -1 can mark an unused entry; 0 is taken, as it is the
    // transparent colour.
    std::array<int64_t, 256> m_single;
    std::unordered_map<uint64_t, uint32_t> m_map;
};

std::optional<XpmImage> read_lines(const NextLine& next)
{
    std::optional<std::string_view> values_line = next();
    if (!values_line)
        return std::nullopt;
    std::vector<std::string_view> values = split_words(*values_line);
    if (values.size() < 4)
        return std::nullopt;
    std::optional<int> width = parse_int(values[0]);
    std::optional<int> height = parse_int(values[1]);
    std::optional<int> colours = parse_int(values[2]);
    std::optional<int> chars = parse_int(values[3]);
    if (!width || !height || !colours || !chars)
        return std::nullopt;
    // Both sides are checked before a size is computed from them or a surface is created.
    if (*width < 1 || *width > kMaxSide || *height < 1 || *height > kMaxSide)
        return std::nullopt;
    if (*colours < 1 || *colours > kMaxColours || *chars < 1 || *chars > kMaxCharsPerPixel)
        return std::nullopt;

    std::optional<XpmHotSpot> hot_spot;
    // A fifth word other than XPMEXT must start a complete hot spot inside the image: for a 32 by
    // 32 image "0 31" is accepted, while "32 0" or a lone number fails the read.
    if (values.size() >= 5 && values[4] != "XPMEXT") {
        std::optional<int> x = values.size() >= 6 ? parse_int(values[4]) : std::nullopt;
        std::optional<int> y = values.size() >= 6 ? parse_int(values[5]) : std::nullopt;
        if (!x || !y || *x < 0 || *y < 0 || *x >= *width || *y >= *height)
            return std::nullopt;
        hot_spot = XpmHotSpot{*x, *y};
    }

    ColourTable table(*chars);
    for (int i = 0; i < *colours; ++i) {
        std::optional<std::string_view> line = next();
        // The length check must precede substr, which throws when the start lies past the end. The
        // pixel characters are taken by position and not as a word, because they may be blanks
        // themselves.
        if (!line || line->size() < size_t(*chars) || line->size() > kMaxColourLine)
            return std::nullopt;
        std::optional<uint32_t> colour = colour_of_line(line->substr(size_t(*chars)));
        if (!colour)
            return std::nullopt;
        table.add(line->data(), *colour);
    }

    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, *width, *height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    // Cairo wants a flush before its pixels are touched directly and mark_dirty afterwards, so
    // that it takes notice of the change.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    size_t row_length = size_t(*width) * size_t(*chars);
    for (int y = 0; y < *height; ++y) {
        std::optional<std::string_view> line = next();
        // A longer row is accepted and its surplus ignored.
        if (!line || line->size() < row_length)
            return std::nullopt;
        // The stride is in bytes and may exceed four per pixel, so each row's start is computed on
        // the byte pointer.
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < *width; ++x) {
            std::optional<uint32_t> colour = table.find(line->data() + size_t(x) * size_t(*chars));
            if (!colour)
                return std::nullopt;
            // No premultiplying is needed: a colour is either fully opaque or 0.
            row[x] = *colour;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return XpmImage{std::move(surface), hot_spot};
}

// The strings of a C array, comments skipped and escapes undone.
std::optional<std::vector<std::string>> quoted_strings(std::string_view text)
{
    std::vector<std::string> strings;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos)
                return std::nullopt;
            i = end + 2;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            size_t end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '"') {
            std::string value;
            ++i;
            while (true) {
                if (i >= text.size() || text[i] == '\n')
                    return std::nullopt;
                char d = text[i++];
                if (d == '"')
                    break;
                if (d == '\\') {
                    if (i >= text.size())
                        return std::nullopt;
                    // The character after a backslash is taken as it stands, so an escaped quote
                    // does not end the string.
                    d = text[i++];
                }
                value += d;
            }
            strings.push_back(std::move(value));
        } else {
            // Whatever lies outside strings and comments, such as the declaration, braces and
            // commas, is passed over unchecked.
            ++i;
        }
    }
    return strings;
}

} // namespace

std::optional<XpmImage> read_xpm(const char* const* lines)
{
    if (!lines)
        return std::nullopt;
    size_t index = 0;
    return read_lines([&]() -> std::optional<std::string_view> {
        // The array needs no null at its end if it is long enough, since the reader asks for
        // exactly 1 + colours + height lines. A null entry before that stops the read, and nothing
        // past it is fetched.
        const char* line = lines[index++];
        if (!line)
            return std::nullopt;
        // The bound is 4096 * 8 + 1 = 32769, one more than the longest possible row, so the scan
        // for the terminating zero stays limited.
        return std::string_view(line, strnlen(line, size_t(kMaxSide) * kMaxCharsPerPixel + 1));
    });
}

std::optional<XpmImage> read_xpm_text(std::string_view text)
{
    // The views handed out point into these strings, which therefore have to live until read_lines
    // returns.
    std::optional<std::vector<std::string>> strings = quoted_strings(text);
    if (!strings)
        return std::nullopt;
    size_t index = 0;
    return read_lines([&]() -> std::optional<std::string_view> {
        if (index >= strings->size())
            return std::nullopt;
        return std::string_view((*strings)[index++]);
    });
}

bool is_xpm_text(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && is_blank(text[start]))
        ++start;
    // Only blanks may come before the mark, and it must match exactly, in case and in spacing.
    return text.substr(start).starts_with("/* XPM */");
}

} // namespace gdi
