// The values measured or read once at start-up and shared by the whole
// shell: the caption font, the wait cursor, the screen and the icon
// spacing of the folder windows.
#pragma once

#include <windows.h>

extern HFONT CaptionFont;
extern HCURSOR WaitCursor;
extern LONG ScreenWidth;
extern LONG ScreenHeight;
extern LONG EighthInchX;
extern LONG EighthInchY;
extern LONG XSpace;
extern LONG YSpace;

// Creates the caption font from section "QuorFont" (the stock ANSI_VAR_FONT
// when that fails), takes the wait cursor, measures the screen and reads
// the icon spacing, writing the defaults back where a spacing key is
// missing or not a number. Always succeeds.
BOOL LoadFontAndMetrics();

// Deletes the caption font unless it is missing or the stock fallback.
void FreeCaptionFont();
