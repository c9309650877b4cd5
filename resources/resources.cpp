/*
 * Binds resource names to the images and dialog templates compiled into the program and hands them
 * to the platform as one table in a single call.
 */
#include "resources/resources.h"

#include "resources/dialog_templates.h"

#include "resources/button_bmp.xpm"
#include "resources/floater_drag_cursor.xpm"
#include "resources/quor_icon.xpm"
#include "resources/what_icon.xpm"

namespace {

const QUOR_RESOURCE kResources[] = {
    {RT_ICON_XPM, "QuorIcon", quor_icon_xpm},
    {RT_ICON_XPM, "WhatIcon", what_icon_xpm},
    {RT_CURSOR_XPM, "FloaterDragCursor", floater_drag_cursor_xpm},
    {RT_BITMAP_XPM, "ButtonBmp", button_bmp_xpm},
    {RT_DIALOG, "ConfAppBox", &ConfAppBoxTemplate},
    {RT_DIALOG, "ConfDirBox", &ConfDirBoxTemplate},
    {RT_DIALOG, "ArrangeFloatersBox", &ArrangeFloatersBoxTemplate},
};

} // namespace

BOOL RegisterQuorvelResources(HINSTANCE instance)
{
    // The count is taken from the array, so a new row needs no other change here.
    return QuorRegisterResources(instance, kResources, UINT(sizeof kResources / sizeof kResources[0]));
}
