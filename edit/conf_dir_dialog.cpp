// "ConfDirBox": the configuration dialog of a menu folder.
#include "edit/conf_common.h"
#include "edit/conf_dialogs.h"
#include "resources/quordlg.h"

namespace {

void AcceptDirDialog(HWND dialog, AppEntry* entry)
{
    if (!ReadTitleAndIcon(dialog, entry))
        return;
    // Folders use only two codes here: '-' for the normal button and '+' for anything else,
    // including no button checked.
    entry->ShowCode = IsDlgButtonChecked(dialog, IDC_CONF_NORMAL) == BST_CHECKED ? '-' : '+';
    EndEntryDialog(dialog, 1);
}

} // namespace

INT_PTR CALLBACK ConfDirDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* entry = reinterpret_cast<AppEntry*>(lParam);
        StartEntryDialog(dialog, entry);
        // Any code other than '-' shows as permanent, so accepting a folder that held, say, '0'
        // stores '+'.
        CheckDlgButton(dialog, entry->ShowCode == '-' ? IDC_CONF_NORMAL : IDC_CONF_PERMANENT, BST_CHECKED);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    AppEntry* entry = DialogEntry(dialog);
    // Without an attached entry there is nothing to edit, so commands outside the dialog's start
    // and end fall through.
    if (!entry)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        // Ends the dialog only if the title and icon fields pass their check.
        AcceptDirDialog(dialog, entry);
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
    default:
        return FALSE;
    }
}
