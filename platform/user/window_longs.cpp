// GetWindowLong and SetWindowLong: the window's fields by index, and its
// extra bytes at offsets from 0.
#include "user/native_window.h"
#include "user/window_table.h"
#include "user/window_tree.h"
#include "user/z_order.h"

#include <cstring>

namespace user {

namespace {

bool extra_fits(const Window* w, int index, size_t size)
{
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    // With 8 extra bytes a 4-byte value fits at offset 4 but not at 5.
    return index >= 0 && size_t(index) + size <= w->extra.size();
}

LONG_PTR read_extra(const Window* w, int index, size_t size)
{
    // The offset need not be aligned, hence memcpy in place of a pointer cast. The 4-byte value is
    // sign-extended on its way to LONG_PTR.
    if (size == sizeof(LONG)) {
        LONG value;
        std::memcpy(&value, w->extra.data() + index, sizeof value);
        return value;
    }
    LONG_PTR value;
    std::memcpy(&value, w->extra.data() + index, sizeof value);
    return value;
}

void write_extra(Window* w, int index, size_t size, LONG_PTR value)
{
    // Only the requested width is written, so a 4-byte store leaves the extra bytes after it
    // alone.
    if (size == sizeof(LONG)) {
        LONG narrow = LONG(value);
        std::memcpy(w->extra.data() + index, &narrow, sizeof narrow);
    } else {
        std::memcpy(w->extra.data() + index, &value, sizeof value);
    }
}

LONG_PTR get_long(HWND window, int index, size_t size)
{
    WmLock lock = lock_wm();
    Window* w = live_window(window);
    if (!w)
        return 0;
    // The size matters for the extra bytes only; named fields come back whole, and GetWindowLongA
    // narrows them afterwards.
    switch (index) {
    case GWL_STYLE:
        // The cast through LONG sign-extends, so a style with its top bit set reads as a negative
        // number in the wide variant too.
        return LONG(w->style);
    case GWL_EXSTYLE:
        return LONG(w->ex_style);
    case GWLP_WNDPROC:
        return LONG_PTR(w->proc);
    case GWLP_HINSTANCE:
        return LONG_PTR(w->instance);
    case GWLP_USERDATA:
        return w->user_data;
    case GWLP_ID:
        return w->id;
    case GWLP_HWNDPARENT:
        // A child answers with its parent; any other window answers with its owner, or 0 if it has
        // none.
        if (w->is_child())
            return LONG_PTR(w->parent->handle);
        return w->owner ? LONG_PTR(w->owner->handle) : 0;
    default:
        if (!extra_fits(w, index, size)) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        return read_extra(w, index, size);
    }
}

void set_style(Window* w, DWORD style)
{
    // Visibility is held twice, as the WS_VISIBLE bit and as the `visible` flag, and the two must
    // change together. The native window is told only when the flag really changes.
    bool visible = (style & WS_VISIBLE) != 0;
    w->style = style;
    if (visible != w->visible) {
        w->visible = visible;
        if (w->is_top_level())
            native::sync_visible(w);
    }
}

LONG_PTR set_long(HWND window, int index, size_t size, LONG_PTR value)
{
    // The lock is held for the whole exchange, so the old value returned is the one that was
    // replaced. A result of 0 can be a failure or a previous value of 0.
    WmLock lock = lock_wm();
    Window* w = live_window(window);
    if (!w)
        return 0;
    if (w == desktop_window()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    LONG_PTR old;
    switch (index) {
    case GWL_STYLE:
        old = LONG(w->style);
        set_style(w, DWORD(value));
        return old;
    case GWL_EXSTYLE:
        old = LONG(w->ex_style);
        w->ex_style = DWORD(value);
        // accepts_files mirrors the WS_EX_ACCEPTFILES bit; it is flipped only where the two
        // differ, so rewriting the same style does not reach the native window.
        if (w->accepts_files != ((w->ex_style & WS_EX_ACCEPTFILES) != 0)) {
            w->accepts_files = !w->accepts_files;
            if (w->is_top_level())
                native::sync_accepts_files(w);
        }
        return old;
    case GWLP_WNDPROC:
        if (!value) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        old = LONG_PTR(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWLP_HINSTANCE:
        old = LONG_PTR(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_USERDATA:
        old = w->user_data;
        w->user_data = value;
        return old;
    case GWLP_ID:
        old = w->id;
        w->id = value;
        return old;
    case GWLP_HWNDPARENT: {
        // For a top-level window this sets its owner.
        if (w->is_child()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        old = w->owner ? LONG_PTR(w->owner->handle) : 0;
        Window* owner = value ? window_from_handle(handle_from_value(uintptr_t(value))) : nullptr;
        if (value && !owner) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // Owners are top-level windows, so a child given as owner stands for the top-level window
        // it sits in.
        owner = owner ? top_level_of(owner) : nullptr;
        // The owner chain must stay free of loops. If A owns B, making B the owner of A walks from
        // B up to A, meets the window itself and is refused before anything is changed.
        for (Window* up = owner; up; up = up->owner) {
            if (up == w) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
        }
        w->owner = owner;
        // The new owner is stored first, so that the placing and the native restack that follow
        // work from the changed relation.
        z_order::place_new(w);
        native::restack();
        return old;
    }
    default:
        if (!extra_fits(w, index, size)) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        old = read_extra(w, index, size);
        write_extra(w, index, size, value);
        return old;
    }
}

} // namespace

} // namespace user

using namespace user;

QAPI LONG_PTR GetWindowLongPtrA(HWND window, int index)
{
    return get_long(window, index, sizeof(LONG_PTR));
}

QAPI LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    return set_long(window, index, sizeof(LONG_PTR), value);
}

QAPI LONG GetWindowLongA(HWND window, int index)
{
    // On a 64-bit build this keeps the low 32 bits, so a pointer-sized field such as the window
    // procedure may not come back whole.
    return LONG(get_long(window, index, sizeof(LONG)));
}

QAPI LONG SetWindowLongA(HWND window, int index, LONG value)
{
    return LONG(set_long(window, index, sizeof(LONG), value));
}

QAPI int GetDlgCtrlID(HWND window)
{
    WmLock lock = lock_wm();
    Window* w = live_window(window);
    if (!w)
        return 0;
    // For a window that is not a child the result is 0, whatever its id field holds.
    return w->is_child() ? int(w->id) : 0;
}
