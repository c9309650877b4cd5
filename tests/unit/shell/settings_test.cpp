/*
 * Checks that whole numbers pass through a settings file as decimal text, and that a missing or
 * malformed one yields the caller's default. Each test first sets up a temporary Windows
 * directory, where Quorvel.Ini is found when no other file is named.
 */
#include "shell/settings.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

TEST(ReadIntSetting, Values)
{
    TempWindowsDir dir;
    // "long" is 30 characters of a valid number followed by an 'x' that a
    // reader with a larger buffer would see and reject.
    dir.write("Quorvel.Ini",
              "[QuorMenu]\r\n"
              "abc=abc\r\n"
              "minus=-1\r\n"
              "pixels=100 pixels\r\n"
              "signed=  -42\r\n"
              "long=" + std::string(28, '0') + "42x\r\n"
              "empty=\r\n"
              "tab=4\t2\r\n");
    // No key holds 77, so that result means the default was used. A space ends the number, as in
    // "100 pixels", but a tab inside it spoils the whole value.
    struct Case {
        const char* section;
        const char* key;
        LONG expected;
    } cases[] = {
        {"QuorMenu", "absent", 77}, {"Nowhere", "abc", 77},     {"QuorMenu", "abc", 77},
        {"QuorMenu", "minus", -1},  {"QuorMenu", "pixels", 100}, {"QuorMenu", "signed", -42},
        {"QuorMenu", "long", 42},   {"QuorMenu", "empty", 77},   {"QuorMenu", "tab", 77},
        {nullptr, "abc", 77},       {"QuorMenu", nullptr, 77},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadIntSetting(c.section, c.key, 77), c.expected)
            << (c.section ? c.section : "(null)") << " " << (c.key ? c.key : "(null)");
}

TEST(ReadIntSetting, ReadsTheFileItIsGiven)
{
    TempWindowsDir windows;
    TempDir elsewhere;
    // Both files hold the same key with different values, and the default 0 matches neither, so
    // the result shows which file was read.
    windows.write("Quorvel.Ini", "[S]\nk=1\n");
    elsewhere.write("other.ini", "[S]\nk=2\n");
    EXPECT_EQ(ReadIntSetting("S", "k", 0), 1);
    EXPECT_EQ(ReadIntSetting("S", "k", 0, elsewhere.file("other.ini").c_str()), 2);
}

TEST(WriteIntSetting, WritesDecimalTextThatReadsBack)
{
    TempWindowsDir dir;
    struct Case {
        LONG value;
        const char* text;
    } cases[] = {{80, "80"}, {-5, "-5"}, {0, "0"}, {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}};
    for (const Case& c : cases) {
        // Each round overwrites the same key, so a value left from the round before would fail the
        // checks.
        EXPECT_TRUE(WriteIntSetting("QuorSize", "WindowLeft", c.value));
        char text[64];
        GetPrivateProfileStringA("QuorSize", "WindowLeft", "", text, sizeof text, SettingsFile);
        EXPECT_STREQ(text, c.text);
        // 12345 is not among the values, so falling back to the default cannot pass for a
        // successful read.
        EXPECT_EQ(ReadIntSetting("QuorSize", "WindowLeft", 12345), c.value);
    }
    EXPECT_TRUE(dir.exists("Quorvel.Ini"));
}
