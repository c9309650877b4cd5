// Window text, FindWindowA, and enabling.
#include "user/window_text.h"

#include "display/display.h"
#include "kernel/thread_identity.h"
#include "user/foreign_window.h"
#include "user/native_window.h"
#include "user/paint_regions.h"
#include "user/thread_queue.h"
#include "user/window_class.h"
#include "user/window_table.h"
#include "user/window_tree.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace user {

void store_window_text(Window* w, LPCSTR text)
{
    w->text = text ? text : "";
    if (w->is_top_level())
        native::sync_title(w);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; testing for nonzero
    // would also take a window that has only a border.
    if ((w->style & WS_CAPTION) == WS_CAPTION && w->visible) {
        // The lock is held here, so the frame is only marked as pending and the window's queue
        // signalled, instead of painting at once.
        w->frame_pending = true;
        if (w->queue)
            w->queue->signal();
    }
}

} // namespace user

using namespace user;

namespace {

// Another thread's window answers from its record, as the platform does,
// so that asking never waits on a busy thread.
bool own_thread(HWND window, std::string* text)
{
    WmLock lock = lock_wm();
    Window* w = live_window(window);
    if (!w)
        return false;
    // A window without a queue is also asked by message. The text is filled in only on the path
    // below.
    if (w->thread_id == current_thread_id() || !w->queue)
        return true;
    *text = w->text;
    // False also means that the window has gone since the caller's IsWindow check. The text is
    // then still empty, so the caller reports a length of 0.
    return false;
}

} // namespace

QAPI int GetWindowTextA(HWND window, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Terminated before anything can fail, so the caller finds an empty string even for a bad
    // handle.
    buffer[0] = '\0';
    std::string text;
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // own_thread has released the lock by the time it returns, so the window procedure runs
    // without it.
    if (own_thread(window, &text))
        return int(SendMessageA(window, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
    // The size includes the terminator: with size 5, "Notepad" is cut to "Note" and the result is
    // 4.
    size_t count = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return int(count);
}

QAPI int GetWindowTextLengthA(HWND window)
{
    std::string text;
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (own_thread(window, &text))
        return int(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
    return int(text.size());
}

QAPI BOOL SetWindowTextA(HWND window, LPCSTR text)
{
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Unlike reading, setting is sent as a message whichever thread owns the window, so its
    // procedure sees WM_SETTEXT and its answer decides the result.
    return SendMessageA(window, WM_SETTEXT, 0, LPARAM(text)) ? TRUE : FALSE;
}

QAPI HWND FindWindowA(LPCSTR className, LPCSTR windowName)
{
    WmLock lock = lock_wm();
    // Children are in z-order, so the topmost match wins. A null class or title matches
    // everything; with both null the first window not being destroyed is returned.
    for (Window* w : desktop_window()->children) {
        if (w->destroying)
            continue;
        if (className) {
            bool same = IS_INTRESOURCE(className) ? w->window_class->atom == LOWORD(className)
                                                  : strcasecmp(w->window_class->name.c_str(), className) == 0;
            if (!same)
                continue;
        }
        if (windowName && strcasecmp(w->text.c_str(), windowName) != 0)
            continue;
        return w->handle;
    }
    lock.unlock();
    // Then other programs' windows on the display; they know no atoms of
    // ours.
    display::ForeignWindow found;
    bool by_name = !className || !IS_INTRESOURCE(className);
    if (by_name && display::backend().find_foreign_window(className, windowName, &found)) {
        if (HWND other = foreign_handle(found.native))
            return other;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

QAPI BOOL EnableWindow(HWND window, BOOL enable)
{
    bool was_disabled;
    bool changed;
    {
        WmLock lock = lock_wm();
        Window* w = live_window(window);
        if (!w)
            return FALSE;
        was_disabled = (w->style & WS_DISABLED) != 0;
        // A change is needed when the window is disabled and should be enabled, or the reverse.
        // Disabled with enable TRUE compares true with true and changes; enabled with enable TRUE
        // compares false with true and does nothing.
        changed = was_disabled == bool(enable);
        if (changed) {
            if (enable)
                w->style &= ~DWORD(WS_DISABLED);
            else
                w->style |= WS_DISABLED;
        }
    }
    // Done after the style bit is set and the lock released, since moving the focus sends messages
    // to window procedures.
    if (changed && !enable) {
        // The focus does not stay on a disabled window or inside one.
        HWND focus = GetFocus();
        if (focus && (focus == window || IsChild(window, focus)))
            SetFocus(nullptr);
    }
    if (changed)
        SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // The earlier state, not success: nonzero means the window was disabled before. An unknown
    // handle gives FALSE too, told apart by the last error.
    return was_disabled;
}

QAPI BOOL IsWindowEnabled(HWND window)
{
    WmLock lock = lock_wm();
    Window* w = window_from_handle(window);
    return w && !(w->style & WS_DISABLED);
}
