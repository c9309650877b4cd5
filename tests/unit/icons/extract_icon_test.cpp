/*
 * Writes icon files, pictures, programs and desktop entries into a temporary directory and checks
 * what ExtractIconA makes of them. The usual path is a Picture function turned into image bytes,
 * wrapped in a container, written with write(), then counted with count_of() and read with
 * extract(). Icons come out at 32 by 32 whatever their stored size, so expected positions are
 * scaled. Three outcomes must be kept apart: a real icon, nullptr for missing, damaged or
 * out-of-range icons, and HICON(1) for something that exists but is no source of icons.
 * DesktopIcons adds private XDG directories to the same fixture.
 */
#include "icon_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <sys/stat.h>

namespace {

// Pictures use 0xAARRGGBB, with alpha on top and blue lowest. COLORREF has red lowest, so
// comparisons go through colorref().
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr COLORREF kBackground = RGB(10, 20, 30);

// Left half one colour, right half another, the top left 4 by 4 corner
// transparent: enough to see colours, their order and the mask.
Picture halves(uint32_t left, uint32_t right, int width = 32)
{
    // Captures by value, because the returned function is used after the parameters are gone.
    return [=](int x, int y) -> uint32_t {
        // The corner is 4 pixels at any image width, so after scaling it covers a different area:
        // 8 pixels from a 16-wide image.
        if (x < 4 && y < 4)
            return kClear;
        // The seam lies at half the width: x = 16 is the first right-hand pixel of 32, and x = 8
        // of 16.
        return x * 2 < width ? left : right;
    };
}

Picture solid(uint32_t colour)
{
    return [=](int, int) { return colour; };
}

UINT_PTR count_of(const std::string& path)
{
    // Index -1 asks for the number of icons, which comes back in place of a handle. It is a plain
    // number and must not be destroyed as an icon.
    return reinterpret_cast<UINT_PTR>(ExtractIconA(nullptr, path.c_str(), UINT(-1)));
}

// Gives each test its own temporary directory, as the framework builds a new fixture object for
// every test.
class ExtractIcon : public ::testing::Test {
protected:
    // Returns the full path for use in ExtractIconA. Writing to a name again replaces the file,
    // which the loops and the rewrite test rely on.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        write_bytes(m_dir.file(name), bytes);
        return m_dir.file(name);
    }

    // The icon's pixels, with the icon destroyed afterwards.
    IconPixels extract(const std::string& path, UINT index)
    {
        HICON icon = ExtractIconA(nullptr, path.c_str(), index);
        // Neither nullptr nor HICON(1) is an icon that could be drawn or destroyed. The empty
        // result stands for both, so tests check empty() before they call at().
        if (!icon || icon == HICON(1))
            return {};
        // The pixels are copied out before the icon is destroyed, so the result does not depend on
        // the handle.
        IconPixels pixels = icon_pixels(icon, kBackground);
        EXPECT_TRUE(DestroyIcon(icon));
        return pixels;
    }

    TempDir m_dir;
};

