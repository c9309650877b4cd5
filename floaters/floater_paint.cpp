/*
 * Draws a floater's icon on its button face, and its caption on the desktop colour, into the
 * device context that the caller supplies.
 */
#include "floaters/floaters.h"

#include "shell/font_metrics.h"
#include "shell/text_parse.h"

void PaintFloaterIcon(int index, HDC dc)
{
    HDC faceDc = CreateCompatibleDC(dc);
    if (faceDc) {
        HGDIOBJ old = SelectObject(faceDc, ButtonFace);
        BitBlt(dc, 0, 0, FloaterWidth, FloaterHeight, faceDc, 0, 0, SRCCOPY);
        SelectObject(faceDc, old);
        DeleteDC(faceDc);
    }
    DrawIcon(dc, 2, 2, Floaters[index].Icon);
}

void PaintFloaterCaption(int index, HDC dc)
{
    AppEntry* entry = &Floaters[index];
    COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
    RECT rect;
    GetClientRect(entry->CaptionWindow, &rect);
    HBRUSH brush = CreateSolidBrush(desktop);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);

    HGDIOBJ oldFont = SelectObject(dc, CaptionFont);
    SetBkMode(dc, TRANSPARENT);
    // The sum runs to 765, so 382 is about half: a desktop of 0, 128, 128 gives 256 and white
    // text, 192, 192, 192 gives 576 and black.
    int sum = GetRValue(desktop) + GetGValue(desktop) + GetBValue(desktop);
    SetTextColor(dc, sum < 382 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    char text[EntryTextSize];
    UnescapeCaption(text, entry->Title);
    DrawTextA(dc, text, -1, &rect, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}
