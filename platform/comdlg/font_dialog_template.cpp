/*
 * Holds the font dialog's layout as constants and hands it out by reference, with the ids that the
 * dialog's procedure looks its controls up by. Each label stands right before its field, so that
 * its mnemonic moves the focus there, and each list follows its field. The sample is owner-drawn,
 * so its content comes from the WM_DRAWITEM handler.
 */
#include "comdlg/font_dialog.h"

namespace comdlg {

namespace {

using namespace font_ids;

// WS_GROUP starts a new group at each field, which also ends the group of the controls before it.
constexpr DWORD kField = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
// The lists are reached through their fields, so they are no tab stops.
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER;

// In tab order: the three fields, the buttons, then the effects.
constexpr QUOR_DLGITEM kItems[] = {
    { "Static", "&Font:", IDC_STATIC, SS_LEFT, 0, 6, 3, 94, 9 },
    { "Edit", "", kFace, kField, 0, 6, 13, 94, 12 },
    { "ListBox", "", kFaces, kList, 0, 6, 25, 94, 66 },
    { "Static", "Font st&yle:", IDC_STATIC, SS_LEFT, 0, 108, 3, 64, 9 },
    { "Edit", "", kStyle, kField, 0, 108, 13, 64, 12 },
    { "ListBox", "", kStyles, kList, 0, 108, 25, 64, 66 },
    { "Static", "&Size:", IDC_STATIC, SS_LEFT, 0, 180, 3, 32, 9 },
    { "Edit", "", kSize, kField, 0, 180, 13, 32, 12 },
    { "ListBox", "", kSizes, kList, 0, 180, 25, 32, 66 },
    { "Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 220, 13, 40, 14 },
    { "Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 220, 31, 40, 14 },
    { "Button", "Effects", kEffects, BS_GROUPBOX | WS_GROUP, 0, 6, 96, 72, 40 },
    { "Button", "Stri&keout", kStrikeOut, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, 12, 108, 60, 10 },
    { "Button", "&Underline", kUnderline, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, 12, 121, 60, 10 },
    { "Button", "Sample", kSampleGroup, BS_GROUPBOX | WS_GROUP, 0, 86, 96, 126, 40 },
    { "Static", "", kSample, SS_OWNERDRAW, 0, 92, 106, 114, 26 },
};

// The size leaves 6 units at the right and bottom, as at the left: the buttons end at 220 + 40 =
// 260 of 266, the groups at 96 + 40 = 136 of 142.
constexpr QUOR_DLGTEMPLATE kTemplate = {
    DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    "Font",
    "MS Sans Serif",
    8,
    0,
    0,
    266,
    142,
    kItems,
    UINT(sizeof(kItems) / sizeof(kItems[0])),
};

} // namespace

const QUOR_DLGTEMPLATE& font_template()
{
    return kTemplate;
}

} // namespace comdlg