TEST_F(ExtractIcon, ReadsEveryDepthOfIconImage)
{
    struct Case {
        const char* name;
        int bits;
        Alpha alpha;
    };
    const Case cases[] = {
        {"1-bit", 1, Alpha::Channel},  {"4-bit", 4, Alpha::Channel},
        {"8-bit", 8, Alpha::Channel},  {"24-bit", 24, Alpha::Channel},
        {"32-bit", 32, Alpha::Channel}, {"32-bit with mask only", 32, Alpha::MaskOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One bit per pixel leaves room for two colours, so this case uses black and white instead
        // of red and blue.
        uint32_t left = c.bits == 1 ? 0xFF000000u : kRed;
        uint32_t right = c.bits == 1 ? 0xFFFFFFFFu : kBlue;
        std::string path = write("one.ico", ico_file({{32, 32, c.bits, dib_image(32, 32, c.bits, halves(left, right), c.alpha)}}));
        EXPECT_EQ(count_of(path), 1u);
        IconPixels pixels = extract(path, 0);
        ASSERT_FALSE(pixels.empty());
        // The probes sit on both sides of each border: (3, 3) is the last transparent pixel and
        // (4, 3) the first opaque one beside it, while x = 15 and x = 16 meet at the seam.
        EXPECT_EQ(pixels.at(1, 1), kBackground);
        EXPECT_EQ(pixels.at(3, 3), kBackground);
        EXPECT_EQ(pixels.at(4, 3), colorref(left));
        EXPECT_EQ(pixels.at(15, 31), colorref(left));
        EXPECT_EQ(pixels.at(16, 0), colorref(right));
        EXPECT_EQ(pixels.at(31, 31), colorref(right));
    }
}

TEST_F(ExtractIcon, BlendsHalfTransparentPixels)
{
    std::string path = write("soft.ico", ico_file({{32, 32, 32, dib_image(32, 32, 32, solid(0x80FFFFFFu))}}));
    IconPixels pixels = extract(path, 0);
    ASSERT_FALSE(pixels.empty());
    // Half white over (10, 20, 30).
    COLORREF p = pixels.at(10, 10);
    // Alpha 0x80 is 128 of 255, about half. Red gives 128 + 10 * 0.5 = 133, and green and blue
    // likewise 138 and 143; the tolerance of 2 allows for rounding.
    EXPECT_NEAR(GetRValue(p), 133, 2);
    EXPECT_NEAR(GetGValue(p), 138, 2);
    EXPECT_NEAR(GetBValue(p), 143, 2);
}

TEST_F(ExtractIcon, CountsAndNumbersTheImagesOfAnIconFile)
{
    std::string path = write("two.ico", ico_file({
                                            {32, 32, 32, dib_image(32, 32, 32, solid(kRed))},
                                            {16, 16, 4, dib_image(16, 16, 4, halves(kGreen, kBlue, 16))},
                                        }));
    EXPECT_EQ(count_of(path), 2u);
    IconPixels first = extract(path, 0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.at(0, 0), colorref(kRed));
    // The 16 by 16 image comes out at 32 by 32: each pixel twice as large.
    IconPixels second = extract(path, 1);
    ASSERT_FALSE(second.empty());
    // Doubling moves the borders: the 4-pixel corner ends at 7 instead of 3, and the seam goes
    // from 8 to 16.
    EXPECT_EQ(second.at(7, 7), kBackground);
    EXPECT_EQ(second.at(8, 8), colorref(kGreen));
    EXPECT_EQ(second.at(15, 20), colorref(kGreen));
    EXPECT_EQ(second.at(16, 20), colorref(kBlue));
    // An index past the last image gives nullptr, not HICON(1), because the file does hold icons.
    EXPECT_EQ(ExtractIconA(nullptr, path.c_str(), 2), nullptr);
    EXPECT_EQ(ExtractIconA(nullptr, path.c_str(), 1000), nullptr);
}

TEST_F(ExtractIcon, ReadsPngImagesInIconFilesAndPngFiles)
{
    // The PNG bytes stand where the bitmap would be inside the icon file, and the transparent
    // corner must come through as well.
    std::string ico = write("png.ico", ico_file({{32, 32, 32, png_image(32, 32, halves(kRed, kGreen))}}));
    IconPixels pixels = extract(ico, 0);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.at(0, 0), kBackground);
    EXPECT_EQ(pixels.at(8, 8), colorref(kRed));
    EXPECT_EQ(pixels.at(24, 8), colorref(kGreen));

    // A larger PNG file is one icon, scaled down.
    std::string png = write("big.png", png_image(64, 64, solid(kBlue)));
    EXPECT_EQ(count_of(png), 1u);
    pixels = extract(png, 0);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.at(0, 0), colorref(kBlue));
    EXPECT_EQ(pixels.at(31, 31), colorref(kBlue));
    EXPECT_EQ(ExtractIconA(nullptr, png.c_str(), 1), nullptr);
}

TEST_F(ExtractIcon, IconsOfOneFileStayWholeAndFollowItsChanges)
{
    // Two icons of the same file: destroying one leaves the other whole.
    std::string png = write("same.png", png_image(32, 32, halves(kRed, kGreen)));
    HICON first = ExtractIconA(nullptr, png.c_str(), 0);
    HICON second = ExtractIconA(nullptr, png.c_str(), 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Extracting twice yields two handles, each to be destroyed on its own.
    EXPECT_NE(first, second);
    EXPECT_TRUE(DestroyIcon(first));
    IconPixels pixels = icon_pixels(second, kBackground);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.at(8, 8), colorref(kRed));
    EXPECT_EQ(pixels.at(24, 8), colorref(kGreen));
    EXPECT_TRUE(DestroyIcon(second));

    // The file rewritten at once with other pixels of the same size (its
    // time stamp may not change) gives the new picture.
    std::vector<uint8_t> red_green = png_image(32, 32, halves(kRed, kGreen));
    std::vector<uint8_t> blue_red = png_image(32, 32, halves(kBlue, kRed));
    // With equal sizes, and perhaps equal time stamps, only the contents reveal the change. Were
    // the sizes to differ, the test would pass without proving that.
    ASSERT_EQ(red_green.size(), blue_red.size());
    write("same.png", blue_red);
    pixels = extract(png, 0);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.at(8, 8), colorref(kBlue));
    EXPECT_EQ(pixels.at(24, 8), colorref(kRed));
}

