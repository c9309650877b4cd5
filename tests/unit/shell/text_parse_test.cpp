/*
 * Checks the text parsers with tables of inputs: two that turn text into numbers and report
 * success, and one that resolves backslash escapes in a caption.
 */
#include "shell/text_parse.h"

#include <gtest/gtest.h>

#include <string>

TEST(ParseInt, Cases)
{
    struct Case {
        const char* text;
        bool ok;
        // A space or carriage return ends the number, so "42\r\n" passes while "42\n" does not. No
        // digits at all count as 0, and 4294967297, which is 2^32 + 1, wraps to 1.
        LONG value;
    } cases[] = {
        {"  -42", true, -42},   {"+7", true, 7},       {"4 2", true, 4},
        {"42x", false, 0},      {"", true, 0},         {"   ", true, 0},
        {"-", true, 0},         {"42\n", false, 0},    {"42\r\n", true, 42},
        {"100 pixels", true, 100}, {"1\t2", false, 0}, {"abc", false, 0},
        {"4294967297", true, 1}, {"-2147483648", true, INT32_MIN},
    };
    for (const Case& c : cases) {
        // A refused text must leave this value untouched.
        LONG value = 12345;
        EXPECT_EQ(ParseInt(c.text, &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 12345) << '"' << c.text << '"';
    }
}

TEST(ParseHex, Cases)
{
    struct Case {
        const char* text;
        bool ok;
        // Either letter case works, 7b being 7 * 16 + 11 = 123, but spaces and signs are refused.
        LONG value;
    } cases[] = {
        {"7b", true, 123}, {"7B", true, 123}, {"", true, 0},
        {"7G", false, 0},  {" 7", false, 0},  {"-1", false, 0},
        {"FF", true, 255},
    };
    for (const Case& c : cases) {
        LONG value = 999;
        EXPECT_EQ(ParseHex(c.text, &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 999) << '"' << c.text << '"';
    }
}

TEST(UnescapeCaption, Cases)
{
    struct Case {
        const char* source;
        // An unknown escape vanishes together with its letter, so "a\qb" becomes "ab", and a
        // doubled backslash leaves nothing.
        const char* expected;
    } cases[] = {
        {"Word\\nPad", "Word\nPad"}, {"Word\\NPad", "Word\nPad"}, {"a\\rb", "a\rb"},
        {"a\\qb", "ab"},             {"end\\", "end"},            {"\\\\", ""},
        {"", ""},                    {"plain", "plain"},
    };
    for (const Case& c : cases) {
        char out[256];
        UnescapeCaption(out, c.source);
        EXPECT_EQ(std::string(out), c.expected) << c.source;
    }
}

TEST(UnescapeCaption, WorksInPlace)
{
    char text[] = "Two\\nLines";
    // Source and destination may be the same because an escape only ever shrinks, so writing never
    // overtakes reading.
    UnescapeCaption(text, text);
    EXPECT_STREQ(text, "Two\nLines");
}
