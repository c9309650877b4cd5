// The dialog manager and message boxes: dialog templates, the "#32770"
// class, modal and modeless dialogs, the dialog keyboard and the helpers
// that reach a dialog's controls by identifier.
#pragma once

#include "win/types.h"
#include "win/user.h"

typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// --- Templates ----------------------------------------------------------
// A dialog template is a C++ table, registered as an RT_DIALOG resource
// (win/resources.h) whose data points to a QUOR_DLGTEMPLATE. Positions and
// sizes are in dialog units: a quarter of the font's average character
// width across, an eighth of its height down.
//
// An item's control is created with WS_CHILD | WS_VISIBLE added to its
// style (hide one in WM_INITDIALOG if it must start hidden). The class is
// a name ("Button", "Edit", "Static", "ListBox", "ComboBox", "ScrollBar" or
// a class of the program); the text of an SS_ICON static names the icon
// resource of the dialog's instance ("#12" for a number). Identifier -1
// (IDC_STATIC) is the usual one for items that nothing refers to.
typedef struct tagQUOR_DLGITEM {
    LPCSTR className;
    LPCSTR text;
    int id;
    DWORD style;
    DWORD exStyle;
    short x;
    short y;
    short cx;
    short cy;
} QUOR_DLGITEM;

// The dialog's style and extended style (WS_ and DS_ flags; WS_VISIBLE
// shows a modeless dialog once WM_INITDIALOG is done), its caption, its
// font (face and point size; no face: the system font), its place and the
// size of its client area, and the items in tab order.
typedef struct tagQUOR_DLGTEMPLATE {
    DWORD style;
    DWORD exStyle;
    LPCSTR caption;
    LPCSTR fontFace;
    WORD pointSize;
    short x;
    short y;
    short cx;
    short cy;
    const QUOR_DLGITEM* items;
    UINT itemCount;
} QUOR_DLGTEMPLATE;

#define IDC_STATIC (-1)

// Dialog styles. Without DS_CENTER or DS_ABSALIGN, x and y are relative
// to the client area of the owner (the screen without one); DS_CENTER
// centres the dialog over its owner, or on the screen when it has none or
// the owner is hidden or minimised. Either way the dialog is kept on the
// screen.
#define DS_ABSALIGN 0x0001L
#define DS_SYSMODAL 0x0002L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_LOCALEDIT 0x0020L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_NOIDLEMSG 0x0100L
#define DS_SETFOREGROUND 0x0200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L

// --- The dialog window --------------------------------------------------
// The window extra bytes of a dialog: the slots below, and one of the
// dialog manager's own after them. A class of the program whose procedure
// calls DefDlgProcA gives cbWndExtra = DLGWINDOWEXTRA.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC (DWLP_MSGRESULT + (int)sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + (int)sizeof(DLGPROC))
#define DLGWINDOWEXTRA (DWLP_USER + (int)sizeof(LONG_PTR) + (int)sizeof(void*))

// The dialog manager's messages.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
// The high word of DM_GETDEFID's answer when there is a default button.
#define DC_HASDEFID 0x534B

// The dialog procedure answers TRUE for a message it handled and FALSE to
// leave it to the dialog's default handling. For most messages the result
// of the message is then DWLP_MSGRESULT (set it with SetWindowLongPtrA just
// before returning); for WM_INITDIALOG, WM_CTLCOLOR*, WM_QUERYDRAGICON and
// the list-box item messages it is the procedure's own answer.
//
// The default handling: the background and WM_CTLCOLOR* in the classic
// colours (button face behind statics and buttons, window colour behind
// edits and lists), WM_CLOSE posts WM_COMMAND IDCANCEL (unless an IDCANCEL
// control is disabled), the focus is remembered when the dialog is
// deactivated and put back when it is activated again, WM_NEXTDLGCTL,
// DM_GETDEFID and DM_SETDEFID.
QAPI LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// --- Creating and ending dialogs ----------------------------------------
// Modal dialogs: the dialog is created with its controls (each given the
// dialog's font with WM_SETFONT), hears WM_INITDIALOG (wParam: the first
// WS_TABSTOP control; lParam: param) and, when the procedure answers TRUE,
// the focus goes to that control. The owner's top-level window is disabled
// while the dialog runs and enabled again before it is reactivated. The
// dialog's own loop takes every message of the thread (and so answers
// every message sent to it) and passes the dialog's keyboard through
// IsDialogMessageA. The result is EndDialog's; -1 when the template is
// not found or the dialog cannot be created. A WM_QUIT ends the dialog
// with 0 and stays in the queue for the thread's own loop.
QAPI INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                             LPARAM param);
QAPI INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const QUOR_DLGTEMPLATE* dialogTemplate,
                                     HWND owner, DLGPROC proc, LPARAM param);