TEST_F(ExtractIcon, ReadsXpmFiles)
{
    // A 2 by 2 picture with green at the top right and bottom left. The comment between the brace
    // and the first string has to be skipped. Scaled to 32, each pixel becomes a 16 by 16 block,
    // so (16, 0) and (0, 16) are green.
    m_dir.write("dot.xpm", "/* XPM */\n"
                           "static const char* dot[] = {\n"
                           "/* the values */\n"
                           "\"2 2 2 1\",\n"
                           "\"  c None\",\n"
                           "\"# c #00FF00\",\n"
                           "\" #\",\n"
                           "\"# \"};\n");
    EXPECT_EQ(count_of(m_dir.file("dot.xpm")), 1u);
    IconPixels pixels = extract(m_dir.file("dot.xpm"), 0);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.at(0, 0), kBackground);
    EXPECT_EQ(pixels.at(16, 0), colorref(kGreen));
    EXPECT_EQ(pixels.at(0, 16), colorref(kGreen));
    EXPECT_EQ(pixels.at(31, 31), kBackground);
}

TEST_F(ExtractIcon, PicksEachGroupsBestImageFromAProgram)
{
    // Group 1 offers four sizes and depths, group 7 a single image. The colours tell which image
    // was taken: in group 1 only the 32 by 32 one at 32 bits is green.
    std::string path = write("tool.exe", pe_file({
                                             {1, {{16, 16, 8, dib_image(16, 16, 8, solid(kRed))},
                                                  {32, 32, 4, dib_image(32, 32, 4, solid(kBlue))},
                                                  {32, 32, 32, dib_image(32, 32, 32, solid(kGreen))},
                                                  {48, 48, 32, dib_image(48, 48, 32, solid(kRed))}}},
                                             {7, {{48, 48, 8, dib_image(48, 48, 8, halves(kBlue, kRed, 48))}}},
                                         }));
    // Groups are counted, not images: five images in two groups make 2.
    EXPECT_EQ(count_of(path), 2u);
    IconPixels first = extract(path, 0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.at(0, 0), colorref(kGreen)); // 32 by 32 with the most colours
    // A positive index is a position, so 1 means the second group, whose resource number is 7.
    IconPixels second = extract(path, 1);
    ASSERT_FALSE(second.empty());
    // The seam at 24 of 48 lands at 16 after scaling, and row 20 is well below the transparent
    // corner.
    EXPECT_EQ(second.at(2, 20), colorref(kBlue)); // 48 by 48, scaled down
    EXPECT_EQ(second.at(30, 20), colorref(kRed));
    EXPECT_EQ(ExtractIconA(nullptr, path.c_str(), 2), nullptr);
    // A negative number names a group by its resource number.
    IconPixels by_id = extract(path, UINT(-7));
    ASSERT_FALSE(by_id.empty());
    EXPECT_EQ(by_id.at(30, 20), colorref(kRed));
    // No group has the number 2. Number 1 cannot be asked for in this way, since -1 already means
    // the count.
    EXPECT_EQ(ExtractIconA(nullptr, path.c_str(), UINT(-2)), nullptr);
}

TEST_F(ExtractIcon, ProgramsWithoutResourcesHaveNoIcons)
{
    std::string path = write("plain.dll", pe_file({}));
    // A program without icon groups counts 0 and gives nullptr, unlike a text file, which gives
    // HICON(1).
    EXPECT_EQ(count_of(path), 0u);
    EXPECT_EQ(ExtractIconA(nullptr, path.c_str(), 0), nullptr);
}

// Every cut of a file that promises icons gives a clean "none", never a
// crash or a read past the end (the sanitizer build watches the latter).
TEST_F(ExtractIcon, TruncatedFilesGiveNoIcons)
{
    std::vector<uint8_t> ico = ico_file({{32, 32, 8, dib_image(32, 32, 8, solid(kRed))}});
    // The program's section ends in padding; its group is the last thing in it.
    std::vector<uint8_t> exe = pe_file({{1, {{32, 32, 24, dib_image(32, 32, 24, solid(kRed))}}}});
    // Searches backwards for the last non-zero byte; base() then points just past it. The distance
    // from the start is the length without padding, so cutting at `end - 1` removes a byte of real
    // data rather than a zero.
    size_t exe_end = size_t(std::find_if(exe.rbegin(), exe.rend(), [](uint8_t b) { return b != 0; }).base() - exe.begin());
    for (const auto& [name, whole, end] : {std::tuple{"cut.ico", ico, ico.size()}, std::tuple{"cut.exe", exe, exe_end}}) {
        // Each length has to stay within the file, because `begin() + length` is not checked
        // below. The last two cuts depend on the file: half of its data, and all but the final
        // byte.
        for (size_t length : {size_t(0), size_t(3), size_t(10), size_t(30), size_t(100), size_t(0x210), end / 2,
                              end - 1}) {
            SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(length));
            std::string path = write(name, std::vector<uint8_t>(whole.begin(), whole.begin() + length));
            EXPECT_EQ(count_of(path), 0u);
            EXPECT_EQ(ExtractIconA(nullptr, path.c_str(), 0), nullptr);
        }
    }
}

