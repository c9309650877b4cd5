/*
 * Checks the UTF-8 helpers that decode, validate, repair, step through and append to text. One
 * rule ties them together: a byte that starts no well-formed character stands alone, as one
 * replacement mark of length 1. Decoding, repairing and stepping must therefore split damaged text
 * at the same places. The expected values are written as raw bytes, many of them at the edges of
 * the valid ranges.
 */
#include "platform/kernel/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace utf8 = kernel::utf8;

namespace {

// A stray byte reads as one replacement mark of one byte.
constexpr char32_t kStray = 0xFFFFFFFF;

// A code of kStray means that decode has to report the replacement character as not valid. The
// bytes are a std::string because a NUL can be among them.
struct DecodeCase {
    const char* name;
    std::string bytes;
    char32_t code; // of the first character, or kStray
    size_t length;
};

} // namespace

TEST(Utf8, DecodesTheFirstCharacterOrOneStrayByte)
{
    // E2 82 AC carries the bits 2, 02 and 2C, which join to 0x2000 + 0x80 + 0x2C = 0x20AC. C0 80
    // would spell 0 in two bytes and is refused as overlong, while C2 80 is the lowest two-byte
    // form allowed.
    const DecodeCase cases[] = {
        {"ascii", "A", 'A', 1},
        {"nul", std::string(1, '\0'), 0, 1},
        {"two bytes", "\xC3\xA9", 0xE9, 2},
        {"lowest two bytes", "\xC2\x80", 0x80, 2},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
        {"lowest three bytes", "\xE0\xA0\x80", 0x800, 3},
        {"last before surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
        {"first after surrogates", "\xEE\x80\x80", 0xE000, 3},
        {"noncharacter", "\xEF\xBF\xBF", 0xFFFF, 3},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"highest", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"overlong two", "\xC0\x80", kStray, 1},
        {"overlong two C1", "\xC1\xBF", kStray, 1},
        {"overlong three", "\xE0\x9F\xBF", kStray, 1},
        {"overlong four", "\xF0\x8F\xBF\xBF", kStray, 1},
        {"high surrogate", "\xED\xA0\x80", kStray, 1},
        {"low surrogate", "\xED\xBF\xBF", kStray, 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kStray, 1},
        {"lead F5", "\xF5\x80\x80\x80", kStray, 1},
        {"byte FF", "\xFF", kStray, 1},
        {"stray continuation", "\x80" "A", kStray, 1},
        {"cut two", "\xC3", kStray, 1},
        {"cut three", "\xE2\x82", kStray, 1},
        {"cut four", "\xF0\x9F\x98", kStray, 1},
        {"interrupted", "\xE2" "A\xAC", kStray, 1},
    };
    for (const DecodeCase& c : cases) {
        utf8::Character got = utf8::decode(c.bytes);
        EXPECT_EQ(got.length, c.length) << c.name;
        EXPECT_EQ(got.valid, c.code != kStray) << c.name;
        EXPECT_EQ(uint32_t(got.code), uint32_t(c.code == kStray ? utf8::kReplacement : c.code)) << c.name;
        // is_valid looks at the whole text. The two answers agree here because a good row is
        // exactly one character and a bad row starts with its stray byte.
        EXPECT_EQ(utf8::is_valid(c.bytes), c.code != kStray) << c.name;
    }
    // Decoding from an offset reads no byte before it.
    EXPECT_EQ(utf8::decode("\xC3\xA9", 1).length, 1u);
    // From offset 1 only the continuation byte A9 is left, which is stray on its own.
    EXPECT_FALSE(utf8::decode("\xC3\xA9", 1).valid);
}

