/*
 * Registers XPM text and strings as resources of the running program, loads them through the Win32
 * calls and checks pixels, hot spots, handles and error codes. System icons and cursors take the
 * same checks but are loaded with a null module. Registered entries stay visible to later tests in
 * the same process, so a test either uses names of its own or gets a fresh one from
 * register_image. Transparency is judged by drawing an icon with icon_pixels over known
 * backgrounds.
 */
#include "icon_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

HINSTANCE program()
{
    return GetModuleHandleA(nullptr);
}

// Registers one image under a fresh name and returns that name.
std::string register_image(UINT type, const char* const* lines)
{
    // Counts across all tests in the process, because a second registration under a used name
    // would replace the first.
    static int next = 0;
    std::string name = "image" + std::to_string(next++);
    QUOR_RESOURCE entry = {type, name.c_str(), lines};
    EXPECT_TRUE(QuorRegisterResources(program(), &entry, 1));
    return name;
}

// The colour of pixel (x, y) of a bitmap.
COLORREF bitmap_pixel(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF colour = GetPixel(dc, x, y);
    // The bitmap must leave the device context before the caller can delete it or select it
    // elsewhere.
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
}

struct XpmColourCase {
    const char* colour_line;
    COLORREF expected;
};

TEST(Xpm, ReadsColourValues)
{
    // Short hex digits are doubled, so #F80 reads as FF 88 00, and of four digits per channel the
    // upper two count, so 1234 gives 0x12. The last rows check the keys: c wins wherever it stands
    // in the line, s is passed over, and m serves when there is no c.
    static const XpmColourCase cases[] = {
        {"x c #F80", RGB(255, 136, 0)},
        {"x c #12AB34", RGB(0x12, 0xAB, 0x34)},
        {"x c #1234ABCD5678", RGB(0x12, 0xAB, 0x56)},
        {"x c Red", RGB(255, 0, 0)},
        {"x c gray50", RGB(127, 127, 127)},
        {"x c Grey100", RGB(255, 255, 255)},
        {"x c light gray", RGB(211, 211, 211)},
        {"x s border c #0000FF", RGB(0, 0, 255)},
        {"x m white", RGB(255, 255, 255)},
        {"x m black c yellow", RGB(255, 255, 0)},
    };
    for (const XpmColourCase& c : cases) {
        SCOPED_TRACE(c.colour_line);
        // The values line gives width, height, number of colours and characters per pixel.
        const char* const lines[] = {"1 1 1 1", c.colour_line, "x", nullptr};
        // The temporary name lives until the end of the whole expression, so its c_str() is valid
        // during the load.
        HBITMAP bitmap = LoadBitmapA(program(), register_image(RT_BITMAP_XPM, lines).c_str());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap_pixel(bitmap, 0, 0), c.expected);
        DeleteObject(bitmap);
    }
}

TEST(Xpm, ReadsSeveralCharactersPerPixelAndNone)
{
    // The pixel row splits in pairs into ab, aa, ba, so green, red and blue. The codes share
    // letters, so a reader looking at one character alone would mix them up.
    static const char* const wide[] = {"3 1 3 2", "aa c #FF0000", "ab c #00FF00", "ba c #0000FF", "abaaba"};
    HBITMAP bitmap = LoadBitmapA(program(), register_image(RT_BITMAP_XPM, wide).c_str());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap_pixel(bitmap, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(bitmap_pixel(bitmap, 1, 0), RGB(255, 0, 0));
    EXPECT_EQ(bitmap_pixel(bitmap, 2, 0), RGB(0, 0, 255));
    DeleteObject(bitmap);

    // A 2 by 2 icon grows to 32 by 32; its "None" quarter shows what is under it.
    static const char* const holes[] = {"2 2 2 1", ". c None", "# c #FFFF00", ".#", "##"};
    HICON icon = LoadIconA(program(), register_image(RT_ICON_XPM, holes).c_str());
    IconPixels pixels = icon_pixels(icon, RGB(1, 2, 3));
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.at(0, 0), RGB(1, 2, 3));
    // Each source pixel covers 16 by 16, so (15, 15) is the last one of the hole and (16, 0) the
    // first one beside it. Blending during the scaling would show up at this edge.
    EXPECT_EQ(pixels.at(15, 15), RGB(1, 2, 3));
    EXPECT_EQ(pixels.at(16, 0), RGB(255, 255, 0));
    EXPECT_EQ(pixels.at(0, 16), RGB(255, 255, 0));
}