TEST_F(ExtractIcon, DamagedImagesGiveNoIcon)
{
    // A valid image that each case copies and damages in one header field, so a refusal can be
    // traced to that field.
    std::vector<uint8_t> image = dib_image(32, 32, 8, solid(kRed));
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    const Case cases[] = {
        {"header size", 0, 4},      {"width", 4, 0},          {"width", 4, 100000},
        {"height", 8, 0},           {"bit count", 14, 7},     {"compression", 16, 1},
        {"header past the image", 0, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> damaged = image;
        // Stores the value lowest byte first, as the header expects: 100000 is 0x186A0 and becomes
        // A0 86 01 00.
        for (int i = 0; i < 4; ++i)
            damaged[c.offset + i] = uint8_t(c.value >> (8 * i));
        // The bit count is two bytes wide, so the four-byte write at 14 runs into the compression
        // field at 16. Zeroing 16 to 19 leaves the bit count as the only damage.
        if (c.offset == 14)
            damaged[16] = damaged[17] = damaged[18] = damaged[19] = 0;
        // The directory entry still describes a sound 32 by 32 image at 8 bits, so the fault has
        // to be found in the image itself.
        std::string path = write("bad.ico", ico_file({{32, 32, 8, damaged}}));
        EXPECT_EQ(ExtractIconA(nullptr, path.c_str(), 0), nullptr);
    }
}

TEST_F(ExtractIcon, TellsFilesWithoutIconsFromMissingOnes)
{
    m_dir.write("notes.txt", "just some text\n");
    // HICON(1) says that the file exists but is not of a kind that holds icons; a directory gets
    // the same answer.
    EXPECT_EQ(ExtractIconA(nullptr, m_dir.file("notes.txt").c_str(), 0), HICON(1));
    // The count is 0 here and for a missing file alike, so only a request for an icon tells the
    // two apart.
    EXPECT_EQ(count_of(m_dir.file("notes.txt")), 0u);
    EXPECT_EQ(ExtractIconA(nullptr, m_dir.path().c_str(), 0), HICON(1));

    EXPECT_EQ(ExtractIconA(nullptr, m_dir.file("missing.ico").c_str(), 0), nullptr);
    EXPECT_EQ(count_of(m_dir.file("missing.ico")), 0u);
    EXPECT_EQ(ExtractIconA(nullptr, nullptr, 0), nullptr);

    // A name that promises icons but holds something else is damaged.
    m_dir.write("fake.ico", "not an icon at all");
    // The .ico name decides: the same sort of text gave HICON(1) as notes.txt but gives nullptr
    // here.
    EXPECT_EQ(ExtractIconA(nullptr, m_dir.file("fake.ico").c_str(), 0), nullptr);
}

// The freedesktop side: .desktop files, the icon theme, and programs that an
// application entry starts, all inside private data directories.
class DesktopIcons : public ExtractIcon {
protected:
    void SetUp() override
    {
        // Both variables point into the temporary directory, so applications and themes installed
        // on the machine cannot affect the results.
        setenv("XDG_DATA_HOME", m_dir.file("home").c_str(), 1);
        setenv("XDG_DATA_DIRS", m_dir.file("system").c_str(), 1);
        // mkdir creates one level at a time, so each parent stands before its children in the
        // list.
        for (const char* dir : {"home", "home/applications", "home/icons", "home/icons/hicolor",
                                "home/icons/hicolor/48x48", "home/icons/hicolor/48x48/apps",
                                "home/icons/hicolor/16x16", "home/icons/hicolor/16x16/apps", "system",
                                "system/pixmaps", "bin"})
            mkdir(m_dir.file(dir).c_str(), 0755);
    }

    // Creates a small script in bin and returns its full path. The script is never run; it only
    // has to look like a program.
    std::string program(const std::string& name)
    {
        std::string path = m_dir.file("bin/" + name);
        m_dir.write("bin/" + name, "#!/bin/sh\n");
        // Adds the execute permission, which distinguishes a program from an ordinary text file.
        chmod(path.c_str(), 0755);
        return path;
    }
};

TEST_F(DesktopIcons, DesktopFileShowsItsIcon)
{
    std::string png = write("picture.png", png_image(32, 32, solid(kRed)));
    // Here Icon= holds a full path, so no theme lookup is needed.
    m_dir.write("by_path.desktop", "[Desktop Entry]\nType=Application\nName=A\nExec=a\nIcon=" + png + "\n");
    EXPECT_EQ(count_of(m_dir.file("by_path.desktop")), 1u);
    IconPixels pixels = extract(m_dir.file("by_path.desktop"), 0);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.at(5, 5), colorref(kRed));

    // A name: the larger theme size wins over the smaller one.
    write("home/icons/hicolor/16x16/apps/quorveltest.png", png_image(16, 16, solid(kBlue)));
    // The same name exists blue at 16 and green at 48, so the colour shows which size was chosen.
    write("home/icons/hicolor/48x48/apps/quorveltest.png", png_image(48, 48, solid(kGreen)));
    m_dir.write("by_name.desktop", "[Desktop Entry]\nType=Application\nName=B\nExec=b\nIcon=quorveltest\n");
    pixels = extract(m_dir.file("by_name.desktop"), 0);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.at(5, 5), colorref(kGreen));

    // This Icon= name includes its extension and is found in the pixmaps directory rather than in
    // the theme. The single blue pixel is stretched over the whole icon.
    m_dir.write("system/pixmaps/quorvelpixmap.xpm",
                "/* XPM */\nstatic const char* p[] = {\"1 1 1 1\", \"x c blue\", \"x\"};\n");
    m_dir.write("pixmap.desktop", "[Desktop Entry]\nType=Application\nName=C\nExec=c\nIcon=quorvelpixmap.xpm\n");
    pixels = extract(m_dir.file("pixmap.desktop"), 0);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.at(20, 20), colorref(kBlue));

    // An entry may also point to an icon file, which is then read like one opened directly.
    std::string ico = write("picture.ico", ico_file({{32, 32, 32, dib_image(32, 32, 32, solid(kBlue))}}));
    m_dir.write("ico.desktop", "[Desktop Entry]\nType=Application\nName=E\nExec=e\nIcon=" + ico + "\n");
    pixels = extract(m_dir.file("ico.desktop"), 0);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.at(5, 5), colorref(kBlue));

    m_dir.write("none.desktop", "[Desktop Entry]\nType=Application\nName=D\nExec=d\nIcon=no-such-icon\n");
    // An entry whose icon cannot be found counts 0 and gives nullptr, not HICON(1).
    EXPECT_EQ(count_of(m_dir.file("none.desktop")), 0u);
    EXPECT_EQ(ExtractIconA(nullptr, m_dir.file("none.desktop").c_str(), 0), nullptr);
}

