/*
 * Carries an entry through a configuration dialog, from filling the controls to ending it.
 * StartEntryDialog attaches the entry to the window as a property, and DialogEntry fetches it for
 * each later command, so no global holds it. ReadTitleAndIcon copies the controls back with
 * checks, while BrowseIcon changes only the controls and leaves the entry alone until then. Each
 * way out goes through EndEntryDialog, which detaches the entry; the entry itself stays the
 * caller's.
 */
#include "edit/conf_common.h"

#include "edit/conf_dialogs.h"
#include "launch/browse.h"
#include "resources/quordlg.h"
#include "shell/desktop_surface.h"
#include "shell/show_error.h"

#include <cstdio>

namespace {

const char EntryProperty[] = "LpApp";

// Room for a message with a whole path in it.
constexpr int MessageSize = 2 * EntryTextSize;

// With an index of -1, ExtractIconA returns the number of icons in place of a handle, so there is
// nothing to destroy.
int CountIcons(LPCSTR file)
{
    return int(INT_PTR(ExtractIconA(hInst, file, UINT(-1))));
}

void FocusOn(HWND dialog, int id)
{
    SetFocus(GetDlgItem(dialog, id));
}

} // namespace

void LimitEntryField(HWND dialog, int id)
{
    // One less than the field size leaves room for the terminating null, so GetDlgItemTextA later
    // reads the text without cutting it.
    SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, EntryTextSize - 1, 0);
}

void StartEntryDialog(HWND dialog, AppEntry* entry)
{
    SetPropA(dialog, EntryProperty, entry);
    LimitEntryField(dialog, IDC_CONF_TITLE);
    LimitEntryField(dialog, IDC_CONF_ICONFILE);
    SetDlgItemTextA(dialog, IDC_CONF_TITLE, entry->Title);
    SetDlgItemTextA(dialog, IDC_CONF_ICONFILE, entry->IconFile);
    SetDlgItemInt(dialog, IDC_CONF_ICONNUMBER, UINT(entry->IconNumber), TRUE);
}

AppEntry* DialogEntry(HWND dialog)
{
    return static_cast<AppEntry*>(GetPropA(dialog, EntryProperty));
}

bool ReadTitleAndIcon(HWND dialog, AppEntry* entry)
{
    GetDlgItemTextA(dialog, IDC_CONF_TITLE, entry->Title, EntryTextSize);
    // Reset first, so that an entry without an icon file, or one whose check fails, doesn't keep
    // an old number.
    entry->IconNumber = 0;
    GetDlgItemTextA(dialog, IDC_CONF_ICONFILE, entry->IconFile, EntryTextSize);
    if (!entry->IconFile[0])
        return true;

    char message[MessageSize];
    int count = CountIcons(entry->IconFile);
    if (count < 1) {
        std::snprintf(message, sizeof message, "The file %s contains no icons", entry->IconFile);
        ShowError(message);
        FocusOn(dialog, IDC_CONF_ICONFILE);
        return false;
    }
    BOOL valid = FALSE;
    int number = int(GetDlgItemInt(dialog, IDC_CONF_ICONNUMBER, &valid, TRUE));
    // An empty or non-numeric edit also yields 0, so only this flag tells it from a real zero.
    if (!valid) {
        ShowError("The icon number is not a valid integer");
        FocusOn(dialog, IDC_CONF_ICONNUMBER);
        return false;
    }
    // Numbers count from zero: a file with three icons accepts 0 to 2.
    if (number < 0 || number >= count) {
        std::snprintf(message, sizeof message, "The icon number must be in the range 0 to %i", count - 1);
        ShowError(message);
        FocusOn(dialog, IDC_CONF_ICONNUMBER);
        return false;
    }
    entry->IconNumber = number;
    return true;
}

void BrowseIcon(HWND dialog)
{
    // The edit's present file goes into the shared buffer before browsing, and the choice comes
    // back in the same buffer.
    GetDlgItemTextA(dialog, IDC_CONF_ICONFILE, BrowseFileName, BrowseBufferSize);
    if (!BrowseForFile("Find Icon File", IconFileTypes, dialog))
        return;
    SetDlgItemTextA(dialog, IDC_CONF_ICONFILE, BrowseFileName);

    BOOL valid = FALSE;
    int number = int(GetDlgItemInt(dialog, IDC_CONF_ICONNUMBER, &valid, TRUE));
    if (!valid)
        number = 0;
    int chosen = IconBrowser(dialog, BrowseFileName, number);
    // The chosen file name stays in its edit after the warning. The number is left as it was, and
    // ReadTitleAndIcon will reject the file on OK.
    if (chosen < 0) {
        char message[MessageSize];
        std::snprintf(message, sizeof message, "Warning: %s contains no icons", BrowseFileName);
        ShowError(message);
    } else {
        SetDlgItemInt(dialog, IDC_CONF_ICONNUMBER, UINT(chosen), TRUE);
    }
    FocusOn(dialog, IDC_CONF_ICONFILE);
}

void EndEntryDialog(HWND dialog, INT_PTR result)
{
    // Properties should be removed before their window is destroyed. From here on DialogEntry
    // returns null, so late commands are ignored.
    RemovePropA(dialog, EntryProperty);
    EndDialog(dialog, result);
}

void DeleteEntry(HWND dialog, AppEntry* entry)
{
    lstrcpynA(entry->Title, DeletedTitle, EntryTextSize);
    // The result is 0, as for Cancel, so a caller has to look at the title to recognise a
    // deletion.
    EndEntryDialog(dialog, 0);
}
