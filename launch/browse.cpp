/*
 * Shows the open-file dialog over one pair of shared buffers, so each choice replaces the last.
 * The lists here are meant for the fileTypes parameter, and the path is read from BrowseFileName
 * after a true result.
 */
#include "launch/browse.h"

char BrowseFileName[BrowseBufferSize];
char BrowseFileTitle[BrowseBufferSize];

// The literal's own zero ends the list.
const char ProgramFileTypes[] = "Exe Files (*.exe)\0*.exe\0"
                                "Pif Files (*.pif)\0*.pif\0"
                                "Bat Files (*.bat)\0*.bat\0"
                                "Com Files (*.com)\0*.com\0"
                                "All Files (*.*)\0*.*\0";
const char IconFileTypes[] = "Ico Files (*.ico)\0*.ico\0"
                             "Exe Files (*.exe)\0*.exe\0"
                             "Dll Files (*.dll)\0*.dll\0"
                             "All Files (*.*)\0*.*\0";

bool BrowseForFile(LPCSTR title, LPCSTR fileTypes, HWND owner)
{
    OPENFILENAMEA dialog {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = fileTypes;
    // The index counts from 1, so the first pair of the list is preselected.
    dialog.nFilterIndex = 1;
    // The dialog reads this buffer before writing it, so it must hold a terminated text on entry.
    dialog.lpstrFile = BrowseFileName;
    dialog.nMaxFile = sizeof BrowseFileName;
    dialog.lpstrFileTitle = BrowseFileTitle;
    dialog.nMaxFileTitle = sizeof BrowseFileTitle;
    dialog.lpstrTitle = title;
    // The chosen path is kept as it is: file names differ by case here.
    return GetOpenFileNameA(&dialog) != FALSE;
}
