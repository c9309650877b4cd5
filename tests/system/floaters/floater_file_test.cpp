// The floater file: reading it into the table, the limits of its count and
// its lines, what a bad file says, and writing the table back.
#include "floater_fixture.h"

#include "support/child_process.h"

#include <cstdlib>
#include <filesystem>

namespace {

// One floater as its ten lines in the file, with the members in the order they are written. The
// numbers are kept as text so that a test can write ones that do not parse, such as "12x". The
// defaults describe an unlocked floater at (100,200) with show code 48, the character '0'.
struct Record {
    std::string title, icon_file, program, arguments, startup_dir;
    std::string number = "0", show = "48", left = "100", top = "200", immoveable = "0";
};

std::string lines(const Record& r)
{
    std::string out;
    for (const std::string* field : { &r.title, &r.icon_file, &r.program, &r.arguments, &r.startup_dir, &r.number,
                                      &r.show, &r.left, &r.top, &r.immoveable })
        out += *field + "\r\n";
    return out;
}

// The count line is passed as text and not taken from the records, so that a test can make the two
// disagree or write a count that is no number.
std::string file_of(const std::string& count_line, const std::vector<Record>& records)
{
    std::string out = count_line + "\r\n";
    for (const Record& r : records)
        out += lines(r);
    return out;
}

std::vector<Record> numbered(int count)
{
    std::vector<Record> records;
    for (int i = 0; i < count; ++i) {
        Record r;
        r.title = "App " + std::to_string(i);
        r.program = "/usr/bin/app" + std::to_string(i);
        // Each floater gets a position of its own. Even the seventieth, at (690,345), lies on the
        // screen, so loading does not move it and a rewritten file can be compared exactly.
        r.left = std::to_string(10 * i);
        r.top = std::to_string(5 * i);
        records.push_back(r);
    }
    return records;
}

std::string corrupt_text(const std::string& file)
{
    return "The floater file \"" + file + "\" is corrupt; the first line does not contain the number of floaters.";
}

// The index counts from 0, so a file with two good floaters and a third one missing reports
// floater 2. The title is the one read before the entry failed, empty if there was none.
std::string bad_entry_text(const std::string& file, int index, const std::string& title)
{
    return "The floater file \"" + file + "\" has a bad entry at floater " + std::to_string(index) + ", \"" + title +
           "\"";
}

TEST_F(FloaterTest, ReadsEveryFieldAndWritesTheSameFileBack)
{
    Record full;
    // 255 characters is the longest text that is kept whole. Lengths of 255, 254 and 253 try the
    // limit itself and the two just below it.
    full.title = std::string(255, 'T');
    full.icon_file = "/icons/" + std::string(247, 'i');  // 254 characters
    full.program = "/bin/" + std::string(248, 'p');      // 253 characters
    // Quotes, a two-byte UTF-8 character and a byte that is never valid in UTF-8 must all come
    // back unchanged, so the text has to be treated as plain bytes.
    full.arguments = "-x --name=\"a b\" \xC3\xA9\xFF";
    full.startup_dir = "/home/User/Work";
    full.number = "2";
    full.show = "60";  // '<'
    full.left = "10";
    full.top = "20";
    full.immoveable = "1";
    Record next;  // right after the long fields: nothing may shift into it
    next.title = "Next";
    next.number = "-1";
    next.show = "104";
    // 988 and 732 are the furthest positions that still fit a floater of 36 pixels on a screen of
    // 1024 by 768, so they must not be changed.
    next.left = "988";
    next.top = "732";
    Record last;
    last.title = std::string(254, 'L');
    last.startup_dir = std::string(255, 'd');
    last.arguments = std::string(253, 'a');
    last.show = "72";
    const std::string content = file_of("3", { full, next, last });
    write_floater_file(content);
    start_floaters();
    EXPECT_EQ(take_error(), "");

    std::vector<AppEntry> t = table();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(std::string(t[0].Title), full.title);
    EXPECT_EQ(std::string(t[0].IconFile), full.icon_file);
    EXPECT_EQ(std::string(t[0].Program), full.program);
    EXPECT_EQ(std::string(t[0].Arguments), full.arguments);
    EXPECT_EQ(std::string(t[0].StartupDir), full.startup_dir);
    EXPECT_EQ(t[0].IconNumber, 2);
    EXPECT_EQ(t[0].ShowCode, '<');
    EXPECT_EQ(t[0].IconRect.left, 10);
    EXPECT_EQ(t[0].IconRect.top, 20);
    EXPECT_EQ(t[0].IconRect.right, 46);
    EXPECT_EQ(t[0].IconRect.bottom, 56);
    EXPECT_EQ(t[0].Immoveable, 1);
    EXPECT_EQ(std::string(t[1].Title), "Next");
    EXPECT_EQ(std::string(t[1].IconFile), "");
    EXPECT_EQ(t[1].IconNumber, -1);
    EXPECT_EQ(t[1].ShowCode, 'h');
    EXPECT_EQ(std::string(t[2].Title), last.title);
    EXPECT_EQ(std::string(t[2].Arguments), last.arguments);
    EXPECT_EQ(std::string(t[2].StartupDir), last.startup_dir);
    EXPECT_EQ(t[2].ShowCode, 'H');
    // Loading a good file writes nothing.
    EXPECT_EQ(read_floater_file(), content);

    bool saved = false;
    on_shell([&] { saved = SaveFloaters(); });
    EXPECT_TRUE(saved);
    EXPECT_EQ(read_floater_file(), content);
}

TEST_F(FloaterTest, OverlongAndOddLinesNeverShiftTheFieldsAfterThem)
{
    std::string content = "2\r\n";
    content += std::string(300, 'A') + "\r\n";                                // cut to 255
    // The length is given because the string would otherwise end at the zero. The field keeps only
    // "ic", yet the rest of the long line must still be skipped for the program to be read from
    // the next one.
    content += std::string("ic\0on", 5) + std::string(5000, 'x') + "\r\n";    // a zero, then past the buffer
    content += "/bin/prog\n";                                                 // a bare line feed ends a text
    content += "\r\n/dir\r\n3\r\n48\r\n1\r\n2\r\n0\r\n";
    Record second;
    second.title = "Second";
    second.left = "400";
    content += lines(second);
    write_floater_file(content);
    start_floaters();
    EXPECT_EQ(take_error(), "");

    std::vector<AppEntry> t = table();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(std::string(t[0].Title), std::string(255, 'A'));
    EXPECT_EQ(std::string(t[0].IconFile), "ic");
    EXPECT_EQ(std::string(t[0].Program), "/bin/prog");
    EXPECT_EQ(std::string(t[0].Arguments), "");
    EXPECT_EQ(std::string(t[0].StartupDir), "/dir");
    EXPECT_EQ(t[0].IconNumber, 3);
    EXPECT_EQ(t[0].IconRect.left, 1);
    EXPECT_EQ(t[0].IconRect.top, 2);
    EXPECT_EQ(std::string(t[1].Title), "Second");
    EXPECT_EQ(t[1].IconRect.left, 400);
}

// The expected outcome of loading one file content: how many floaters end up in the table, which
// box appears and whether the file is written again.
struct CountCase {
    const char* name;
    std::string content;
    size_t loaded;
    // The box shown, with %F for the file's name; empty for none.
    std::string message;
    // The file afterwards; empty: as it was.
    std::string rewritten;
};

void PrintTo(const CountCase& c, std::ostream* out)
{
    *out << c.name;
}

class FloaterCount : public FloaterTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(FloaterCount, LoadsWhatTheFileHoldsAndRewritesAShortOne)
{
    const CountCase& c = GetParam();
    expect_loaded(c.content, c.loaded, c.message, c.rewritten);
    // What a rewrite drops is kept, byte for byte, beside the file.
    bool kept = std::filesystem::exists(floater_file() + ".bad");
    // A copy must exist exactly when the file was rewritten. A corrupt count is reported as well,
    // but loading leaves that file alone and so makes no copy.
    EXPECT_EQ(kept, !c.rewritten.empty());
    if (kept) {
        EXPECT_EQ(dir().read("quorflt.ini.bad"), c.content);
    }
}

TEST_F(FloaterTest, TheFirstSaveAfterACorruptFileKeepsItsBytes)
{
    std::string corrupt = "two\r\n" + lines(numbered(1)[0]);
    write_floater_file(corrupt);
    start_floaters();
    EXPECT_EQ(take_error(), corrupt_text(floater_file()));
    EXPECT_FALSE(std::filesystem::exists(floater_file() + ".bad"));

    // After a corrupt count the table is empty and the old bytes are still in the file. The first
    // save would replace them, so it has to put them in the .bad file first.
    ASSERT_TRUE(add(entry("New", 10, 10)));
    on_shell([] { SaveFloaters(); });
    EXPECT_EQ(dir().read("quorflt.ini.bad"), corrupt);
    // Eight characters cover "1", "New" and their two line ends, which shows that nothing of the
    // old content was carried over.
    EXPECT_EQ(read_floater_file().substr(0, 8), "1\r\nNew\r\n");

    // Only the first save keeps a copy: a later one leaves it alone.
    dir().write("quorflt.ini.bad", "kept");
    on_shell([] { SaveFloaters(); });
    EXPECT_EQ(dir().read("quorflt.ini.bad"), "kept");
}

std::vector<CountCase> count_cases()
{
    std::vector<Record> two = numbered(2);
    std::vector<Record> one = numbered(1);
    std::string half_lines = "Half\r\n\r\n/bin/half\r\n\r\n\r\n0\r\n";  // ends inside the numbers
    Record bad = numbered(2)[1];
    bad.top = "12x";
    Record bare = numbered(2)[1];
    // Written out, this becomes 48, a bare line feed and then the normal line end. A text may end
    // at a bare line feed, but a number line holding one is a bad entry.
    bare.show = "48\n";
    std::vector<Record> seventy = numbered(70);
    // A count above 64 loads the first 64 without a box, and a count of zero or less loads none.
    // Text after a blank in the count line is ignored, so "2 floaters" is 2. A floater that is
    // missing, cut short or has a bad number ends the loading: those before it are kept and the
    // file is rewritten with them alone. A count that cannot be read loads nothing and leaves the
    // file as it is.
    return {
        { "AboveTheLimit", file_of("70", seventy), 64, "", "" },
        { "Zero", file_of("0", two), 0, "", "" },
        { "Negative", file_of("-3", two), 0, "", "" },
        { "BlankAfterTheCount", file_of("2 floaters", two), 2, "", "" },
        { "FewerThanCounted", file_of("3", two), 2, bad_entry_text("%F", 2, ""), file_of("2", two) },
        { "EndsInsideAFloater", file_of("2", one) + half_lines, 1, bad_entry_text("%F", 1, "Half"),
          file_of("1", one) },
        { "BadNumber", file_of("2", { one[0], bad }), 1, bad_entry_text("%F", 1, bad.title), file_of("1", one) },
        { "NumberWithBareLineFeed", file_of("2", { one[0], bare }), 1, bad_entry_text("%F", 1, bare.title),
          file_of("1", one) },
        { "CountNotANumber", file_of("two", two), 0, corrupt_text("%F"), "" },
        { "CountWithBareLineFeed", "1\n" + lines(one[0]), 0, corrupt_text("%F"), "" },
        { "Empty", "", 0, corrupt_text("%F"), "" },
        { "NotText", "\xFF\x01\r\n" + lines(one[0]), 0, corrupt_text("%F"), "" },
        // A zero byte ends the text: the count reads as empty, which is 0.
        { "ZeroByteCount", std::string("\0" "1\r\n", 4) + lines(one[0]), 0, "", "" },
    };
}

INSTANTIATE_TEST_SUITE_P(Counts, FloaterCount, ::testing::ValuesIn(count_cases()),
                         [](const ::testing::TestParamInfo<CountCase>& param) { return std::string(param.param.name); });

TEST_F(FloaterTest, AMissingFileMeansNoFloatersAndIsNotCreated)
{
    start_floaters();
    EXPECT_EQ(find_box(), nullptr);
    EXPECT_TRUE(table().empty());
    EXPECT_FALSE(std::filesystem::exists(floater_file()));
    // The first change creates it.
    ASSERT_TRUE(add(entry("First", 50, 60)));
    // The other fields keep the defaults of Record, so the comparison also fixes what a new entry
    // writes: icon number 0, show code 48 and no lock.
    Record first;
    first.title = "First";
    first.left = "50";
    first.top = "60";
    EXPECT_EQ(read_floater_file(), file_of("1", { first }));
}

TEST_F(FloaterTest, PlacesOffScreenFloatersOnTheScreenAndKeepsTheLowByteOfTheShowCode)
{
    Record away;
    away.title = "Away";
    away.left = "-50";
    away.top = "5000";
    // 304 is 256 + 48, so its low byte is 48, the character '0'.
    away.show = "304";
    Record right;
    right.title = "Right";
    right.left = "2000";
    right.top = "-7";
    write_floater_file(file_of("2", { away, right }));
    start_floaters();
    std::vector<AppEntry> t = table();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].ShowCode, '0');
    EXPECT_EQ(t[0].IconRect.left, 0);
    EXPECT_EQ(t[0].IconRect.top, 732);
    EXPECT_EQ(t[0].IconRect.right, 36);
    EXPECT_EQ(t[0].IconRect.bottom, 768);
    RECT window = rect_of(t[0].IconWindow);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 732);
    EXPECT_EQ(t[1].IconRect.left, 988);
    EXPECT_EQ(t[1].IconRect.top, 0);

    // The save writes what the table holds and not what was read: -50 and 5000 have become 0 and
    // 732, 2000 and -7 have become 988 and 0, and 304 has become 48.
    on_shell([] { SaveFloaters(); });
    away.left = "0";
    away.top = "732";
    away.show = "48";
    right.left = "988";
    right.top = "0";
    EXPECT_EQ(read_floater_file(), file_of("2", { away, right }));
}

