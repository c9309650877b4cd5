// What the controls share: the classic colours a control asks its parent
// for, grey "etched" text, glyphs drawn pixel by pixel, the parent's
// background beneath see-through controls, and small chores.
#pragma once

#include <windows.h>

#include <string>

namespace controls {

// Asks the parent for the brush and colours of `control` (message is one of
// the WM_CTLCOLOR* messages) and leaves the colours set in the DC. A parent
// that answers 0 gets the defaults: button face behind button text.
HBRUSH control_brush(HWND control, HDC dc, UINT message);

// Group boxes and frames leave their inside to what lies beneath them. They
// are marked WS_EX_TRANSPARENT, so that the siblings they overlap still
// paint, and they show their parent's background (its WM_ERASEBKGND) over
// `area`, in their own coordinates, wherever no such sibling lies.
void mark_transparent(HWND control);
void paint_parent_background(HWND control, HDC dc, const RECT& area);

// The font a control draws with: the one it was given by WM_SETFONT, else
// the system font.
HFONT font_or_default(HFONT font);

// The window's text.
std::string window_text(HWND window);

// DrawTextA for a disabled control: the text in grey over a white copy of
// itself one pixel down and to the right. The text colour is left as it was.
void draw_disabled_text(HDC dc, const std::string& text, RECT* rect, UINT format);

// One glyph: rows of equal length, one character per pixel, drawn at x, y.
// `inks` give each character its colour; a character they do not name is
// left undrawn.
struct GlyphInk {
    char key;
    COLORREF color;
};
void draw_glyph(HDC dc, int x, int y, const char* const* rows, int row_count,
                const GlyphInk* inks, int ink_count);

// WM_SETCURSOR for a control that shows the arrow: its parent has the
// first say, as for every child window.
LRESULT arrow_cursor(HWND control, WPARAM wParam, LPARAM lParam);

// The notification a control sends its parent: WM_COMMAND with its
// identifier and the code.
void notify_parent(HWND control, WORD code);

} // namespace controls
