/*
 * Exercises the global atom calls that take and return char strings: adding, finding, naming and
 * deleting. Text names and integer atoms go through the same functions, and names are read back
 * through one shared helper. Most tests leave their atoms in the table, so no two tests use the
 * same name.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string atom_name(ATOM atom)
{
    // 300 bytes hold the longest name, 255 characters, and its zero. The returned length leaves
    // the zero out, so a failed lookup gives an empty string.
    char buffer[300];
    UINT length = GlobalGetAtomNameA(atom, buffer, sizeof buffer);
    return std::string(buffer, length);
}

} // namespace

TEST(Atoms, AddIsCaseBlindAndKeepsTheFirstSpelling)
{
    ATOM atom = GlobalAddAtomA("QuorvelClass");
    ASSERT_GE(atom, 0xC000);
    EXPECT_EQ(GlobalAddAtomA("QUORVELCLASS"), atom);
    EXPECT_EQ(GlobalFindAtomA("quorvelclass"), atom);
    EXPECT_EQ(atom_name(atom), "QuorvelClass");
    EXPECT_NE(GlobalAddAtomA("OtherClass"), atom);
}

TEST(Atoms, DeleteCountsDownToRemoval)
{
    // The two adds differ in case but count on one atom, so it takes two deletes to remove it.
    // GlobalDeleteAtom returns 0 on success and the atom itself on failure.
    ATOM atom = GlobalAddAtomA("Counted");
    ASSERT_EQ(GlobalAddAtomA("counted"), atom);
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtomA("Counted"), atom);
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);

    SetLastError(0);
    EXPECT_EQ(GlobalFindAtomA("Counted"), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    char buffer[16];
    SetLastError(0);
    EXPECT_EQ(GlobalGetAtomNameA(atom, buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_EQ(GlobalDeleteAtom(atom), atom);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(Atoms, IntegerAtomsAreTheirOwnValue)
{
    // Numbers from 1 to 0xBFFF come back unchanged, as text or as MAKEINTATOM; 0, 49152 and digits
    // too large for 32 bits give 0.
    struct Case {
        LPCSTR name;
        ATOM atom;
    } cases[] = {
        { "#123", 123 },
        { "#00042", 42 },
        { MAKEINTATOM(7), 7 },
        { "#49151", 0xBFFF },
        { "#0", 0 },
        { "#49152", 0 },
        { "#99999999999", 0 },
        { MAKEINTATOM(0xC000), 0 },
    };
    for (const Case& c : cases) {
        // An integer atom is a number in a pointer's place, so streaming it as text would read a
        // bad address.
        std::string label = IS_INTRESOURCE(c.name) ? "int " + std::to_string(LOWORD(c.name)) : c.name;
        EXPECT_EQ(GlobalAddAtomA(c.name), c.atom) << label;
        EXPECT_EQ(GlobalFindAtomA(c.name), c.atom) << label;
    }
    EXPECT_EQ(atom_name(123), "#123");
    // Never counted, never removed.
    EXPECT_EQ(GlobalDeleteAtom(123), 0);
    EXPECT_EQ(GlobalAddAtomA("#123"), 123);
}

TEST(Atoms, TextThatOnlyLooksNumericIsAName)
{
    for (const char* name : { "#12a", "#", "123" }) {
        ATOM atom = GlobalAddAtomA(name);
        EXPECT_GE(atom, 0xC000) << name;
        EXPECT_EQ(atom_name(atom), name);
    }
}

TEST(Atoms, NameLengthLimit)
{
    std::string longest(255, 'x');
    ATOM atom = GlobalAddAtomA(longest.c_str());
    ASSERT_NE(atom, 0);
    EXPECT_EQ(atom_name(atom), longest);

    std::string too_long(256, 'y');
    SetLastError(0);
    EXPECT_EQ(GlobalAddAtomA(too_long.c_str()), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GlobalAddAtomA(""), 0);
}

TEST(Atoms, NameIsCutToTheBuffer)
{
    ATOM atom = GlobalAddAtomA("LongerName");
    char buffer[5] = "????";
    EXPECT_EQ(GlobalGetAtomNameA(atom, buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "Long");
    EXPECT_EQ(GlobalGetAtomNameA(atom, buffer, 0), 0u);
}

TEST(Atoms, DeletedValuesAreGivenOutAgain)
{
    ATOM first = GlobalAddAtomA("Reused1");
    ATOM second = GlobalAddAtomA("Reused2");
    ASSERT_EQ(GlobalDeleteAtom(first), 0);
    // The third name takes the value the first delete freed, while the second atom keeps its own.
    ATOM third = GlobalAddAtomA("Reused3");
    EXPECT_EQ(third, first);
    EXPECT_EQ(atom_name(third), "Reused3");
    EXPECT_EQ(atom_name(second), "Reused2");
}
