// What the application and folder dialogs share: the entry behind the
// dialog, the title and icon fields with their checks, "Browse icon" and
// the ways a dialog ends.
#pragma once

#include "shell/app_entry.h"

#include <windows.h>

// Keeps the entry with the dialog, limits the text edits to what the
// entry's fields hold and fills the title, icon file and icon number.
void StartEntryDialog(HWND dialog, AppEntry* entry);
// The entry kept with the dialog; null before it starts.
AppEntry* DialogEntry(HWND dialog);
// Limits a text edit to the length of an entry's field.
void LimitEntryField(HWND dialog, int id);

// Writes the title and the icon fields into the entry. False, after the
// message and with the focus in the edit at fault, when the icon file has
// no icons or the number is not one of them.
bool ReadTitleAndIcon(HWND dialog, AppEntry* entry);

// "Browse icon": a file through the open-file dialog, then its icon
// through the icon browser.
void BrowseIcon(HWND dialog);

void EndEntryDialog(HWND dialog, INT_PTR result);
// Marks the entry deleted for the caller, who asks and removes it.
void DeleteEntry(HWND dialog, AppEntry* entry);
