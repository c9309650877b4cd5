/*
 * Describes the open-file dialog as constant data: its frame, font, controls and their places. The
 * controls carry the open_file_ids values by which the dialog procedure finds them, so the two
 * must agree. The title here is replaced when the dialog starts.
 */
#include "comdlg/open_file_dialog.h"

#include <windows.h>

namespace comdlg {

namespace {

using namespace open_file_ids;

// LBS_NOTIFY is what makes a list report selections and double clicks to the dialog. LBS_SORT is
// left out, so the items stay in the order they were added.
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;

// In tab order: the name and its files, the types, the folders, then the
// buttons. The folder's path is last, being only a label.
constexpr QUOR_DLGITEM kItems[] = {
    { "Static", "File &name:", IDC_STATIC, SS_LEFT, 0, 6, 6, 90, 9 },
    { "Edit", "", kName, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 0, 6, 16, 90, 12 },
    { "ListBox", "", kFiles, kList, 0, 6, 31, 90, 68 },
    { "Static", "List files of &type:", IDC_STATIC, SS_LEFT, 0, 6, 104, 90, 9 },
    { "ComboBox", "", kTypes, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0, 6, 114, 90, 68 },
    { "Static", "&Directories:", IDC_STATIC, SS_LEFT, 0, 104, 6, 92, 9 },
    { "ListBox", "", kFolders, kList, 0, 104, 31, 92, 68 },
    { "Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 206, 6, 50, 14 },
    { "Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 206, 24, 50, 14 },
    { "Button", "&Read only", kReadOnly, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, 104, 115, 92, 10 },
    { "Static", "", kPath, SS_LEFT | SS_NOPREFIX, 0, 104, 18, 92, 9 },
};

// The buttons end at 206 + 50 = 256, leaving the same margin of 6 as on the left. The type box's
// height of 68 passes the bottom edge because it counts the dropped list.
constexpr QUOR_DLGTEMPLATE kTemplate = {
    DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    "Open",
    "MS Sans Serif",
    8,
    0,
    0,
    262,
    132,
    kItems,
    UINT(sizeof(kItems) / sizeof(kItems[0])),
};

} // namespace

const QUOR_DLGTEMPLATE& open_file_template()
{
    return kTemplate;
}

} // namespace comdlg