#define DialogBoxA(instance, name, owner, proc) DialogBoxParamA(instance, name, owner, proc, 0)

// Modeless dialogs: the same creation, then shown if the template has
// WS_VISIBLE. The program's loop passes the dialog's messages through
// IsDialogMessageA and ends it with DestroyWindow. NULL on failure.
QAPI HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                             LPARAM param);
QAPI HWND CreateDialogIndirectParamA(HINSTANCE instance, const QUOR_DLGTEMPLATE* dialogTemplate,
                                     HWND owner, DLGPROC proc, LPARAM param);
#define CreateDialogA(instance, name, owner, proc) CreateDialogParamA(instance, name, owner, proc, 0)

// Ends a modal dialog with the result once control returns to its loop: the
// owner is enabled and the dialog hidden at once. FALSE (and no harm) for
// a window that is no dialog.
QAPI BOOL EndDialog(HWND dialog, INT_PTR result);

// --- The dialog keyboard ------------------------------------------------
// Handles a message for the dialog or one of its controls, translating and
// dispatching it as needed, and answers TRUE; FALSE for a message of any
// other window, which the caller handles itself. Tab and Shift+Tab move
// through the WS_TABSTOP controls, the arrows within a group (a radio
// button they reach is clicked), Alt+letter (or the letter alone where the
// focus control takes no characters) clicks the button whose '&' letter it
// is or moves to the control after a static that has it, Enter presses the
// focused push button or else the default one (IDOK when there is none),
// and Escape sends WM_COMMAND IDCANCEL. A control that answers
// WM_GETDLGCODE with DLGC_WANTTAB, DLGC_WANTARROWS, DLGC_WANTCHARS or
// DLGC_WANTALLKEYS keeps those keys. An edit that takes the focus this
// way has its whole text selected.
QAPI BOOL IsDialogMessageA(HWND dialog, LPMSG msg);

// The next (or previous) WS_TABSTOP control after `control`, wrapping
// round; from the start (or the end) for a null control. Hidden and
// disabled controls are skipped. `control` itself when it is the only one.
QAPI HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The same within the control's group: from the WS_GROUP control at or
// before it up to the next WS_GROUP control.
QAPI HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Dialog units of the dialog's font to pixels.
QAPI BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The system font's base units: the width in the low word, the height in the high.
QAPI LONG GetDialogBaseUnits(void);

// --- Controls by identifier ---------------------------------------------
QAPI HWND GetDlgItem(HWND dialog, int id);
QAPI LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
QAPI BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
QAPI UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
// The number as decimal text, signed or not.
QAPI BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The control's text as a decimal number: blanks before and after it are
// allowed, a minus sign only when signed. Text that is no number or does
// not fit (INT_MIN to INT_MAX signed, 0 to UINT_MAX unsigned) gives 0 and
// FALSE in *translated (which may be null).
QAPI UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
QAPI BOOL CheckDlgButton(HWND dialog, int id, UINT check);
QAPI UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `checkId` and unchecks the other radio buttons with identifiers
// from firstId to lastId.
QAPI BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

// --- Message boxes ------------------------------------------------------
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_TYPEMASK 0x0000000FL

#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONMASK 0x000000F0L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK

#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFMASK 0x00000F00L

#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_MODEMASK 0x00003000L

#define MB_NOFOCUS 0x00008000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// A modal box of class "#32770" with the text (wrapped to at most about
// five eighths of the screen's width, its own line breaks kept), the icon
// at the left and the buttons centred below; it may run on any thread.
// The owner's top-level window is disabled while it shows (no owner: none
// is). Escape answers IDCANCEL when there is a Cancel button and IDOK for
// a lone OK; otherwise only a button ends it. MB_SYSTEMMODAL and
// MB_TOPMOST keep it above other windows. 0 when the box cannot be made.
QAPI int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

#ifndef ERROR_WINDOW_NOT_DIALOG
#define ERROR_WINDOW_NOT_DIALOG 1420L
#endif
#ifndef ERROR_CONTROL_ID_NOT_FOUND
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#endif
#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#endif
