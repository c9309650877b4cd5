// What the item dialog and icon browser tests share: the program's
// resources and metrics, files of coloured icons, and the error box.
#pragma once

#include "system/dialogs/dialog_fixture.h"

#include "shell/app_entry.h"

#include <string>
#include <vector>

class EditTest : public DialogTest {
protected:
    void SetUp() override;

    // An icon file in the test's directory with one solid 32 by 32 image per
    // colour, each its own icon.
    std::string icon_file(const std::string& name, const std::vector<COLORREF>& colours);
    const TempDir& files() const { return m_files; }

    // The text of the "Quorvel" error box that is up, which is then closed
    // with Enter; empty when there is none.
    static std::string answer_error() { return answer_box("Quorvel"); }

    // Waits until the dialog's thread is back in a message loop, so that a
    // window it was opening is up and painted, then until all is idle.
    void settle()
    {
        app().run([] {});
        pump();
    }
    // A click that may open a window or end one on the dialog's thread.
    void click(HWND window)
    {
        DialogTest::click(window);
        settle();
    }

    // Opens "ConfAppBox" or "ConfDirBox" on the entry and waits until it
    // shows; null when it did not.
    HWND open_conf(const char* name, AppEntry* entry);
    static std::string item_text(HWND dialog, int id) { return text_of(GetDlgItem(dialog, id)); }
    static void set_item_text(HWND dialog, int id, const char* text) { SetDlgItemTextA(dialog, id, text); }
    static bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

private:
    TempDir m_files;
};

// An application entry with every text field set.
AppEntry sample_app_entry();

// Distinct colours for icon files, none of them white or grey.
extern const std::vector<COLORREF> kIconColours;