TEST(Xpm, CursorTakesItsHotSpotFromTheValuesLine)
{
    // The optional fifth and sixth values are the hot spot's x and y; without them it is expected
    // at (0, 0).
    static const char* const marked[] = {"4 4 1 1 2 3", "# c black", "####", "####", "####", "####"};
    static const char* const plain[] = {"4 4 1 1", "# c black", "####", "####", "####", "####"};
    struct Case {
        const char* const* lines;
        DWORD x, y;
    };
    for (const Case& c : {Case{marked, 2, 3}, Case{plain, 0, 0}}) {
        HCURSOR cursor = LoadCursorA(program(), register_image(RT_CURSOR_XPM, c.lines).c_str());
        ICONINFO info;
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, c.x);
        EXPECT_EQ(info.yHotspot, c.y);
        // GetIconInfo creates both bitmaps for the caller, who has to delete them.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

TEST(Xpm, RefusesMalformedImages)
{
    struct Case {
        const char* what;
        std::vector<const char*> lines;
    };
    // The closing null lets the reader notice lines that are promised but absent: "1 2 1 1" needs
    // one colour line and two rows after it, and the null stands where the second row should be.
    // The hot spot (5, 5) is refused because the image has only the pixel (0, 0).
    static const Case cases[] = {
        {"short values line", {"1 1 1", "x c red", "x", nullptr}},
        {"word in the values", {"one 1 1 1", "x c red", "x", nullptr}},
        {"zero width", {"0 1 1 1", "x c red", "", nullptr}},
        {"too many characters per pixel", {"1 1 1 9", "xxxxxxxxx c red", "xxxxxxxxx", nullptr}},
        {"unknown colour", {"1 1 1 1", "x c notacolour", "x", nullptr}},
        {"bad hex length", {"1 1 1 1", "x c #12345", "x", nullptr}},
        {"colour without a key", {"1 1 1 1", "x red", "x", nullptr}},
        {"key without a colour", {"1 1 1 1", "x c", "x", nullptr}},
        {"short row", {"2 1 1 1", "x c red", "x", nullptr}},
        {"unknown pixel", {"1 1 1 1", "x c red", "y", nullptr}},
        {"missing row", {"1 2 1 1", "x c red", "x", nullptr}},
        {"missing colour line", {"1 1 2 1", "x c red", nullptr}},
        {"hot spot outside", {"1 1 1 1 5 5", "x c red", "x", nullptr}},
        {"hot spot without y", {"1 1 1 1 0", "x c red", "x", nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = register_image(RT_BITMAP_XPM, c.lines.data());
        // Cleared after the registration, so the code checked below can only come from the load.
        SetLastError(0);
        EXPECT_EQ(LoadBitmapA(program(), name.c_str()), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
        // The same lines must also fail as a cursor, though here only the null result is checked.
        std::string cursor = register_image(RT_CURSOR_XPM, c.lines.data());
        EXPECT_EQ(LoadCursorA(program(), cursor.c_str()), nullptr);
    }
}

// Draws an image over two backgrounds: pixels that differ are transparent.
struct Coverage {
    int opaque = 0;
    int clear = 0;
};

// If either drawing fails, both counts stay zero and the callers' lower limits fail, so a broken
// icon is not taken for a clear one.
Coverage coverage_of(HICON icon)
{
    Coverage coverage;
    IconPixels black = icon_pixels(icon, RGB(0, 0, 0));
    IconPixels pink = icon_pixels(icon, RGB(255, 0, 255));
    if (black.empty() || pink.empty())
        return coverage;
    // The conditional picks one of the two counters itself, and the increment then applies to it.
    for (size_t i = 0; i < black.pixels.size(); ++i)
        (black.pixels[i] == pink.pixels[i] ? coverage.opaque : coverage.clear)++;
    return coverage;
}

// Icons must be 32 by 32 with the hot spot in the middle, at 16. The pixel limits are out of 32 *
// 32 = 1024: they are loose enough for the artwork to change, but catch an image that is blank or
// a filled square.
TEST(SystemImages, EveryIconAndCursorIsDrawn)
{
    for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK, IDI_WINLOGO}) {
        SCOPED_TRACE(reinterpret_cast<uintptr_t>(id));
        HICON icon = LoadIconA(nullptr, id);
        ASSERT_NE(icon, nullptr);
        ICONINFO info;
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP size;
        ASSERT_TRUE(GetObjectA(info.hbmColor, sizeof size, &size));
        EXPECT_EQ(size.bmWidth, 32);
        EXPECT_EQ(size.bmHeight, 32);
        EXPECT_TRUE(info.fIcon);
        EXPECT_EQ(info.xHotspot, 16u);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        Coverage coverage = coverage_of(icon);
        EXPECT_GT(coverage.opaque, 200);
        EXPECT_GT(coverage.clear, 0);
    }
    for (LPCSTR id : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE, IDC_SIZENESW,
                      IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO}) {
        SCOPED_TRACE(reinterpret_cast<uintptr_t>(id));
        HCURSOR cursor = LoadCursorA(nullptr, id);
        ASSERT_NE(cursor, nullptr);
        Coverage coverage = coverage_of(cursor);
        // Cursors are thin shapes, so they need less ink than icons and more clear pixels around
        // it.
        EXPECT_GT(coverage.opaque, 20);
        EXPECT_GT(coverage.clear, 300);
        // The hot spot sits on the cursor's ink, not beside it.
        ICONINFO info;
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        IconPixels black = icon_pixels(cursor, RGB(0, 0, 0));
        IconPixels pink = icon_pixels(cursor, RGB(255, 0, 255));
        // Equal colours over black and over pink mean that the pixel is opaque.
        EXPECT_EQ(black.at(int(info.xHotspot), int(info.yHotspot)), pink.at(int(info.xHotspot), int(info.yHotspot)));
    }
    // No system cursor has this number, so the load must fail with the same error as a missing
    // program resource.
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCE(32000)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(SystemImages, ArrowPointsFromItsTopLeftCorner)
{
    ICONINFO info;
    // The cursor is a shared one, so the test deletes only the two bitmaps it got from
    // GetIconInfo.
    ASSERT_TRUE(GetIconInfo(LoadCursorA(nullptr, IDC_ARROW), &info));
    EXPECT_EQ(info.xHotspot, 0u);
    EXPECT_EQ(info.yHotspot, 0u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST(SharedIcons, LoadingAgainGivesTheSameIconAndDestroyingLeavesIt)
{
    HICON hand = LoadIconA(nullptr, IDI_HAND);
    ASSERT_NE(hand, nullptr);
    // IDI_ERROR is a second name for the number of IDI_HAND, so the handles must be equal.
    EXPECT_EQ(LoadIconA(nullptr, IDI_ERROR), hand);
    // Destroying a shared icon reports success but must not free it. The next two checks show this
    // by loading the same handle again and drawing it.
    EXPECT_TRUE(DestroyIcon(hand));
    EXPECT_EQ(LoadIconA(nullptr, IDI_HAND), hand);
    EXPECT_FALSE(icon_pixels(hand, RGB(0, 0, 0)).empty());

    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    EXPECT_TRUE(DestroyCursor(wait));
    EXPECT_FALSE(icon_pixels(wait, RGB(0, 0, 0)).empty());
}

TEST(ProgramResources, AreFoundByNameOrNumberAndKind)
{
    static const char* const page[] = {"1 1 1 1", "w c white", "w"};
    static const char* const pointer[] = {"1 1 1 1", "b c black", "b"};
    static const QUOR_RESOURCE table[] = {
        {RT_ICON_XPM, "WhatIcon", page},
        {RT_CURSOR_XPM, "DragCursor", pointer},
        {RT_ICON_XPM, MAKEINTRESOURCE(12), page},
    };
    ASSERT_TRUE(QuorRegisterResources(program(), table, 3));

    HICON what = LoadIconA(program(), "WhatIcon");
    ASSERT_NE(what, nullptr);
    // Names are matched without regard to case, and a repeated load returns the same shared
    // handle.
    EXPECT_EQ(LoadIconA(program(), "WHATICON"), what);
    // The single white pixel is stretched over the full 32 by 32, so even the far corner is white.
    EXPECT_EQ(icon_pixels(what, RGB(0, 0, 0)).at(31, 31), RGB(255, 255, 255));
    ASSERT_NE(LoadCursorA(program(), "dragcursor"), nullptr);
    HICON twelve = LoadIconA(program(), MAKEINTRESOURCE(12));
    ASSERT_NE(twelve, nullptr);
    // A name made of # and digits stands for the number, so this is the same entry as
    // MAKEINTRESOURCE(12).
    EXPECT_EQ(LoadIconA(program(), "#12"), twelve);

    struct Missing {
        HINSTANCE module;
        UINT type;
        LPCSTR name;
    };
    // Every row has one thing wrong: an icon's name asked for as a cursor, the reverse, no module,
    // a system number asked of the program, and only the beginning of a name.
    for (const Missing& m : {Missing{program(), RT_CURSOR_XPM, "WhatIcon"}, Missing{program(), RT_ICON_XPM, "DragCursor"},
                             Missing{nullptr, RT_ICON_XPM, "WhatIcon"}, Missing{program(), RT_ICON_XPM, IDI_HAND},
                             Missing{program(), RT_ICON_XPM, "What"}}) {
        SetLastError(0);
        // HCURSOR and HICON are the same type, so one variable takes both results.
        HICON found = m.type == RT_ICON_XPM ? LoadIconA(m.module, m.name) : LoadCursorA(m.module, m.name);
        EXPECT_EQ(found, nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    }
}

TEST(ProgramResources, RegisteringAgainReplacesAnEntryOfTheSameName)
{
    static const char* const red[] = {"1 1 1 1", "r c red", "r"};
    static const char* const blue[] = {"1 1 1 1", "b c blue", "b"};
    QUOR_RESOURCE first = {RT_BITMAP_XPM, "Face", red};
    // Differs from the first name only in case, so it must take over that entry; the load below
    // spells it in a third way and expects blue.
    QUOR_RESOURCE second = {RT_BITMAP_XPM, "face", blue};
    ASSERT_TRUE(QuorRegisterResources(program(), &first, 1));
    ASSERT_TRUE(QuorRegisterResources(program(), &second, 1));
    HBITMAP bitmap = LoadBitmapA(program(), "FACE");
    EXPECT_EQ(bitmap_pixel(bitmap, 0, 0), RGB(0, 0, 255));
    DeleteObject(bitmap);
}

TEST(ProgramResources, RegistrationRefusesBadArguments)
{
    static const char* const red[] = {"1 1 1 1", "r c red", "r"};
    QUOR_RESOURCE good = {RT_ICON_XPM, "Good", red};
    QUOR_RESOURCE empty = {RT_ICON_XPM, "Empty", nullptr};
    EXPECT_FALSE(QuorRegisterResources(nullptr, &good, 1));
    // A handle that is not null but is no module of the process is refused too.
    EXPECT_FALSE(QuorRegisterResources(reinterpret_cast<HINSTANCE>(0x1234), &good, 1));
    EXPECT_FALSE(QuorRegisterResources(program(), nullptr, 1));
    EXPECT_FALSE(QuorRegisterResources(program(), &empty, 1));
    // With a count of 0 there is nothing to read, so a null table is accepted here but not with a
    // count of 1 above.
    EXPECT_TRUE(QuorRegisterResources(program(), nullptr, 0));
}

TEST(ProgramResources, ButtonFaceBitmapKeepsItsPixels)
{
    // A 36 by 36 raised face: black frame, white top and left, grey bottom
    // and right, light grey inside.
    static std::vector<std::string> rows;
    for (int y = 0; y < 36; ++y) {
        std::string row;
        for (int x = 0; x < 36; ++x) {
            char c = '.';
            // The order settles the corners: (34, 0) is frame and stays black, while (34, 1) would
            // fit both grey and white and becomes grey.
            if (x == 0 || y == 0 || x == 35 || y == 35)
                c = 'k';
            else if (x == 34 || y == 34)
                c = 'g';
            else if (x == 1 || y == 1)
                c = 'w';
            row += c;
        }
        rows.push_back(row);
    }
    static std::vector<const char*> lines = {"36 36 4 1", "k c #000000", "w c #FFFFFF", "g c #808080",
                                             ". c #C0C0C0"};
    // Pointers are taken only when rows is complete, because growing the vector could move its
    // strings. Both vectors are static, so the registered lines stay valid after the test ends.
    for (const std::string& row : rows)
        lines.push_back(row.c_str());
    QUOR_RESOURCE face = {RT_BITMAP_XPM, "ButtonBmp", lines.data()};
    ASSERT_TRUE(QuorRegisterResources(program(), &face, 1));

    HBITMAP bitmap = LoadBitmapA(program(), "ButtonBmp");
    ASSERT_NE(bitmap, nullptr);
    BITMAP size;
    ASSERT_TRUE(GetObjectA(bitmap, sizeof size, &size));
    EXPECT_EQ(size.bmWidth, 36);
    EXPECT_EQ(size.bmHeight, 36);
    EXPECT_EQ(bitmap_pixel(bitmap, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(bitmap_pixel(bitmap, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(bitmap_pixel(bitmap, 34, 34), RGB(128, 128, 128));
    EXPECT_EQ(bitmap_pixel(bitmap, 17, 17), RGB(192, 192, 192));
    // Each load is a bitmap of its own.
    HBITMAP again = LoadBitmapA(program(), "ButtonBmp");
    // The first bitmap is still alive here; had it been deleted before the second load, its handle
    // value could have come back.
    EXPECT_NE(again, bitmap);
    DeleteObject(again);
    DeleteObject(bitmap);
    EXPECT_EQ(LoadBitmapA(program(), "NoSuchBmp"), nullptr);
}

TEST(Strings, AreCutToTheBuffer)
{
    // Number 0 makes a null name pointer, which must still count as a valid string number. The
    // second literal is split before the e because the hex escape would otherwise take it in as
    // another digit.
    static const QUOR_RESOURCE table[] = {
        {RT_STRING, MAKEINTRESOURCE(0), "08Backspace"},
        {RT_STRING, MAKEINTRESOURCE(1), "Gr\xC3\xBC\xC3\x9F" "e"},
    };
    ASSERT_TRUE(QuorRegisterResources(program(), table, 2));
    struct Case {
        UINT id;
        int size;
        const char* expected;
    };
    // The size includes the closing null, so the 11 characters of "08Backspace" need 12. In the
    // second string each accented letter takes two bytes: size 6 leaves room for five, and the
    // fifth would be half a letter, so only four are copied.
    const Case cases[] = {
        {0, 256, "08Backspace"}, {0, 12, "08Backspace"}, {0, 11, "08Backspac"}, {0, 3, "08"},
        {0, 1, ""},
        // Never half of a character.
        {1, 4, "Gr"}, {1, 5, "Gr\xC3\xBC"}, {1, 6, "Gr\xC3\xBC"}, {1, 7, "Gr\xC3\xBC\xC3\x9F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " in " + std::to_string(c.size));
        char buffer[256];
        // Filled with X so that a missing closing null makes the string comparison fail instead of
        // passing on leftover zeros.
        std::fill(std::begin(buffer), std::end(buffer), 'X');
        EXPECT_EQ(LoadStringA(program(), c.id, buffer, c.size), int(strlen(c.expected)));
        EXPECT_STREQ(buffer, c.expected);
    }

    char buffer[16] = "old";
    SetLastError(0);
    EXPECT_EQ(LoadStringA(program(), 2, buffer, sizeof buffer), 0);
    // A missing string also empties the buffer, so the old text cannot be mistaken for a result.
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadStringA(program(), 0, nullptr, 10), 0);
    // With size 0 there is no room even for the closing null, so the expected length is 0.
    EXPECT_EQ(LoadStringA(program(), 0, buffer, 0), 0);
}

} // namespace
