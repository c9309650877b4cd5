// Resources: the named icons, cursors, bitmaps, strings and dialog templates
// that each module registers, and the icons and cursors made from them.
#pragma once

#include "win/types.h"

// --- Registered resources -------------------------------------------------
// The kinds of resource a module can register. Images are XPM text: `data`
// points to the image's lines (const char* const*), as an XPM file declares
// them. A string's data is its text; a dialog template's belongs to the
// dialog manager.
#define RT_CURSOR_XPM 1
#define RT_BITMAP_XPM 2
#define RT_ICON_XPM 3
#define RT_DIALOG 5
#define RT_STRING 6

// One resource: `name` is text, compared without regard to case, or a number
// made with MAKEINTRESOURCE. String resources are named by number.
typedef struct tagQUOR_RESOURCE {
    UINT type;
    LPCSTR name;
    const void* data;
} QUOR_RESOURCE;

// Registers a module's resources (a program passes GetModuleHandleA(NULL)).
// The entries are copied, the data they point to is not: it must stay for
// the module's lifetime. Registering again adds to the module's resources,
// an entry of the same type and name replacing the earlier one.
QAPI BOOL QuorRegisterResources(HINSTANCE module, const QUOR_RESOURCE* table, UINT count);

// --- The platform's own icons and cursors (module NULL) -------------------
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)

#ifndef ERROR_INVALID_ICON_HANDLE
#define ERROR_INVALID_ICON_HANDLE 1414L
#endif

// --- Loading --------------------------------------------------------------
// Icons and cursors that these load are shared: loading the same resource
// again gives the same handle, and they live as long as the process;
// DestroyIcon and DestroyCursor leave them alone. Icons come out at
// SM_CXICON by SM_CYICON; a cursor keeps its size and its hot spot.
QAPI HICON LoadIconA(HINSTANCE instance, LPCSTR name);
QAPI HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// A new bitmap each time; the caller deletes it with DeleteObject.
QAPI HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
// Copies string `id` into the buffer, cut to size - 1 bytes (never inside a
// character), and returns the number of bytes copied; 0 when there is none.
QAPI int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// --- Icons and cursors ----------------------------------------------------
typedef struct _ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

QAPI BOOL DestroyIcon(HICON icon);
QAPI BOOL DestroyCursor(HCURSOR cursor);
// A private copy, which the caller destroys.
QAPI HICON CopyIcon(HICON icon);
// The icon's hot spot (the middle for an icon) and two new bitmaps that the
// caller deletes: the colour image, and the mask (black where the image is
// opaque, white where it is transparent).
QAPI BOOL GetIconInfo(HICON icon, PICONINFO info);
// An icon or cursor from a colour bitmap and a mask. A colour bitmap that
// carries transparency of its own keeps it; otherwise the white of the mask
// is transparent. A colour bitmap is required.
QAPI HICON CreateIconIndirect(PICONINFO info);

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008

// Draws the icon with its transparency at SM_CXICON by SM_CYICON.
QAPI BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Width and height 0 mean the image's own size, or SM_CXICON/SM_CYICON with
// DI_DEFAULTSIZE. A background brush fills the rectangle first. Only one
// frame exists, so `step` is ignored.
QAPI BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                     HBRUSH background, UINT flags);
