// UTF-8 as the platform reads it. A character is one valid sequence (the
// shortest form of a code point up to U+10FFFF that is no surrogate) or,
// where the bytes are not valid, one stray byte. Offsets are byte offsets.
//
// Everything here is inline: text is measured and stepped through one
// character at a time, and the tests of these rules include this header.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kernel::utf8 {

constexpr char32_t kReplacement = 0xFFFD;
inline constexpr std::string_view kReplacementText = "\xEF\xBF\xBD";

constexpr bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// How long the sequence is that a lead byte begins; 0 for a byte that
// begins none (a continuation byte, C0, C1, F5 to FF).
constexpr size_t lead_length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

struct Character {
    char32_t code;  // kReplacement for a stray byte
    size_t length;  // 1 to 4 bytes
    bool valid;
};

// The character that starts at `at`, which lies inside the text. A sequence
// that is cut short, overlong, a surrogate or beyond U+10FFFF is a stray
// lead byte; the bytes after it are read as characters of their own.
constexpr Character decode(std::string_view text, size_t at = 0)
{
    constexpr Character stray{kReplacement, 1, false};
    auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead_length(lead);
    if (length == 1)
        return {lead, 1, true};
    if (length == 0 || length > text.size() - at)
        return stray;
    char32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[at + i]);
        if (!is_continuation(next))
            return stray;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return stray;
    return {code, length, true};
}

constexpr bool is_valid(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        Character c = decode(text, at);
        if (!c.valid)
            return false;
        at += c.length;
    }
    return true;
}

// The boundary after the character at `at`; the end stays the end.
constexpr size_t next_boundary(std::string_view text, size_t at)
{
    if (at >= text.size())
        return text.size();
    return at + decode(text, at).length;
}

// The start of the character that ends at `at`: a valid sequence that ends
// exactly there, or else the one byte before it. Zero stays zero.
constexpr size_t previous_boundary(std::string_view text, size_t at)
{
    if (at > text.size())
        at = text.size();
    if (at == 0)
        return 0;
    for (size_t back = at < 4 ? at : 4; back > 1; --back) {
        size_t start = at - back;
        if (!is_continuation(static_cast<unsigned char>(text[start])) && decode(text, start).length == back)
            return start;
    }
    return at - 1;
}

// `at` itself when it is a boundary, else the start of the character it
// falls inside.
constexpr size_t floor_boundary(std::string_view text, size_t at)
{
    if (at > text.size())
        at = text.size();
    for (size_t back = 1; back <= 3 && back <= at; ++back) {
        size_t start = at - back;
        if (is_continuation(static_cast<unsigned char>(text[start])))
            continue;
        return decode(text, start).length > back ? start : at;
    }
    return at;
}

// Appends the code point as UTF-8; a surrogate or a value beyond U+10FFFF
// is no character and appends nothing.
inline bool append(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        if (code >= 0xD800 && code <= 0xDFFF)
            return false;
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else if (code <= 0x10FFFF) {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        return false;
    }
    return true;
}

// The text with every stray byte replaced by U+FFFD, one mark per byte.
inline std::string make_valid(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        Character c = decode(text, at);
        if (c.valid)
            out.append(text, at, c.length);
        else
            out.append(kReplacementText);
        at += c.length;
    }
    return out;
}

} // namespace kernel::utf8
