/*
 * Checks that the case functions change ASCII letters only, leaving other bytes alone, and that
 * the case-blind compare gives exactly -1, 0 or 1.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

TEST(Text, CaseMappingTouchesAsciiLettersOnly)
{
    char text[] = "Quorvel.INI 9 \xc3\xa9t\xc3\xa9";
    EXPECT_EQ(CharLowerA(text), text);
    EXPECT_STREQ(text, "quorvel.ini 9 \xc3\xa9t\xc3\xa9");
    CharUpperA(text);
    EXPECT_STREQ(text, "QUORVEL.INI 9 \xc3\xa9T\xc3\xa9");
}

TEST(Text, SingleCharacterForm)
{
    // A small value in place of a pointer is taken as one character, and the result comes back the
    // same way.
    EXPECT_EQ((ULONG_PTR)CharUpperA((LPSTR)(ULONG_PTR)'q'), (ULONG_PTR)'Q');
    EXPECT_EQ((ULONG_PTR)CharLowerA((LPSTR)(ULONG_PTR)'Q'), (ULONG_PTR)'q');
    EXPECT_EQ((ULONG_PTR)CharUpperA((LPSTR)(ULONG_PTR)'7'), (ULONG_PTR)'7');
}

TEST(Text, UpperBuffConvertsExactlyTheGivenLength)
{
    char text[] = "abcdef";
    EXPECT_EQ(CharUpperBuffA(text, 3), 3u);
    EXPECT_STREQ(text, "ABCdef");
}

TEST(Text, CaseBlindCompare)
{
    // "Z" sorts after "a" although its ASCII code is lower, because case is folded first.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Helv", "HELV", 0}, {"abc", "abd", -1}, {"b", "A", 1},
        {"ab", "abc", -1},   {"", "", 0},        {"Z", "a", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lstrcmpiA(c.a, c.b), c.sign) << c.a << " vs " << c.b;
}
