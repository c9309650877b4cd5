// Graphics: device contexts, fonts, text, brushes, bitmaps and colours.
#pragma once

#include "win/types.h"

// --- Objects ------------------------------------------------------------
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

#define CLR_INVALID 0xFFFFFFFFu
#define GDI_ERROR 0xFFFFFFFFu
#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)

// Region results of the clipping calls.
#define RGN_ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

QAPI HGDIOBJ GetStockObject(int index);
// Selecting a bitmap into anything but a memory DC, or into a second DC,
// fails with NULL.
QAPI HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
QAPI HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// Refused (FALSE) while the object is selected into a DC; stock objects
// are never deleted and the call succeeds.
QAPI BOOL DeleteObject(HGDIOBJ object);
// The object's record (LOGFONTA, BITMAP, LOGBRUSH, LOGPEN); with a null
// buffer, the size of that record.
QAPI int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
QAPI DWORD GetObjectType(HGDIOBJ object);

// --- Device contexts ----------------------------------------------------
QAPI HDC CreateCompatibleDC(HDC dc);
QAPI BOOL DeleteDC(HDC dc);
QAPI int SaveDC(HDC dc);
// A positive level restores that state, a negative one counts back from
// the most recent.
QAPI BOOL RestoreDC(HDC dc, int level);

#define TRANSPARENT 1
#define OPAQUE 2
QAPI int SetBkMode(HDC dc, int mode);
QAPI int GetBkMode(HDC dc);
QAPI COLORREF SetBkColor(HDC dc, COLORREF color);
QAPI COLORREF GetBkColor(HDC dc);
QAPI COLORREF SetTextColor(HDC dc, COLORREF color);
QAPI COLORREF GetTextColor(HDC dc);

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
QAPI UINT SetTextAlign(HDC dc, UINT align);
QAPI UINT GetTextAlign(HDC dc);

QAPI BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
QAPI BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
QAPI BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);

QAPI int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
QAPI int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
QAPI int GetClipBox(HDC dc, LPRECT rect);

// GetDeviceCaps
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define COLORRES 108
#define DT_RASDISPLAY 1
#define RC_BITBLT 0x0001
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_STRETCHBLT 0x0800
QAPI int GetDeviceCaps(HDC dc, int index);

// --- Brushes and pens ---------------------------------------------------
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
} LOGBRUSH, *LPLOGBRUSH;

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

QAPI HBRUSH CreateSolidBrush(COLORREF color);
QAPI HPEN CreatePen(int style, int width, COLORREF color);

// --- Drawing ------------------------------------------------------------
// The brush of FillRect and FrameRect may also be (HBRUSH)(COLOR_x + 1).
QAPI int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
QAPI int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
QAPI BOOL InvertRect(HDC dc, const RECT* rect);
// Inverts every other pixel of the rectangle's outline; drawing it twice
// takes it away.
QAPI BOOL DrawFocusRect(HDC dc, const RECT* rect);
QAPI BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
QAPI BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// Draws from the current position up to, not including, the end point.
QAPI BOOL LineTo(HDC dc, int x, int y);
QAPI COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
QAPI COLORREF GetPixel(HDC dc, int x, int y);

#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define BDR_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define BDR_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)

#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_DIAGONAL 0x0010
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000
// Diagonal edges (BF_DIAGONAL) are not drawn: the call fails.
QAPI BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);

// --- Bitmaps and block transfers ----------------------------------------
typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *LPBITMAP;

// Raster operations: the result for each combination of pattern (brush),
// source and destination bits.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Bits: rows of `bitsPerPixel` 1 (monochrome, most significant bit first)
// or 32 (0x00RRGGBB), each row padded to a multiple of 16 bits; null bits
// give a black bitmap.
QAPI HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                          const void* bits);
// Monochrome when the DC is a memory DC that still holds its first bitmap.
QAPI HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

QAPI BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
QAPI BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                 int sourceY, DWORD rop);
// Nearest-pixel scaling.
QAPI BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                     int sourceY, int sourceWidth, int sourceHeight, DWORD rop);

// --- Fonts --------------------------------------------------------------
#define LF_FACESIZE 32

typedef struct tagLOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *LPLOGFONTA;
typedef LOGFONTA LOGFONT;

typedef struct tagTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA, *LPTEXTMETRICA;
typedef TEXTMETRICA TEXTMETRIC;

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR FW_NORMAL
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// tmPitchAndFamily: note that TMPF_FIXED_PITCH set means a variable pitch.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// lfHeight > 0 asks for that cell height (ascent + descent), < 0 for that
// character height (the cell without its internal leading), 0 for the
// default size. A face that is not installed gives the closest one.
QAPI HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                       DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                       DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                       DWORD pitchAndFamily, LPCSTR face);
QAPI HFONT CreateFontIndirectA(const LOGFONTA* font);

QAPI BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
// The face of the font that is actually drawn.
QAPI int GetTextFaceA(HDC dc, int size, LPSTR face);
QAPI BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
// How many bytes of the text fit in maxExtent, and the width up to the end
// of each byte's character.
QAPI BOOL GetTextExtentExPointA(HDC dc, LPCSTR text, int count, int maxExtent, LPINT fit,
                                LPINT widths, LPSIZE size);
QAPI BOOL GetCharWidthA(HDC dc, UINT first, UINT last, LPINT widths);

// --- Text ---------------------------------------------------------------
// Text is UTF-8; bytes that are not are drawn as a replacement mark.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
QAPI BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
QAPI BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                      UINT count, const INT* advances);

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000
// Lines break at "\r\n", "\n" and "\r", and with DT_WORDBREAK at blanks; a
// word wider than the rectangle stays whole on a line of its own.
// DT_VCENTER and DT_BOTTOM need DT_SINGLELINE. The result is the height of
// the text (with DT_VCENTER or DT_BOTTOM, the offset of its bottom from the
// rectangle's top); 0 on failure.
QAPI int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
