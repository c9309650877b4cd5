#include "every_control.h"

#include <win/resources.h>

#include <mutex>

namespace every_control {

namespace {

// A page with a folded corner, drawn for these tests.
const char* const kPageIcon[] = {
    "32 32 5 1",
    "  c None",
    ". c #000000",
    "o c #FFFFFF",
    "g c #C0C0C0",
    "b c #000080",
    "                                ",
    "                                ",
    "                                ",
    "       ............             ",
    "       .oooooooooo..            ",
    "       .oooooooooo.g.           ",
    "       .oooooooooo.gg.          ",
    "       .oooooooooo.ggg.         ",
    "       .oooooooooo.gggg.        ",
    "       .oooooooooo.......       ",
    "       .oooooooooooooooo.       ",
    "       .oooooooooooooooo.       ",
    "       .oobbbbbbbbbbbooo.       ",
    "       .oooooooooooooooo.       ",
    "       .oooooooooooooooo.       ",
    "       .oobbbbbbbbbbbooo.       ",
    "       .oooooooooooooooo.       ",
    "       .oooooooooooooooo.       ",
    "       .oobbbbbboooooooo.       ",
    "       .oooooooooooooooo.       ",
    "       .oooooooooooooooo.       ",
    "       .oobbbbbbbbbbbooo.       ",
    "       .oooooooooooooooo.       ",
    "       .oooooooooooooooo.       ",
    "       .oobbbbbbbbbbbooo.       ",
    "       .oooooooooooooooo.       ",
    "       .oooooooooooooooo.       ",
    "       .oooooooooooooooo.       ",
    "       ..................       ",
    "                                ",
    "                                ",
    "                                ",
};

constexpr DWORD kTab = WS_TABSTOP | WS_GROUP;

const QUOR_DLGITEM kItems[] = {
    { "Static", "&Title:", IDC_STATIC, SS_LEFT, 0, 6, 8, 30, 8 },
    { "Edit", "", kTitle, WS_BORDER | ES_AUTOHSCROLL | kTab, 0, 38, 6, 112, 12 },
    { "Button", "Startup options", IDC_STATIC, BS_GROUPBOX, 0, 6, 24, 90, 50 },
    { "Button", "N&ormal", kNormal, BS_AUTORADIOBUTTON | kTab, 0, 12, 36, 70, 10 },
    { "Button", "Mi&nimised", kMinimised, BS_AUTORADIOBUTTON, 0, 12, 48, 70, 10 },
    { "Button", "Ma&ximised", kMaximised, BS_AUTORADIOBUTTON, 0, 12, 60, 70, 10 },
    { "Button", "&Confirm deletion", kConfirm, BS_AUTOCHECKBOX | kTab, 0, 102, 26, 80, 10 },
    { "Static", "&Folders:", IDC_STATIC, SS_LEFT, 0, 102, 42, 48, 8 },
    { "ListBox", "", kFolders, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | kTab, 0, 102, 52, 80, 42 },
    { "Static", "T&ype:", IDC_STATIC, SS_LEFT, 0, 6, 80, 40, 8 },
    { "ComboBox", "", kTypes, CBS_DROPDOWNLIST | WS_VSCROLL | kTab, 0, 6, 90, 90, 60 },
    { "Static", "&Zoom:", IDC_STATIC, SS_LEFT, 0, 6, 108, 40, 8 },
    { "ScrollBar", "", kZoom, SBS_HORZ | kTab, 0, 6, 118, 90, 10 },
    { "Static", "PageIcon", kPicture, SS_ICON, 0, 102, 104, 0, 0 },
    { "Static", "Every kind of control, driven by the keyboard alone.", IDC_STATIC, SS_LEFT, 0, 126, 104, 90,
      24 },
    { "Button", "OK", IDOK, BS_DEFPUSHBUTTON | kTab, 0, 190, 6, 50, 14 },
    { "Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | kTab, 0, 190, 24, 50, 14 },
    { "Button", "&Browse...", kBrowse, BS_PUSHBUTTON | kTab, 0, 190, 42, 50, 14 },
};

const QUOR_DLGTEMPLATE kTemplate = { DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, kCaption,
                                     "MS Sans Serif", 8, 40, 30, 246, 134, kItems,
                                     sizeof kItems / sizeof kItems[0] };

std::mutex g_mutex;
Outcome g_outcome;

void fill(HWND dialog)
{
    for (const char* folder : { "Accessories", "Games", "Startup", "Tools" })
        SendDlgItemMessageA(dialog, kFolders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder));
    for (const char* type : { "Programs", "Documents", "All files" })
        SendDlgItemMessageA(dialog, kTypes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
    SendDlgItemMessageA(dialog, kTypes, CB_SETCURSEL, 0, 0);
    SetScrollRange(GetDlgItem(dialog, kZoom), SB_CTL, 0, 10, FALSE);
    SetDlgItemTextA(dialog, kTitle, "Old");
    CheckRadioButton(dialog, kNormal, kMaximised, kNormal);
}

void take_outcome(HWND dialog)
{
    char text[64] {};
    GetDlgItemTextA(dialog, kTitle, text, sizeof text);
    std::lock_guard lock(g_mutex);
    g_outcome.title = text;
    for (int id : { kNormal, kMinimised, kMaximised }) {
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
            g_outcome.radio = id;
    }
    g_outcome.confirm = IsDlgButtonChecked(dialog, kConfirm);
    g_outcome.folder = SendDlgItemMessageA(dialog, kFolders, LB_GETCURSEL, 0, 0);
    g_outcome.type = SendDlgItemMessageA(dialog, kTypes, CB_GETCURSEL, 0, 0);
    g_outcome.zoom = GetScrollPos(GetDlgItem(dialog, kZoom), SB_CTL);
}

} // namespace

void register_resources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QUOR_RESOURCE resources[] = {
            { RT_DIALOG, "EveryControlBox", &kTemplate },
            { RT_ICON_XPM, "PageIcon", kPageIcon },
        };
        QuorRegisterResources(GetModuleHandleA(nullptr), resources, 2);
    });
}

INT_PTR CALLBACK proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        std::lock_guard lock(g_mutex);
        g_outcome = Outcome {};
    }
        fill(dialog);
        return TRUE;
    case WM_HSCROLL: {
        // A scroll-bar control leaves its position to its parent.
        auto bar = reinterpret_cast<HWND>(lParam);
        int pos = GetScrollPos(bar, SB_CTL);
        if (LOWORD(wParam) == SB_LINERIGHT)
            SetScrollPos(bar, SB_CTL, pos + 1, TRUE);
        else if (LOWORD(wParam) == SB_LINELEFT)
            SetScrollPos(bar, SB_CTL, pos - 1, TRUE);
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) {
            std::lock_guard lock(g_mutex);
            g_outcome.clicks.push_back(LOWORD(wParam));
        }
        if (LOWORD(wParam) == IDOK) {
            take_outcome(dialog);
            EndDialog(dialog, IDOK);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

Outcome outcome()
{
    std::lock_guard lock(g_mutex);
    return g_outcome;
}

} // namespace every_control
