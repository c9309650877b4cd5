/*
 * Gives other clients' top-level windows ordinary handles by keeping one window record for each
 * native window. Details come from the display, which is asked before the lock is taken where a
 * handle is looked up; record_for() then finds or makes the record under the lock. A record is
 * freed when the display reports the window gone or a request about it fails. A new window is also
 * shown to the creation hooks as a made-up WM_CREATE, and a place they write into it is carried
 * out as a move.
 */
#include "user/foreign_window.h"
#include "user/hooks.h"
#include "user/window_table.h"
#include "user/wm_lock.h"

#include <map>
#include <memory>
#include <string>

namespace user {

namespace {

struct ForeignRecords {
    // Holds handles, not pointers, so an entry whose record was released elsewhere is noticed at
    // the next lookup.
    std::map<display::NativeWindow, HWND> by_native;
    // Their classes are no classes of ours: they only carry the name.
    std::map<std::string, std::unique_ptr<WindowClass>> classes;
};

// Never destroyed: the display's threads may still report windows gone
// while the process exits.
ForeignRecords& records()
{
    static auto* the = new ForeignRecords;
    return *the;
}

// Windows with the same class name share one object. Entries are not removed, so the pointer
// stored in a window stays valid.
WindowClass* class_named(const std::string& name)
{
    auto& slot = records().classes[name];
    if (!slot) {
        slot = std::make_unique<WindowClass>();
        slot->name = name;
    }
    return slot.get();
}

void update(Window* window, const display::ForeignWindow& info)
{
    window->window_class = class_named(info.class_name);
    window->window_rect = info.rect;
    // No frame is known for these windows, so the client area is the whole window: a rectangle of
    // 100,50 to 500,350 gives a client area of 0,0 to 400,300.
    window->client_rect = { 0, 0, info.rect.right - info.rect.left, info.rect.bottom - info.rect.top };
    window->normal_rect = info.rect;
}

// Needs the lock. The result is null only when no new record can be allocated.
Window* record_for(const display::ForeignWindow& info)
{
    auto& by_native = records().by_native;
    auto it = by_native.find(info.native);
    if (it != by_native.end()) {
        if (Window* known = window_from_handle(it->second)) {
            update(known, info);
            return known;
        }
        // The handle no longer resolves, so the entry is dropped and a fresh record takes its
        // place.
        by_native.erase(it);
    }
    Window* window = WindowTable::the().allocate();
    if (!window)
        return nullptr;
    // Only the parent pointer is set; the desktop's list of children is left alone, so walks over
    // that list do not meet this window.
    window->parent = desktop_window();
    window->foreign = true;
    window->native = info.native;
    window->visible = true;
    window->created = true;
    window->style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    update(window, info);
    by_native[info.native] = window->handle;
    return window;
}

} // namespace

HWND foreign_window_at(POINT screen)
{
    display::ForeignWindow info;
    if (!display::backend().foreign_window_at(screen, &info))
        return nullptr;
    WmLock lock = lock_wm();
    Window* window = record_for(info);
    return window ? window->handle : nullptr;
}

HWND foreign_handle(display::NativeWindow native)
{
    {
        WmLock lock = lock_wm();
        auto& by_native = records().by_native;
        auto it = by_native.find(native);
        // A known window is answered without asking the display, so its class and rectangle may be
        // out of date until refresh_foreign().
        if (it != by_native.end() && window_from_handle(it->second))
            return it->second;
    }
    display::ForeignWindow info;
    if (!display::backend().foreign_window(native, &info))
        return nullptr;
    WmLock lock = lock_wm();
    // The lock was released for the display's answer, and another thread may have made the record
    // meanwhile. record_for() looks again, so both get the same handle.
    Window* window = record_for(info);
    return window ? window->handle : nullptr;
}

namespace {

void offer(display::NativeWindow native)
{
    // Without a hook to see it, the window is not looked up and gets no record here.
    if (!hooks_installed(WH_CALLWNDPROC))
        return;
    display::ForeignWindow info;
    if (!display::backend().foreign_window(native, &info))
        return;
    HWND handle = nullptr;
    {
        WmLock lock = lock_wm();
        Window* window = record_for(info);
        if (!window)
            return;
        handle = window->handle;
    }
    CREATESTRUCTA create {};
    create.x = info.rect.left;
    create.y = info.rect.top;
    create.cx = info.rect.right - info.rect.left;
    create.cy = info.rect.bottom - info.rect.top;
    create.style = LONG(WS_OVERLAPPEDWINDOW);
    // Points into the local info, so a hook may use the name only during the call.
    create.lpszClass = info.class_name.c_str();
    CREATESTRUCTA before = create;
    // The fields of CWPSTRUCT run backwards: lParam, wParam, message, window.
    CWPSTRUCT message { reinterpret_cast<LPARAM>(&create), 0, WM_CREATE, handle };
    call_hooks(WH_CALLWNDPROC, HC_ACTION, 0, reinterpret_cast<LPARAM>(&message));
    bool changed = create.x != before.x || create.y != before.y || create.cx != before.cx || create.cy != before.cy;
    // An empty or negative size cancels the whole move, even when the position was changed to
    // something usable.
    if (changed && create.cx > 0 && create.cy > 0)
        MoveWindow(handle, create.x, create.y, create.cx, create.cy, TRUE);
}

} // namespace

void offer_foreign_creation(display::NativeWindow native)
{
    // This may return early, with no hook or with the window already gone. The display is told in
    // those cases too, or a window held back would keep waiting.
    offer(native);
    // A window held back until it has its place may show now.
    display::backend().foreign_window_offered(native);
}

// After false the record has been released, so the caller must not touch the pointer again.
bool refresh_foreign(Window* window)
{
    display::ForeignWindow info;
    if (!display::backend().foreign_window(window->native, &info)) {
        forget_foreign(window->native);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    update(window, info);
    return true;
}

BOOL move_foreign(Window* window, int x, int y, int width, int height, UINT flags)
{
    // A flag may keep the old position or size, so the current rectangle has to be fetched first.
    if (!refresh_foreign(window))
        return FALSE;
    RECT rect = window->window_rect;
    if (!(flags & SWP_NOMOVE))
        OffsetRect(&rect, x - rect.left, y - rect.top);
    if (!(flags & SWP_NOSIZE)) {
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
    }
    // A refused move is taken to mean that the window is gone.
    if (!display::backend().move_foreign_window(window->native, rect)) {
        forget_foreign(window->native);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Recorded at once, so callers see the new place without another query.
    window->window_rect = rect;
    window->client_rect = { 0, 0, rect.right - rect.left, rect.bottom - rect.top };
    return TRUE;
}

// A native window without a record is ignored, so repeated reports do no harm.
void forget_foreign(display::NativeWindow native)
{
    auto& by_native = records().by_native;
    auto it = by_native.find(native);
    if (it == by_native.end())
        return;
    if (Window* window = window_from_handle(it->second))
        WindowTable::the().release(window);
    by_native.erase(it);
}

} // namespace user
