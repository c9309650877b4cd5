/*
 * Runs the dialog that lines the floaters up in a grid. ArrangeFloatersDlgProc fills the controls
 * from the stored settings and sends OK to Arrange, which checks the input, stores it, copies the
 * floater table into plain records for ArrangeLayout and moves the windows to the places that come
 * back. Two other buttons lock or free all the floaters instead. Changes to the table are saved
 * before the dialog closes with 1; cancelling closes it with 0.
 */
#include "floaters/arrange_layout.h"
#include "floaters/floaters.h"
#include "resources/quordlg.h"
#include "shell/font_metrics.h"
#include "shell/settings.h"
#include "shell/show_error.h"

#include <cstdio>

namespace {

constexpr const char* ArrangeSection = "Quorvel";
constexpr int MaxSpace = 8;

// Shows a spacing bar's position beside it: what the bar holds, so that a
// stored value beyond the range shows as the end that OK will take.
void ShowSpace(HWND dialog, int bar, int valueId)
{
    SetDlgItemInt(dialog, valueId, GetScrollPos(GetDlgItem(dialog, bar), SB_CTL), TRUE);
}

void InitSpace(HWND dialog, int bar, int valueId, LPCSTR key)
{
    HWND control = GetDlgItem(dialog, bar);
    // The range has to be set before the position, which the bar holds within it: a stored 12 then
    // shows as 8.
    SetScrollRange(control, SB_CTL, 0, MaxSpace, FALSE);
    SetScrollPos(control, SB_CTL, int(ReadIntSetting(ArrangeSection, key, 2)), TRUE);
    ShowSpace(dialog, bar, valueId);
}

void ScrollSpace(HWND dialog, int bar, int valueId, WPARAM wParam)
{
    HWND control = GetDlgItem(dialog, bar);
    int position = GetScrollPos(control, SB_CTL);
    // Line and page requests both move by a single step, as the whole range is only 0 to 8.
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
    case SB_PAGEUP:
        if (position > 0)
            --position;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        if (position < MaxSpace)
            ++position;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The position comes as 16 bits in the high word; going through short keeps its sign.
        position = int(short(HIWORD(wParam)));
        break;
    default:
        break;
    }
    SetScrollPos(control, SB_CTL, position, TRUE);
    ShowSpace(dialog, bar, valueId);
}

