/*
 * Ties the compiled-in XPM images to the standard icon and cursor identifiers and hands them out
 * as one constant resource table.
 */
#include "gdi/images/system_images.h"

#include "gdi/images/cursor_arrow.xpm"
#include "gdi/images/cursor_cross.xpm"
#include "gdi/images/cursor_ibeam.xpm"
#include "gdi/images/cursor_no.xpm"
#include "gdi/images/cursor_size_all.xpm"
#include "gdi/images/cursor_size_nesw.xpm"
#include "gdi/images/cursor_size_ns.xpm"
#include "gdi/images/cursor_size_nwse.xpm"
#include "gdi/images/cursor_size_we.xpm"
#include "gdi/images/cursor_uparrow.xpm"
#include "gdi/images/cursor_wait.xpm"
#include "gdi/images/icon_application.xpm"
#include "gdi/images/icon_exclamation.xpm"
#include "gdi/images/icon_hand.xpm"
#include "gdi/images/icon_information.xpm"
#include "gdi/images/icon_question.xpm"

namespace {

// A row holds a resource type, an identifier and the image data; the type is what tells icon rows
// from cursor rows. IDI_ASTERISK is served by the information image.
const QUOR_RESOURCE kSystemImages[] = {
    {RT_ICON_XPM, IDI_APPLICATION, icon_application_xpm},
    {RT_ICON_XPM, IDI_HAND, icon_hand_xpm},
    {RT_ICON_XPM, IDI_QUESTION, icon_question_xpm},
    {RT_ICON_XPM, IDI_EXCLAMATION, icon_exclamation_xpm},
    {RT_ICON_XPM, IDI_ASTERISK, icon_information_xpm},
    {RT_CURSOR_XPM, IDC_ARROW, cursor_arrow_xpm},
    {RT_CURSOR_XPM, IDC_IBEAM, cursor_ibeam_xpm},
    {RT_CURSOR_XPM, IDC_WAIT, cursor_wait_xpm},
    {RT_CURSOR_XPM, IDC_CROSS, cursor_cross_xpm},
    {RT_CURSOR_XPM, IDC_UPARROW, cursor_uparrow_xpm},
    {RT_CURSOR_XPM, IDC_SIZENWSE, cursor_size_nwse_xpm},
    {RT_CURSOR_XPM, IDC_SIZENESW, cursor_size_nesw_xpm},
    {RT_CURSOR_XPM, IDC_SIZEWE, cursor_size_we_xpm},
    {RT_CURSOR_XPM, IDC_SIZENS, cursor_size_ns_xpm},
    {RT_CURSOR_XPM, IDC_SIZEALL, cursor_size_all_xpm},
    {RT_CURSOR_XPM, IDC_NO, cursor_no_xpm},
};

} // namespace

// The length comes from the array itself, so a row added to the table is counted without further
// change. The count is written unconditionally, so its pointer must not be null; the table is
// static and not the caller's to free.
const QUOR_RESOURCE* system_images(UINT* count)
{
    *count = UINT(sizeof kSystemImages / sizeof kSystemImages[0]);
    return kSystemImages;
}