TEST_F(FloaterTest, TheFileIsTheSettingOrTheWindowsDirectorysAsItIsSpelt)
{
    // A Windows directory in capitals, given with a trailing separator.
    std::string windows = dir().file("Quor Win");
    std::filesystem::create_directory(windows);
    setenv("QUORVEL_WINDIR", (windows + "/").c_str(), 1);
    // The unreadable count is there on purpose: the error box quotes the path in use. It must show
    // the directory in its own capitals with a single separator, although the variable ended in
    // one.
    dir().write("Quor Win/quorflt.ini", "not a count\r\n");
    start_floaters();
    EXPECT_EQ(take_error(), corrupt_text(windows + "/quorflt.ini"));
}

TEST_F(FloaterTest, TheSettingNamesTheFileExactly)
{
    std::string elsewhere = dir().file("Other.Flt");
    dir().write("Other.Flt", file_of("1", numbered(1)));
    setting("Quorvel", "FloaterIniFile", elsewhere.c_str());
    start_floaters();
    ASSERT_EQ(table().size(), 1u);
    EXPECT_EQ(std::string(table()[0].Title), "App 0");
    ASSERT_TRUE(add(entry("Second", 0, 0)));
    // The changed table must go back to the file named by the setting, and the check after this
    // one makes sure that no file appears in the default place.
    EXPECT_NE(dir().read("Other.Flt").find("Second\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(floater_file()));
}

struct SaveFailureCase {
    const char* name;
    bool read_only;  // else the directory does not exist
};

void PrintTo(const SaveFailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class FloaterSaveFailure : public FloaterTest, public ::testing::WithParamInterface<SaveFailureCase> {};

// In one case the directory is missing, so loading finds no floaters; in the other it holds one
// floater and turns read-only after loading. Both saves must fail with the same message.
TEST_P(FloaterSaveFailure, ReportsAndKeepsTheOldFile)
{
    std::string folder = dir().file("floaters");
    std::string file = folder + "/quorflt.ini";
    const std::string old = file_of("1", numbered(1));
    if (GetParam().read_only) {
        std::filesystem::create_directory(folder);
        dir().write("floaters/quorflt.ini", old);
    }
    setting("Quorvel", "FloaterIniFile", file.c_str());
    start_floaters();
    if (GetParam().read_only) {
        // Without write permission on the directory its file can be read, but none can be created,
        // renamed or removed there. The permissions of the file itself are not touched, so the
        // refusal comes from the directory.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        // The superuser ignores permission bits unless the floaters' thread
        // gives that up.
        on_shell([] { drop_permission_override(); });
    }

    AppEntry e = entry("Added", 300, 300);
    bool added = false;
    bool saved = true;
    // The failing save puts up a box that waits for an answer, so the call is only posted and this
    // thread goes on to answer it. The results are written through references and mean nothing
    // until the box is closed and the second pump has run.
    post_shell([&] {
        added = AddFloater(&e);
        saved = SaveFloaters();
    });
    pump();
    EXPECT_EQ(take_error(), "Cannot create the file " + file + " to save the floaters.");
    pump();
    EXPECT_TRUE(added);
    EXPECT_FALSE(saved);
    // The new floater stays in the table although it could not be saved: it joins the loaded one
    // in the read-only case and stands alone in the other.
    EXPECT_EQ(table().size(), GetParam().read_only ? 2u : 1u);
    if (GetParam().read_only) {
        EXPECT_EQ(dir().read("floaters/quorflt.ini"), old);
        EXPECT_EQ(std::filesystem::directory_iterator(folder)->path().filename(), "quorflt.ini");
    }
}

INSTANTIATE_TEST_SUITE_P(Places, FloaterSaveFailure,
                         ::testing::Values(SaveFailureCase { "MissingDirectory", false },
                                           SaveFailureCase { "ReadOnlyDirectory", true }),
                         [](const ::testing::TestParamInfo<SaveFailureCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
