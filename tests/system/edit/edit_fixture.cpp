#include "edit_fixture.h"

#include "edit/conf_dialogs.h"
#include "resources/resources.h"
#include "shell/desktop_surface.h"
#include "shell/font_metrics.h"

#include <cstring>

const std::vector<COLORREF> kIconColours = {RGB(200, 0, 0),   RGB(0, 160, 0),   RGB(0, 0, 200),  RGB(200, 200, 0),
                                            RGB(0, 200, 200), RGB(200, 0, 200), RGB(90, 40, 10), RGB(10, 90, 40)};

void EditTest::SetUp()
{
    DialogTest::SetUp();
    hInst = GetModuleHandleA(nullptr);
    ASSERT_TRUE(RegisterQuorvelResources(hInst));
    LoadFontAndMetrics();
}

namespace {

void put16(std::string& out, uint32_t value)
{
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

void put32(std::string& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

} // namespace

std::string EditTest::icon_file(const std::string& name, const std::vector<COLORREF>& colours)
{
    constexpr uint32_t kSide = 32;
    constexpr uint32_t kImageSize = 40 + kSide * kSide * 4 + kSide * 4;
    const auto count = uint32_t(colours.size());
    std::string bytes;
    put16(bytes, 0);
    put16(bytes, 1);
    put16(bytes, count);
    for (uint32_t i = 0; i < count; ++i) {
        bytes.push_back(char(kSide));
        bytes.push_back(char(kSide));
        bytes.push_back(0);
        bytes.push_back(0);
        put16(bytes, 1);
        put16(bytes, 32);
        put32(bytes, kImageSize);
        put32(bytes, 6 + 16 * count + i * kImageSize);
    }
    for (COLORREF colour : colours) {
        put32(bytes, 40);
        put32(bytes, kSide);
        put32(bytes, kSide * 2);
        put16(bytes, 1);
        put16(bytes, 32);
        for (int field = 0; field < 6; ++field)
            put32(bytes, 0);
        for (uint32_t pixel = 0; pixel < kSide * kSide; ++pixel) {
            bytes.push_back(char(GetBValue(colour)));
            bytes.push_back(char(GetGValue(colour)));
            bytes.push_back(char(GetRValue(colour)));
            bytes.push_back(char(0xFF));
        }
        bytes.append(kSide * 4, '\0');
    }
    m_files.write(name, bytes);
    return m_files.file(name);
}

std::string EditTest::answer_error()
{
    HWND box = find_dialog("Quorvel");
    if (!box)
        return "";
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] {};
        GetClassNameA(child, name, sizeof name);
        if (std::string(name) == "Static" && (style_of(child) & SS_TYPEMASK) != SS_ICON)
            text = text_of(child);
    }
    press(VK_RETURN);
    EXPECT_FALSE(IsWindow(box));
    return text;
}

HWND EditTest::open_conf(const char* name, AppEntry* entry)
{
    DLGPROC proc = std::strcmp(name, "ConfDirBox") == 0 ? ConfDirDlgProc : ConfAppDlgProc;
    std::string template_name = name;
    start([=] { return DialogBoxParamA(hInst, template_name.c_str(), nullptr, proc, LPARAM(entry)); });
    settle();
    return find_dialog("Configure");
}

AppEntry sample_app_entry()
{
    AppEntry entry {};
    lstrcpynA(entry.Title, "Editor", EntryTextSize);
    lstrcpynA(entry.Program, "/usr/bin/editor", EntryTextSize);
    lstrcpynA(entry.Arguments, "-n notes.txt", EntryTextSize);
    lstrcpynA(entry.StartupDir, "/home/user", EntryTextSize);
    entry.ShowCode = '0';
    entry.Immoveable = 0;
    return entry;
}
