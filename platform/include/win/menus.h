// Menus: menu handles and their items, the window menu of captioned
// windows, and popup menus tracked in a modal loop of their own.
#pragma once

#include "win/types.h"
#include "win/user.h"

// --- Item flags ---------------------------------------------------------
// How an item is named: by its command (searching submenus too) or by its
// place, counted from 0.
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L

#define MF_STRING 0x00000000L
#define MF_ENABLED 0x00000000L
#define MF_UNCHECKED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_BITMAP 0x00000004L
#define MF_CHECKED 0x00000008L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_HILITE 0x00000080L
#define MF_OWNERDRAW 0x00000100L
#define MF_SEPARATOR 0x00000800L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_MOUSESELECT 0x00008000L

// --- Popup tracking -----------------------------------------------------
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

// The wParam of WM_ENTERIDLE (and the code of WH_MSGFILTER hooks) while a
// menu's loop waits for input; lParam is the menu's window.
#ifndef MSGF_MENU
#define MSGF_MENU 2
#endif

#ifndef ERROR_POPUP_ALREADY_ACTIVE
#define ERROR_POPUP_ALREADY_ACTIVE 1446L
#endif
#ifndef ERROR_MENU_ITEM_NOT_FOUND
#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#endif

// --- Menus and items ----------------------------------------------------
// A handle of a destroyed menu names nothing: every call fails cleanly
// with ERROR_INVALID_MENU_HANDLE. DestroyMenu destroys the submenus too.
QAPI HMENU CreateMenu(void);
QAPI HMENU CreatePopupMenu(void);
QAPI BOOL DestroyMenu(HMENU menu);
QAPI BOOL IsMenu(HMENU menu);

// The window menu. With revert FALSE: the window's own copy, made on the
// first call with the standard entries "&Restore", "&Move", "&Size",
// "Mi&nimize", "Ma&ximize", a separator and "&Close\tAlt+F4". With revert
// TRUE: the copy is destroyed (the next call makes a fresh one) and the
// result is NULL. Entries of the standard commands that do not apply to
// the window's styles and state are greyed each time the menu opens,
// before WM_INITMENUPOPUP lets the window change them.
QAPI HMENU GetSystemMenu(HWND window, BOOL revert);

// The item: text with MF_STRING (an '&' marks the mnemonic, a tab puts
// the rest in the accelerator column), MF_SEPARATOR, or with MF_POPUP the
// submenu given as `id`. MF_BITMAP and MF_OWNERDRAW items are refused.
QAPI BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR item);
// Before the item at `position` (a place of -1 or past the end appends).
QAPI BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR item);
// Replaces the item's flags, command and text; a submenu it held is
// destroyed unless the new item keeps it.
QAPI BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR item);
// RemoveMenu leaves an item's submenu alive, DeleteMenu destroys it.
QAPI BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
QAPI BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED, as set), or -1
// when there is no such item.
QAPI BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// The previous MF_CHECKED or MF_UNCHECKED, or (DWORD)-1.
QAPI DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);

// -1 for a bad handle.
QAPI int GetMenuItemCount(HMENU menu);
// (UINT)-1 for a submenu or a place that holds no item.
QAPI UINT GetMenuItemID(HMENU menu, int position);
// The item's flags; for a submenu, its item count in the high byte.
// (UINT)-1 when there is no such item.
QAPI UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies the text (at most size - 1 bytes, zero-terminated) and returns
// its length; with no buffer or a size of 0, the whole length. 0 when
// there is no such item.
QAPI int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
QAPI HMENU GetSubMenu(HMENU menu, int position);

// Shows the menu at x, y (screen; TPM_ flags align it there, and it is
// kept on the screen) and tracks it until the user chooses or cancels.
// With TPM_RETURNCMD the result is the chosen command (0 for none);
// otherwise TRUE, and the choice reaches `window` as WM_COMMAND (or
// WM_SYSCOMMAND for a window menu) after the menu has closed, unless
// TPM_NONOTIFY is given. One menu at a time per thread.
QAPI BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND window,
                         const RECT* rect);
// Closes the menu that the calling thread is tracking.
QAPI BOOL EndMenu(void);
