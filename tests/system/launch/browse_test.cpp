// Browsing for a file: the open-file dialog with the caller's title and
// file types, starting at the name in the buffer, and what it leaves there.
#include "system/comdlg/comdlg_fixture.h"

#include "launch/browse.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace {

using namespace open_ids;
using Names = std::vector<std::string>;

// Each test fills BrowseFileName, opens the dialog through browse(), inspects it by way of
// m_dialog, then ends it and calls wait_until_finished() before it reads the result.
class BrowseTest : public ComdlgTest {
protected:
    // The base fixture is set up first. The folder mixes extensions and letter cases, so that a
    // test can tell which names a file type lets into the list.
    void SetUp() override
    {
        ComdlgTest::SetUp();
        ASSERT_EQ(mkdir(m_dir.file("Tools").c_str(), 0755), 0);
        for (const char* name : { "Tools/Setup.EXE", "Tools/notes.txt", "Tools/Start.ico", "Tools/lib.dll" })
            m_dir.write(name, "x");
        m_dir.write("Tools/RunMe", "#!/bin/sh\n");
        // RunMe has no extension, only a script's first line and the execute bit, and the program
        // test still expects it in the list next to Setup.EXE.
        ASSERT_EQ(chmod(m_dir.file("Tools/RunMe").c_str(), 0755), 0);
    }

    // The lambda copies the three pointers, not what they point to, so the caller's bool must
    // outlive the dialog. It returns TRUE whatever the user does; the answer travels through
    // *chosen alone and counts only after wait_until_finished().
    HWND browse(const char* title, const char* types, bool* chosen)
    {
        start([=] {
            *chosen = BrowseForFile(title, types, nullptr);
            return TRUE;
        });
        // The dialog is looked up by the very title passed to BrowseForFile, so this also checks
        // that the caller's title is used.
        m_dialog = find_dialog(title);
        EXPECT_NE(m_dialog, nullptr);
        return m_dialog;
    }

    HWND item(int id) const { return GetDlgItem(m_dialog, id); }

    // Reads the type combo entry by entry, in its own order. CB_GETLBTEXT is given no buffer size,
    // so an entry must stay below 64 characters.
    Names types() const
    {
        Names names;
        HWND combo = item(kTypes);
        LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[64] {};
            SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            names.emplace_back(text);
        }
        return names;
    }

    TempDir m_dir;
    HWND m_dialog = nullptr;
};

TEST_F(BrowseTest, ProgramFilesStartAtTheLastPathAndATypedNameKeepsItsCase)
{
    // BrowseFileName is both input and output: its folder decides what is listed, its last part
    // fills the name field, and the chosen path comes back in it.
    std::snprintf(BrowseFileName, sizeof BrowseFileName, "%s", m_dir.file("Tools/Setup.EXE").c_str());
    bool chosen = false;
    ASSERT_NE(browse("Find Executable File", ProgramFileTypes, &chosen), nullptr);
    EXPECT_EQ(types(), (Names { "Exe Files (*.exe)", "Pif Files (*.pif)", "Bat Files (*.bat)", "Com Files (*.com)",
                                "All Files (*.*)" }));
    // The first type is preselected, which is why notes.txt, Start.ico and lib.dll are absent from
    // the list checked next.
    EXPECT_EQ(SendMessageA(item(kTypes), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(items_of(item(kFiles)), (Names { "RunMe", "Setup.EXE" }));
    EXPECT_EQ(text_of(item(kName)), "Setup.EXE");

    // No flags: a file that does not exist yet may be chosen too.
    type_and_enter("New Tool.Bin");
    wait_until_finished();
    EXPECT_TRUE(chosen);
    EXPECT_STREQ(BrowseFileName, m_dir.file("Tools/New Tool.Bin").c_str());
    EXPECT_STREQ(BrowseFileTitle, "New Tool.Bin");
}

TEST_F(BrowseTest, IconFilesListTheirTypes)
{
    std::snprintf(BrowseFileName, sizeof BrowseFileName, "%s", m_dir.file("Tools/Start.ico").c_str());
    bool chosen = false;
    ASSERT_NE(browse("Find Icon File", IconFileTypes, &chosen), nullptr);
    EXPECT_EQ(types(), (Names { "Ico Files (*.ico)", "Exe Files (*.exe)", "Dll Files (*.dll)", "All Files (*.*)" }));
    EXPECT_EQ(items_of(item(kFiles)), (Names { "Start.ico" }));
    // Enter without typing accepts the name taken from the buffer, so the path must come back
    // unchanged.
    press(VK_RETURN);
    wait_until_finished();
    EXPECT_TRUE(chosen);
    EXPECT_STREQ(BrowseFileName, m_dir.file("Tools/Start.ico").c_str());
}

TEST_F(BrowseTest, CancelReturnsFalseAndLeavesTheBuffer)
{
    std::snprintf(BrowseFileName, sizeof BrowseFileName, "%s", m_dir.file("Tools/Setup.EXE").c_str());
    // Starts as true, so the false expected below can only have been stored by the browse call.
    bool chosen = true;
    ASSERT_NE(browse("FindApplication to Run", ProgramFileTypes, &chosen), nullptr);
    // The typed name differs from the one in the buffer; had cancelling copied the field back, the
    // comparison below would fail.
    type("Other.exe");
    click(item(IDCANCEL));
    wait_until_finished();
    EXPECT_FALSE(chosen);
    EXPECT_STREQ(BrowseFileName, m_dir.file("Tools/Setup.EXE").c_str());
    EXPECT_FALSE(IsWindow(m_dialog));
}

} // namespace