TEST_F(DesktopIcons, ProgramShowsTheIconOfTheEntryThatStartsIt)
{
    std::string tool = program("quorvel-test-tool");
    std::string other = program("quorvel-other-tool");
    write("home/icons/hicolor/48x48/apps/tool-icon.png", png_image(48, 48, solid(kGreen)));
    // Asking before the entry exists matters: if this empty answer were remembered, the count
    // after the entry is written would still be 0.
    EXPECT_EQ(count_of(tool), 0u);
    // An entry added later is seen.
    m_dir.write("home/applications/tool.desktop",
                "[Desktop Entry]\nType=Application\nName=Tool\nExec=env LANG=C " + tool + " %U\nIcon=tool-icon\n");

    // The Exec line starts with env and a variable setting and ends in %U, so the program has to
    // be recognised in the middle of the command.
    EXPECT_EQ(count_of(tool), 1u);
    IconPixels pixels = extract(tool, 0);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.at(16, 16), colorref(kGreen));

    // By its name on PATH too, as a floater's program is often given.
    std::string old_path = getenv("PATH") ? getenv("PATH") : "";
    // Puts bin first on PATH for a single call. The old value is restored before the assertion,
    // which would otherwise leave the test with PATH still changed.
    setenv("PATH", (m_dir.file("bin") + ":" + old_path).c_str(), 1);
    pixels = extract("quorvel-test-tool", 0);
    setenv("PATH", old_path.c_str(), 1);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.at(16, 16), colorref(kGreen));

    // A program that no entry starts has no icons.
    EXPECT_EQ(count_of(other), 0u);
    EXPECT_EQ(ExtractIconA(nullptr, other.c_str(), 0), nullptr);
}

} // namespace
