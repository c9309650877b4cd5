// "ConfAppBox": the configuration dialog of an application entry, a
// floater's or a menu item's.
#include "edit/conf_common.h"
#include "edit/conf_dialogs.h"
#include "floaters/floaters.h"
#include "launch/browse.h"
#include "resources/quordlg.h"
#include "shell/desktop_surface.h"

#include <cstring>

namespace {

struct StartupOption {
    char code;
    int button;
    bool autoRun;
};

// Maps a show code to a radio button and the auto-run box, and is searched in both directions.
// Four buttons with and without auto-run make eight rows; keep each code and each pair unique, or
// a setting will not survive being shown and read back.
const StartupOption StartupOptions[] = {
    {'0', IDC_CONF_NORMAL, false},
    {'-', IDC_CONF_MINIMISED, false},
    {'+', IDC_CONF_MAXIMISED, false},
    {'h', IDC_CONF_HIDDEN, false},
    {'|', IDC_CONF_NORMAL, true},
    {'>', IDC_CONF_MINIMISED, true},
    {'<', IDC_CONF_MAXIMISED, true},
    {'H', IDC_CONF_HIDDEN, true},
};

// A code that isn't in the table checks nothing. ReadStartupOption then sees no selection and
// takes it as Normal.
void ShowStartupOption(HWND dialog, char code)
{
    for (const StartupOption& option : StartupOptions) {
        if (option.code == code) {
            CheckDlgButton(dialog, option.button, BST_CHECKED);
            CheckDlgButton(dialog, IDC_CONF_AUTORUN, option.autoRun ? BST_CHECKED : BST_UNCHECKED);
            return;
        }
    }
}

bool IsChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Reduces the radio buttons to one id, then looks up the row with that id and the state of the
// auto-run box. Minimised with auto-run gives '>', without it '-'.
char ReadStartupOption(HWND dialog)
{
    // No option selected counts as Normal.
    int button = IDC_CONF_NORMAL;
    if (IsChecked(dialog, IDC_CONF_MINIMISED))
        button = IDC_CONF_MINIMISED;
    else if (IsChecked(dialog, IDC_CONF_MAXIMISED))
        button = IDC_CONF_MAXIMISED;
    else if (IsChecked(dialog, IDC_CONF_HIDDEN))
        button = IDC_CONF_HIDDEN;
    bool autoRun = IsChecked(dialog, IDC_CONF_AUTORUN);
    for (const StartupOption& option : StartupOptions)
        if (option.button == button && option.autoRun == autoRun)
            return option.code;
    // Every button read above has a row for both states of the box, so with the present table the
    // loop returns first.
    return '0';
}

// The program's file name without anything from its first full stop on,
// capitalised. A leading full stop (a hidden file) does not cut it.
void TitleFromProgram(char* title, const char* program)
{
    // "/usr/bin/gimp-2.10" becomes "gimp-2.10", then "gimp-2", and finally "Gimp-2". A program
    // without a slash is used whole.
    const char* slash = std::strrchr(program, '/');
    lstrcpynA(title, slash ? slash + 1 : program, EntryTextSize);
    // The search starts at the second character, which exists only as the terminator or later when
    // the title isn't empty. ".tool.sh" thus gives ".tool".
    if (title[0])
        if (char* dot = std::strchr(title + 1, '.'))
            *dot = 0;
    CharUpperBuffA(title, title[0] ? 1 : 0);
}

void StartAppDialog(HWND dialog, AppEntry* entry)
{
    StartEntryDialog(dialog, entry);
    LimitEntryField(dialog, IDC_CONF_PROGRAM);
    LimitEntryField(dialog, IDC_CONF_ARGUMENTS);
    LimitEntryField(dialog, IDC_CONF_STARTUPDIR);
    SetDlgItemTextA(dialog, IDC_CONF_PROGRAM, entry->Program);
    SetDlgItemTextA(dialog, IDC_CONF_ARGUMENTS, entry->Arguments);
    SetDlgItemTextA(dialog, IDC_CONF_STARTUPDIR, entry->StartupDir);

    // A negative value means the setting doesn't apply to this entry. The disabled check box also
    // carries that fact to AcceptAppDialog, which turns it back into -1, so don't enable it
    // elsewhere.
    if (entry->Immoveable < 0) {
        EnableWindow(GetDlgItem(dialog, IDC_CONF_IMMOVEABLE), FALSE);
        EnableWindow(GetDlgItem(dialog, IDC_CONF_ARRANGE), FALSE);
    } else {
        CheckDlgButton(dialog, IDC_CONF_IMMOVEABLE, entry->Immoveable > 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    ShowStartupOption(dialog, entry->ShowCode);
}

// Copies the controls into the entry and ends the dialog with 1. When the title and icon check
// fails it returns early, and the dialog stays open with the focus where the check put it.
void AcceptAppDialog(HWND dialog, AppEntry* entry)
{
    if (!ReadTitleAndIcon(dialog, entry))
        return;
    GetDlgItemTextA(dialog, IDC_CONF_PROGRAM, entry->Program, EntryTextSize);
    // An empty title is filled from the program name, so the program has to be read first.
    if (!entry->Title[0])
        TitleFromProgram(entry->Title, entry->Program);
    GetDlgItemTextA(dialog, IDC_CONF_ARGUMENTS, entry->Arguments, EntryTextSize);
    GetDlgItemTextA(dialog, IDC_CONF_STARTUPDIR, entry->StartupDir, EntryTextSize);

    if (!IsWindowEnabled(GetDlgItem(dialog, IDC_CONF_IMMOVEABLE)))
        entry->Immoveable = -1;
    else
        entry->Immoveable = IsChecked(dialog, IDC_CONF_IMMOVEABLE) ? 1 : 0;
    entry->ShowCode = ReadStartupOption(dialog);
    EndEntryDialog(dialog, 1);
}

void BrowseProgram(HWND dialog)
{
    if (BrowseForFile("Find Executable File", ProgramFileTypes, dialog))
        SetDlgItemTextA(dialog, IDC_CONF_PROGRAM, BrowseFileName);
    // The focus goes to the program edit whether a file was chosen or the browsing was cancelled.
    SetFocus(GetDlgItem(dialog, IDC_CONF_PROGRAM));
}

} // namespace

INT_PTR CALLBACK ConfAppDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // The caller passes the entry as the dialog's parameter. It is edited in place, so it must
        // outlive the dialog.
        StartAppDialog(dialog, reinterpret_cast<AppEntry*>(lParam));
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    AppEntry* entry = DialogEntry(dialog);
    // Controls can send commands while no entry is attached, before WM_INITDIALOG or after
    // EndEntryDialog has removed it. Those are left unhandled.
    if (!entry)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        AcceptAppDialog(dialog, entry);
        // The command counts as handled even when the check failed and the dialog remains open.
        return TRUE;
    case IDCANCEL:
        EndEntryDialog(dialog, 0);
        return TRUE;
    case IDC_CONF_DELETE:
        DeleteEntry(dialog, entry);
        return TRUE;
    case IDC_CONF_BROWSEICON:
        BrowseIcon(dialog);
        return TRUE;
    case IDC_CONF_BROWSEPROGRAM:
        BrowseProgram(dialog);
        return TRUE;
    case IDC_CONF_ARRANGE:
        DialogBoxParamA(hInst, "ArrangeFloatersBox", dialog, ArrangeFloatersDlgProc, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
