/*
 * Turns a screen point into a hit-test code by making it relative to the window's corner and
 * asking hit_code about a layout computed under the lock.
 */
#include "user/nonclient.h"
#include "user/nonclient_layout.h"
#include "user/wm_lock.h"

namespace user::nc {

LRESULT hit_test(Window* window, POINT screen)
{
    if (!window)
        return HTNOWHERE;
    WmLock lock = lock_wm();
    RECT rect = screen_rect_of(window);
    Layout layout = layout_for(window->style, window->ex_style, rect.right - rect.left,
                               rect.bottom - rect.top);
    return hit_code(layout, window->style, POINT { screen.x - rect.left, screen.y - rect.top });
}

} // namespace user::nc
