/*
 * Describes three dialogs as constant data: each template joins the shared style and font with a
 * caption, a size and an array of control rows. A row names the control's class, text, id and
 * style and ends with its position and size. Row order matters, because keyboard navigation and
 * radio groups follow the order of the controls. No code runs here; resources.cpp puts the
 * addresses of the templates in the table it registers.
 */
#include "resources/dialog_templates.h"

#include "resources/quordlg.h"

namespace {

// Centred over the owner (on the screen for a floater's, which has none),
// so that the dialog opens where the user is looking.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER;
constexpr LPCSTR kFace = "MS Sans Serif";
constexpr WORD kPoints = 8;

// ES_AUTOHSCROLL lets a field take text longer than its visible width, such as a long path;
// without it typing stops at the edge.
constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// WS_GROUP starts a group that runs until the next control with WS_GROUP. Checking an automatic
// radio button clears the others in its group, so exactly the first button of a set uses this
// style.
constexpr DWORD kFirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
// Without WS_GROUP, so the button joins the group opened before it; it must follow a kFirstRadio
// row.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// The button that Enter presses, so each dialog has just one.
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;

// Takes the array by reference, so its length is known at compile time and a pointer is rejected.
// Rows can be added without touching the template's count.
template <UINT N>
constexpr UINT count_of(const QUOR_DLGITEM (&)[N])
{
    return N;
}

// The four radio buttons form one group, which the WS_GROUP on "Auto run" closes. The group boxes
// only draw a frame around their controls: "Startup options" spans 84 to 152 vertically and so
// holds the rows from 96 down to the check box ending at 148. The labels share IDC_STATIC, so they
// cannot be told apart by id.
const QUOR_DLGITEM kConfAppItems[] = {
    {"Edit", "", IDC_CONF_TITLE, kEdit, 0, 42, 4, 154, 12},
    {"Edit", "", IDC_CONF_ICONFILE, kEdit, 0, 42, 20, 118, 12},
    {"Edit", "", IDC_CONF_ICONNUMBER, kEdit, 0, 178, 20, 18, 12},
    {"Edit", "", IDC_CONF_PROGRAM, kEdit, 0, 42, 36, 154, 12},
    {"Edit", "", IDC_CONF_ARGUMENTS, kEdit, 0, 42, 52, 154, 12},
    {"Edit", "", IDC_CONF_STARTUPDIR, kEdit, 0, 42, 68, 154, 12},
    {"Button", "N&ormal", IDC_CONF_NORMAL, kFirstRadio, 0, 10, 96, 35, 10},
    {"Button", "Mi&nimised", IDC_CONF_MINIMISED, kRadio, 0, 10, 106, 44, 10},
    {"Button", "Ma&ximised", IDC_CONF_MAXIMISED, kRadio, 0, 10, 116, 46, 10},
    {"Button", "&Hidden", IDC_CONF_HIDDEN, kRadio, 0, 10, 126, 36, 10},
    {"Button", "&Auto run", IDC_CONF_AUTORUN, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 0, 10, 138, 40, 10},
    {"Button", "Browse &icon", IDC_CONF_BROWSEICON, kPush, 0, 138, 90, 58, 14},
    {"Button", "Browse &program", IDC_CONF_BROWSEPROGRAM, kPush, 0, 138, 106, 58, 14},
    {"Button", "&Immoveable", IDC_CONF_IMMOVEABLE, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 76, 96, 51, 10},
    {"Button", "A&rrange", IDC_CONF_ARRANGE, kPush, 0, 76, 112, 50, 14},
    {"Button", "OK", IDOK, kDefault, 0, 138, 122, 58, 14},
    {"Button", "Cancel", IDCANCEL, kPush, 0, 138, 138, 58, 14},
    {"Button", "DELETE", IDC_CONF_DELETE, kPush, 0, 71, 138, 62, 14},
    {"Static", "Title", IDC_STATIC, SS_LEFT, 0, 4, 6, 16, 8},
    {"Static", "Icon file", IDC_STATIC, SS_LEFT, 0, 4, 22, 28, 8},
    {"Static", "no.", IDC_STATIC, SS_LEFT, 0, 166, 22, 12, 8},
    {"Static", "Program", IDC_STATIC, SS_LEFT, 0, 4, 38, 28, 8},
    {"Static", "Arguments", IDC_STATIC, SS_LEFT, 0, 4, 54, 35, 8},
    {"Static", "Startup dir.", IDC_STATIC, SS_LEFT, 0, 4, 70, 38, 8},
    {"Button", "Startup options", IDC_STATIC, BS_GROUPBOX, 0, 4, 84, 62, 68},
    {"Button", "Other options", IDC_STATIC, BS_GROUPBOX, 0, 70, 84, 62, 48},
};

// Controls that also appear in kConfAppItems keep the same ids. The WS_GROUP on "Browse icon" ends
// the pair of radio buttons.
const QUOR_DLGITEM kConfDirItems[] = {
    {"Edit", "", IDC_CONF_TITLE, kEdit, 0, 42, 4, 154, 12},
    {"Edit", "", IDC_CONF_ICONFILE, kEdit, 0, 42, 20, 118, 12},
    {"Edit", "", IDC_CONF_ICONNUMBER, kEdit, 0, 178, 20, 18, 12},
    {"Button", "N&ormal", IDC_CONF_NORMAL, kFirstRadio, 0, 8, 50, 35, 10},
    {"Button", "&Permanent", IDC_CONF_PERMANENT, kRadio, 0, 8, 62, 44, 10},
    {"Button", "Browse &icon", IDC_CONF_BROWSEICON, kPush | WS_GROUP, 0, 78, 40, 54, 14},
    {"Button", "OK", IDOK, kDefault, 0, 78, 64, 54, 14},
    {"Button", "&Cancel", IDCANCEL, kPush, 0, 144, 64, 54, 14},
    {"Button", "Delete", IDC_CONF_DELETE, kPush, 0, 144, 40, 54, 14},
    {"Static", "Title", IDC_STATIC, SS_LEFT, 0, 4, 6, 16, 8},
    {"Static", "Icon file", IDC_STATIC, SS_LEFT, 0, 4, 22, 28, 8},
    {"Static", "no.", IDC_STATIC, SS_LEFT, 0, 166, 22, 12, 8},
    {"Button", "Startup options", IDC_STATIC, BS_GROUPBOX, 0, 2, 36, 64, 42},
};

// The corner buttons on the right half carry their (empty) text on the
// left, so that the round button itself sits next to the frame's edge.
constexpr DWORD kRightRadio = kRadio | BS_LEFTTEXT;

// The eight round buttons are a single group, listed clockwise from the left side's top corner, so
// one choice holds for all corners; the WS_GROUP on the edit field ends it. They mirror each other
// inside the black frame, which spans 4 to 84: the left ones start at 8 and the right ones end at
// 68 + 12 = 80. The "00" texts have their own ids so that they can be addressed.
const QUOR_DLGITEM kArrangeItems[] = {
    {"Button", "", IDC_ARRANGE_LEFT_TOP, kFirstRadio, 0, 8, 16, 12, 10},
    {"Button", "", IDC_ARRANGE_TOP_LEFT, kRadio, 0, 12, 6, 12, 10},
    {"Button", "", IDC_ARRANGE_TOP_RIGHT, kRightRadio, 0, 64, 6, 12, 10},
    {"Button", "", IDC_ARRANGE_RIGHT_TOP, kRightRadio, 0, 68, 16, 12, 10},
    {"Button", "", IDC_ARRANGE_RIGHT_BOTTOM, kRightRadio, 0, 68, 48, 12, 10},
    {"Button", "", IDC_ARRANGE_BOTTOM_RIGHT, kRightRadio, 0, 64, 58, 12, 10},
    {"Button", "", IDC_ARRANGE_BOTTOM_LEFT, kRadio, 0, 12, 58, 12, 10},
    {"Button", "", IDC_ARRANGE_LEFT_BOTTOM, kRadio, 0, 8, 48, 12, 10},
    {"Edit", "", IDC_ARRANGE_COLROW, kEdit | WS_GROUP, 0, 28, 34, 32, 12},
    {"ScrollBar", "", IDC_ARRANGE_XSPACE, SBS_HORZ, 0, 16, 74, 68, 10},
    {"Static", "00", IDC_ARRANGE_XSPACE_VALUE, SS_LEFT, 0, 4, 76, 10, 8},
    {"ScrollBar", "", IDC_ARRANGE_YSPACE, SBS_VERT | WS_TABSTOP, 0, 88, 14, 10, 56},
    {"Static", "00", IDC_ARRANGE_YSPACE_VALUE, SS_CENTER, 0, 86, 4, 14, 8},
    {"Button", "&Lock all", IDC_ARRANGE_LOCKALL, kPush, 0, 6, 90, 40, 14},
    {"Button", "&Free all", IDC_ARRANGE_FREEALL, kPush, 0, 56, 90, 40, 14},
    {"Button", "OK", IDOK, kDefault, 0, 6, 108, 40, 14},
    {"Button", "Cancel", IDCANCEL, kPush, 0, 56, 108, 40, 14},
    {"Static", "Cols/rows", IDC_STATIC, SS_LEFT, 0, 28, 24, 34, 8},
    {"Static", "", IDC_STATIC, SS_BLACKFRAME, 0, 4, 4, 80, 66},
};

} // namespace

// The size must cover the rows: the furthest right edge is 138 + 58 = 196 of 200, the lowest 138 +
// 14 = 152 of 154.
const QUOR_DLGTEMPLATE ConfAppBoxTemplate = {
    kDialogStyle, 0, "Configure", kFace, kPoints, 0, 0, 200, 154, kConfAppItems, count_of(kConfAppItems),
};

const QUOR_DLGTEMPLATE ConfDirBoxTemplate = {
    kDialogStyle, 0, "Configure", kFace, kPoints, 0, 0, 202, 82, kConfDirItems, count_of(kConfDirItems),
};

const QUOR_DLGTEMPLATE ArrangeFloatersBoxTemplate = {
    kDialogStyle, 0, "Arrange Floaters", kFace, kPoints, 0, 0, 102, 126, kArrangeItems, count_of(kArrangeItems),
};
