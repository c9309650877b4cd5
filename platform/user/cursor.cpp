/*
 * Tracks where the pointer is, which cursor is selected and how often it was hidden or shown, all
 * in one state behind one mutex. Changes of cursor or show count go through a single update that
 * hands the display an image only when it differs from the last one. The position is asked of the
 * display once; from then on the stored value is the answer, so whoever learns of a move has to
 * store it.
 */
#include "user/cursor.h"
#include "display/display.h"
#include "gdi/icon.h"

#include <algorithm>
#include <mutex>

namespace user::input {

namespace {

struct CursorState {
    std::mutex mutex;
    POINT position { 0, 0 };
    bool position_known = false;
    HCURSOR cursor = nullptr;
    int show_count = 0;
    cairo_surface_t* shown_image = nullptr;  // what the display was given last
    bool shown_set = false;
    cairo_surface_t* blank = nullptr;
};

// Allocated once and never destroyed, so it stays usable while other static objects are torn down
// at exit.
CursorState& state()
{
    static CursorState* the = new CursorState;
    return *the;
}

// An image with nothing in it: the pointer hidden.
cairo_surface_t* blank_image(CursorState& s)
{
    if (!s.blank)
        s.blank = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    return s.blank;
}

// Gives the display the image the cursor and the show count call for,
// when that changed. Call with the state's mutex held.
void update_display(CursorState& s)
{
    cairo_surface_t* image = nullptr;
    POINT hot_spot { 0, 0 };
    // A negative count hides the pointer whatever the cursor; a null cursor hides it whatever the
    // count.
    if (s.show_count < 0 || !s.cursor) {
        image = blank_image(s);
    } else if (const gdi::IconImage* icon = gdi::icon_image(s.cursor)) {
        image = icon->surface;
        hot_spot = icon->hot_spot;
    } else {
        image = blank_image(s);
    }
    if (s.shown_set && s.shown_image == image)
        return;
    s.shown_image = image;
    s.shown_set = true;
    display::backend().set_cursor(image, hot_spot);
}

} // namespace

POINT cursor_position()
{
    CursorState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.position_known) {
        s.position = display::backend().pointer_position();
        s.position_known = true;
    }
    return s.position;
}

void set_cursor_position(POINT screen)
{
    CursorState& s = state();
    std::lock_guard lock(s.mutex);
    s.position = screen;
    s.position_known = true;
}

} // namespace user::input

using namespace user::input;

QAPI HCURSOR SetCursor(HCURSOR cursor)
{
    CursorState& s = state();
    std::lock_guard lock(s.mutex);
    HCURSOR previous = s.cursor;
    // A handle without an image is refused before anything changes. Null passes, and hides the
    // pointer.
    if (cursor && !gdi::icon_image(cursor)) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return previous;
    }
    s.cursor = cursor;
    update_display(s);
    return previous;
}

QAPI HCURSOR GetCursor(void)
{
    CursorState& s = state();
    std::lock_guard lock(s.mutex);
    return s.cursor;
}

QAPI int ShowCursor(BOOL show)
{
    CursorState& s = state();
    std::lock_guard lock(s.mutex);
    // The calls add up: from 0, two hides give -2, and one show then gives -1, which is still
    // hidden.
    s.show_count += show ? 1 : -1;
    update_display(s);
    return s.show_count;
}

QAPI BOOL GetCursorPos(LPPOINT point)
{
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *point = cursor_position();
    return TRUE;
}

QAPI BOOL SetCursorPos(int x, int y)
{
    POINT screen { x, y };
    // The last pixel is size - 1: on a screen 1920 wide, x = 5000 becomes 1919 and x = -5 becomes
    // 0.
    SIZE size = display::backend().screen_size();
    // The pointer stays on the screen.
    screen.x = std::max<LONG>(0, std::min<LONG>(screen.x, size.cx - 1));
    screen.y = std::max<LONG>(0, std::min<LONG>(screen.y, size.cy - 1));
    set_cursor_position(screen);
    display::backend().warp_pointer(screen);
    return TRUE;
}