TEST(Utf8, MakesTextValidWithOneMarkForEachStrayByte)
{
    const std::string mark(utf8::kReplacementText);
    // A cut sequence gives one mark per byte and does not swallow what follows: E2 82 A becomes
    // two marks and "A". The literals are split because a hex escape would take a following "A" or
    // "b" as another digit.
    const struct {
        std::string raw;
        std::string valid;
    } cases[] = {
        {"", ""},
        {"plain \xC3\xA9\xE2\x82\xAC", "plain \xC3\xA9\xE2\x82\xAC"},
        {"a\xFF" "b", "a" + mark + "b"},
        {"\xC0\x80", mark + mark},
        {"\xED\xA0\x80", mark + mark + mark},
        {"\xE2\x82" "A", mark + mark + "A"},
        {"end\xF0\x9F\x98", "end" + mark + mark + mark},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        std::string got = utf8::make_valid(c.raw);
        EXPECT_EQ(got, c.valid) << c.raw;
        EXPECT_TRUE(utf8::is_valid(got)) << c.raw;
    }
}

// Stepping forward and back meets the same boundaries, and any offset moves
// back to the start of the character it falls in.
TEST(Utf8, BoundariesAgreeEitherWay)
{
    // The stray bytes are 80 at 3, E2 at 11, 82 at 12 and the final C3 at 14; each has a boundary
    // of its own, while the four-byte character fills 7 to 10.
    const std::string text = "a\xC3\xA9\x80\xE2\x82\xAC\xF0\x9F\x98\x80\xE2\x82" "z\xC3";
    const std::vector<size_t> boundaries = {0, 1, 3, 4, 7, 11, 12, 13, 14, 15};

    std::vector<size_t> forward;
    for (size_t at = 0; at < text.size(); at = utf8::next_boundary(text, at))
        forward.push_back(at);
    forward.push_back(text.size());
    EXPECT_EQ(forward, boundaries);

    std::vector<size_t> backward;
    for (size_t at = text.size(); at > 0; at = utf8::previous_boundary(text, at))
        backward.insert(backward.begin(), at);
    backward.insert(backward.begin(), 0);
    EXPECT_EQ(backward, boundaries);

    // Keeps the last boundary passed, so offsets 8, 9 and 10 are all expected to fall back to 7.
    size_t floor = 0;
    for (size_t at = 0; at <= text.size(); ++at) {
        if (std::find(boundaries.begin(), boundaries.end(), at) != boundaries.end())
            floor = at;
        EXPECT_EQ(utf8::floor_boundary(text, at), floor) << at;
    }
    // At either end a step stays where it is instead of leaving the text.
    EXPECT_EQ(utf8::next_boundary(text, text.size()), text.size());
    EXPECT_EQ(utf8::previous_boundary(text, 0), 0u);
}

TEST(Utf8, AppendsCodePointsAndRefusesWhatIsNoCharacter)
{
    // Pairs such as 0x7F and 0x80 or 0xFFFF and 0x10000 lie on both sides of a change in encoded
    // length; 0xD7FF and 0xE000 enclose the surrogates.
    for (char32_t code : {char32_t(0), char32_t('A'), char32_t(0x7F), char32_t(0x80), char32_t(0x7FF),
                          char32_t(0x800), char32_t(0xD7FF), char32_t(0xE000), char32_t(0xFFFF),
                          char32_t(0x10000), char32_t(0x10FFFF)}) {
        std::string out = "x";
        ASSERT_TRUE(utf8::append(out, code)) << std::hex << uint32_t(code);
        utf8::Character back = utf8::decode(out, 1);
        EXPECT_TRUE(back.valid) << std::hex << uint32_t(code);
        EXPECT_EQ(uint32_t(back.code), uint32_t(code));
        EXPECT_EQ(1 + back.length, out.size()) << std::hex << uint32_t(code);
    }
    // Both ends of the surrogate range and two values above 0x10FFFF; a refusal must leave the
    // text as it was.
    for (char32_t code : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)}) {
        std::string out = "x";
        EXPECT_FALSE(utf8::append(out, code)) << std::hex << uint32_t(code);
        EXPECT_EQ(out, "x");
    }
}