void SelectColRow(HWND dialog)
{
    HWND edit = GetDlgItem(dialog, IDC_ARRANGE_COLROW);
    SetFocus(edit);
    // 0 to -1 selects the whole text, so that the next typing replaces the refused number.
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

// Takes effect at once and closes the dialog; whatever was changed in the other controls is not
// stored.
void SetAllImmoveable(HWND dialog, LONG immoveable)
{
    for (int i = 0; i < FloaterCount; ++i)
        Floaters[i].Immoveable = immoveable;
    SaveFloaters();
    EndDialog(dialog, 1);
}

// How far a floater's caption window reaches below its icon square.
LONG CaptionDepth(const AppEntry* floater)
{
    RECT caption;
    if (!floater->CaptionWindow || !GetWindowRect(floater->CaptionWindow, &caption))
        return 0;
    // Negative when the caption ends above the icon's bottom edge; ArrangeLayout takes only depths
    // larger than its gap, so such a value has no effect there.
    return caption.bottom - (floater->IconRect.top + FloaterHeight);
}

// Each early return leaves the dialog open. Settings are written as they are accepted, so a later
// stop keeps the earlier ones: with every floater locked, the number of lines is already stored
// when the message appears.
void Arrange(HWND dialog)
{
    char text[32];
    GetDlgItemTextA(dialog, IDC_ARRANGE_COLROW, text, sizeof text);
    BOOL valid = FALSE;
    // Read as signed, so that "-3" counts as an integer and gets the range message below, not the
    // one about invalid text.
    const int lines = int(GetDlgItemInt(dialog, IDC_ARRANGE_COLROW, &valid, TRUE));
    char message[96];
    if (!valid) {
        std::snprintf(message, sizeof message, "\"%s\" is not a valid integer", text);
        ShowError(message);
        SelectColRow(dialog);
        return;
    }
    // The limit counts locked floaters too. With 10 floaters, 4 of them movable, 8 lines are
    // accepted and the layout puts one floater on each line it uses.
    if (lines < 1 || lines > FloaterCount) {
        std::snprintf(message, sizeof message, "The numbers of columns/rows should be in the range 1 to %i",
                      FloaterCount);
        ShowError(message);
        SelectColRow(dialog);
        return;
    }
    WriteIntSetting(ArrangeSection, "ArrangeColRow", lines);

    int movable = 0;
    for (int i = 0; i < FloaterCount; ++i)
        if (Floaters[i].Immoveable == 0)
            ++movable;
    if (movable == 0) {
        ShowError("There are no moveable floaters to arrange.  You will need to free some of the floaters "
                  "before they can be arranged.");
        return;
    }

    const int xSpace = GetScrollPos(GetDlgItem(dialog, IDC_ARRANGE_XSPACE), SB_CTL);
    WriteIntSetting(ArrangeSection, "ArrangeXSpace", xSpace);
    const int ySpace = GetScrollPos(GetDlgItem(dialog, IDC_ARRANGE_YSPACE), SB_CTL);
    WriteIntSetting(ArrangeSection, "ArrangeYSpace", ySpace);

    // The search relies on the eight button ids being consecutive. With none checked it ends one
    // past the last id, and nothing is moved.
    int corner = IDC_ARRANGE_LEFT_TOP;
    while (corner <= IDC_ARRANGE_LEFT_BOTTOM && IsDlgButtonChecked(dialog, corner) != BST_CHECKED)
        ++corner;
    if (corner > IDC_ARRANGE_LEFT_BOTTOM)
        return;
    WriteIntSetting(ArrangeSection, "ArrangePos", corner);

    // Records keep the index of their table entry, so the results can be handed back by index.
    // Locked floaters go in as well, because the layout has to avoid them.
    ArrangeItem items[MaxFloaters];
    for (int i = 0; i < FloaterCount; ++i) {
        const AppEntry* floater = &Floaters[i];
        items[i].Left = floater->IconRect.left;
        items[i].Top = floater->IconRect.top;
        items[i].Locked = floater->Immoveable != 0;
        items[i].CaptionDepth = items[i].Locked ? 0 : CaptionDepth(floater);
    }
    const ArrangeRequest request {ScreenWidth, ScreenHeight, corner, lines, xSpace, ySpace};
    // Floaters that found no slot of their own lie on the screen's edge,
    // like those beyond the last line that fits; there is nothing to tell.
    ArrangeLayout(&request, items, FloaterCount);
    for (int i = 0; i < FloaterCount; ++i)
        if (!items[i].Locked)
            MoveFloater(i, items[i].Left, items[i].Top);

    SaveFloaters();
    EndDialog(dialog, 1);
}

} // namespace

INT_PTR CALLBACK ArrangeFloatersDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        // A stored value outside the eight ids leaves every button unchecked, and OK moves nothing
        // until one is picked.
        const LONG corner = ReadIntSetting(ArrangeSection, "ArrangePos", IDC_ARRANGE_RIGHT_TOP);
        if (corner >= IDC_ARRANGE_LEFT_TOP && corner <= IDC_ARRANGE_LEFT_BOTTOM)
            CheckDlgButton(dialog, int(corner), BST_CHECKED);
        SendDlgItemMessageA(dialog, IDC_ARRANGE_COLROW, EM_LIMITTEXT, 4, 0);
        SetDlgItemInt(dialog, IDC_ARRANGE_COLROW, UINT(ReadIntSetting(ArrangeSection, "ArrangeColRow", 1)), TRUE);
        InitSpace(dialog, IDC_ARRANGE_XSPACE, IDC_ARRANGE_XSPACE_VALUE, "ArrangeXSpace");
        InitSpace(dialog, IDC_ARRANGE_YSPACE, IDC_ARRANGE_YSPACE_VALUE, "ArrangeYSpace");
        return TRUE;
    }
    // Only the message tells the two bars apart, as lParam is not looked at: a second horizontal
    // bar in this dialog would change the X spacing too.
    case WM_HSCROLL:
        ScrollSpace(dialog, IDC_ARRANGE_XSPACE, IDC_ARRANGE_XSPACE_VALUE, wParam);
        return TRUE;
    case WM_VSCROLL:
        ScrollSpace(dialog, IDC_ARRANGE_YSPACE, IDC_ARRANGE_YSPACE_VALUE, wParam);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_ARRANGE_LOCKALL:
            SetAllImmoveable(dialog, 1);
            return TRUE;
        case IDC_ARRANGE_FREEALL:
            SetAllImmoveable(dialog, 0);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case IDOK:
            Arrange(dialog);
            return TRUE;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return FALSE;
}
