/*
 * Prepares the program's resources and metrics for a test, writes its icon files and opens a
 * configuration dialog on the dialog's thread. SetUp has to run before open_conf, because the
 * templates are looked up under the instance registered there. The entry is passed by address and
 * must live until the dialog has ended.
 */
#include "edit_fixture.h"

#include "edit/conf_dialogs.h"
#include "resources/resources.h"
#include "shell/desktop_surface.h"
#include "shell/font_metrics.h"
#include "support/icon_files.h"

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

std::string EditTest::icon_file(const std::string& name, const std::vector<COLORREF>& colours)
{
    m_files.write(name, ico_bytes(colours));
    return m_files.file(name);
}

HWND EditTest::open_conf(const char* name, AppEntry* entry)
{
    // Any name other than "ConfDirBox" gets the application procedure.
    DLGPROC proc = std::strcmp(name, "ConfDirBox") == 0 ? ConfDirDlgProc : ConfAppDlgProc;
    // Copied into the closure, since open_conf returns while the modal call still runs.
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
