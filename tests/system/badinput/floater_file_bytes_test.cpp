// Floater files with counts at the ends of the number range, lines ended by
// CR alone, a line of a megabyte, and bytes that are not text: what loads,
// what it says, and that the file is written again only when floaters were
// left out, and then, as by any later save, with what was loaded.
#include "system/floaters/floater_fixture.h"

namespace {

// One floater's ten lines, each ended by `end`.
std::string floater(const std::string& title, const std::string& program, const std::string& left,
                    const std::string& end = "\r\n")
{
    std::string out;
    for (const std::string& line : { title, std::string(), program, std::string(), std::string("/tmp"),
                                     std::string("0"), std::string("48"), left, std::string("10"), std::string("0") })
        out += line + end;
    return out;
}

struct BytesCase {
    const char* name;
    std::string content;
    size_t loaded;
    std::string message;  // %F: the file's name; empty: none
    std::string after_load;  // empty: as it was
    std::string after_save;
};

void PrintTo(const BytesCase& c, std::ostream* out)
{
    *out << c.name;
}

class FloaterFileBytes : public FloaterTest, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(FloaterFileBytes, LoadsWhatItCanAndRewritesOnlyWhatWasLeftOut)
{
    const BytesCase& c = GetParam();
    expect_loaded(c.content, c.loaded, c.message, c.after_load);

    bool saved = false;
    on_shell([&] { saved = SaveFloaters(); });
    EXPECT_TRUE(saved);
    EXPECT_EQ(read_floater_file(), c.after_save);
}

std::vector<BytesCase> bytes_cases()
{
    const std::string a = floater("A", "/bin/a", "100");
    const std::string b = floater("B", "/bin/b", "200");
    const std::string bad_entry = "The floater file \"%F\" has a bad entry at floater ";
    const std::string megabyte(1 << 20, 'T');
    const std::string odd_bytes = "\xFF\xFE \x01\x7F\x80 \xC3\xA9";
    return {
        // Far above the entries: the limit of 64, then the end of the file.
        { "CountOfIntMax", "2147483647\r\n" + a + b, 2, bad_entry + "2, \"\"", "2\r\n" + a + b, "2\r\n" + a + b },
        { "CountOfIntMin", "-2147483648\r\n" + a + b, 0, "", "", "0\r\n" },
        // The whole file is one line: its count, and no floater after it.
        { "CrOnlyLines", "2\r" + floater("A", "/bin/a", "100", "\r") + floater("B", "/bin/b", "200", "\r"), 0,
          bad_entry + "0, \"\"", "0\r\n", "0\r\n" },
        // A text ends at its first CR.
        { "CrInsideATitle", "1\r\n" + floater("Ti\rtle", "/bin/a", "100"), 1, "", "", "1\r\n" + floater("Ti", "/bin/a", "100") },
        // Of a megabyte, the title keeps what a field holds; the next field
        // is the next line.
        { "MegabyteTitle", "2\r\n" + floater(megabyte, "/bin/a", "100") + b, 2, "", "",
          "2\r\n" + floater(std::string(255, 'T'), "/bin/a", "100") + b },
        { "MegabyteNumber", "2\r\n" + floater("A", "/bin/a", "1" + std::string(1 << 20, ' ')) + b, 2, "", "",
          "2\r\n" + a.substr(0, a.find("100")) + "1" + a.substr(a.find("100") + 3) + b },
        { "BytesThatAreNotText", "1\r\n" + floater(odd_bytes, "/bin/\x80\xFF", "100"), 1, "", "",
          "1\r\n" + floater(odd_bytes, "/bin/\x80\xFF", "100") },
        // A zero byte ends a number as a blank does; a 0xFF spoils it.
        { "ZeroInANumber", "1\r\n" + floater("A", "/bin/a", std::string("4\0" "99", 4)), 1, "", "",
          "1\r\n" + floater("A", "/bin/a", "4") },
        { "FFInANumber", "2\r\n" + a + floater("B", "/bin/b", "2\xFF"), 1, bad_entry + "1, \"B\"", "1\r\n" + a,
          "1\r\n" + a },
    };
}

INSTANTIATE_TEST_SUITE_P(Files, FloaterFileBytes, ::testing::ValuesIn(bytes_cases()),
                         [](const ::testing::TestParamInfo<BytesCase>& param) { return std::string(param.param.name); });

} // namespace
