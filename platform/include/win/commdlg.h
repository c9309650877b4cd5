// The common dialogs: choosing a file to open and choosing a font.
#pragma once

#include "win/types.h"
#include "win/user.h"
#include "win/gdi.h"

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR (*LPCFHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// --- Opening a file -------------------------------------------------------
// lpstrFilter holds pairs of zero-terminated texts, a description and its
// patterns ("*.txt;*.doc"), with an empty text after the last pair.
// nFilterIndex is the 1-based pair shown first (0 or one past the end:
// the first) and the pair shown last on return. lpstrFile gives the name
// the dialog starts with (its directory is where the dialog starts; else
// lpstrInitialDir, else the current directory) and receives the full path
// of the chosen file; lpstrFileTitle, when given, its name alone.
// nFileOffset and nFileExtension are the offsets of the name and of the
// extension (after the dot) in lpstrFile: the extension's offset is that
// of the terminating zero for a name without a dot, and 0 for a name that
// ends in one. lpstrDefExt, when given, is added to a typed name that has
// no extension. lpstrCustomFilter, hooks and templates are not offered:
// those members and flags are ignored.
typedef struct tagOFNA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} OPENFILENAMEA, *LPOPENFILENAMEA;
typedef OPENFILENAMEA OPENFILENAME;

// OFN_READONLY ticks the "Read only" box at the start and tells on return
// whether it was ticked. Unless OFN_NOCHANGEDIR is given, the current
// directory becomes the chosen file's directory.
#define OFN_READONLY 0x00000001
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000

// TRUE with the chosen file; FALSE when the user cancels (lpstrFile is left
// as it was) or the dialog fails (CommDlgExtendedError says why).
//
// Patterns are matched without regard to case, "*.*" matches every file,
// whether its name has a dot or not, and "*.exe" also matches every file
// that may be executed. Names that begin with a dot are not listed, but
// may be typed. Typed text is a pattern when it holds '*' or '?', a folder
// to go to when it names one ("~" is the home folder), and else the file.
QAPI BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn);

// --- Choosing a font ------------------------------------------------------
// The dialog offers the installed families (a classic face that stands for
// one is shown as that family), four styles, the usual point sizes (any
// from 1 to 999, in tenths, may be typed) and, with CF_EFFECTS, underline
// and strike-out. On return *lpLogFont holds the choice with a negative
// (character) height for the point size at the screen's LOGPIXELSY,
// weight FW_NORMAL or FW_BOLD, and the pitch and family of the face;
// iPointSize is the size in tenths of a point and nFontType tells the
// style. rgbColors is left as it is.
typedef struct tagCHOOSEFONTA {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LPLOGFONTA lpLogFont;
    INT iPointSize;
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPCFHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    HINSTANCE hInstance;
    LPSTR lpszStyle;
    WORD nFontType;
    WORD wReserved;
    INT nSizeMin;
    INT nSizeMax;
} CHOOSEFONTA, *LPCHOOSEFONTA;
typedef CHOOSEFONTA CHOOSEFONT;

// Only screen fonts exist here; CF_PRINTERFONTS alone finds none.
// CF_INITTOLOGFONTSTRUCT starts from *lpLogFont (else from the default
// face, regular, 10 points). CF_FORCEFONTEXIST refuses a typed face that
// is not installed.
#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_BOTH (CF_SCREENFONTS | CF_PRINTERFONTS)
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_EFFECTS 0x00000100
#define CF_FORCEFONTEXIST 0x00010000

#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400
#define SCREEN_FONTTYPE 0x2000
#define PRINTER_FONTTYPE 0x4000
#define SIMULATED_FONTTYPE 0x8000

// TRUE with the chosen font; FALSE when the user cancels (nothing is
// changed) or the dialog fails.
QAPI BOOL ChooseFontA(LPCHOOSEFONTA chooseFont);

// --- Errors ---------------------------------------------------------------
// Why the last common dialog of the calling thread returned FALSE; 0 when
// the user cancelled it.
QAPI DWORD CommDlgExtendedError(void);

#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_MEMALLOCFAILURE 0x0009
#define CFERR_NOFONTS 0x2001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003
