// Walking the tree: parents, owners, siblings and the enumerations.
#include "user/window_table.h"
#include "user/window_tree.h"
#include "user/wm_lock.h"

#include <unistd.h>

namespace user {
namespace {

HWND handle_or_null(const Window* w)
{
    return w ? w->handle : nullptr;
}

// Works on handles copied beforehand, so the callback runs with the lock released and may create
// or destroy windows without upsetting the loop. A window created meanwhile is not visited. False
// only when the callback returned zero; an empty list gives true.
bool enumerate(const std::vector<HWND>& handles, WNDENUMPROC proc, LPARAM param)
{
    for (HWND handle : handles) {
        bool alive;
        {
            // Looked up again just before its own call, because an earlier callback may have
            // destroyed this window; a handle that no longer resolves is skipped.
            WmLock lock = lock_wm();
            alive = window_from_handle(handle) != nullptr;
        }
        if (alive && !proc(handle, param))
            return false;
    }
    return true;
}

} // namespace
} // namespace user

using namespace user;

QAPI HWND GetDesktopWindow(void)
{
    return desktop_window()->handle;
}

QAPI BOOL IsWindow(HWND window)
{
    WmLock lock = lock_wm();
    return window_from_handle(window) != nullptr;
}

QAPI HWND GetParent(HWND window)
{
    WmLock lock = lock_wm();
    Window* w = live_window(window);
    if (!w)
        return nullptr;
    if (w->is_child())
        return handle_or_null(w->parent);
    // A popup answers with its owner; an overlapped window has no parent.
    if (w->style & WS_POPUP)
        return handle_or_null(w->owner);
    return nullptr;
}

QAPI BOOL IsChild(HWND parent, HWND window)
{
    WmLock lock = lock_wm();
    // Plain lookups rather than live_window: a handle that does not resolve is an ordinary FALSE
    // here, not ERROR_INVALID_WINDOW_HANDLE.
    Window* p = window_from_handle(parent);
    Window* w = window_from_handle(window);
    if (!p || !w)
        return FALSE;
    // Only the chain of child windows counts, not the desktop above it.
    for (Window* up = w; up && up->is_child(); up = up->parent) {
        // For a button in a panel in a frame, IsChild(frame, button) first compares the panel,
        // then climbs to it and finds the frame. The comparison starts at the parent, so a window
        // is not its own child.
        if (up->parent == p)
            return TRUE;
    }
    return FALSE;
}

QAPI HWND GetWindow(HWND window, UINT relation)
{
    WmLock lock = lock_wm();
    Window* w = live_window(window);
    if (!w)
        return nullptr;
    switch (relation) {
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front()->handle;
    case GW_OWNER:
        return handle_or_null(w->owner);
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        // The desktop has no parent and so no siblings. For any other window the list holds at
        // least the window itself, so front and back exist.
        if (!w->parent)
            return nullptr;
        const auto& siblings = w->parent->children;
        if (relation == GW_HWNDFIRST)
            return siblings.front()->handle;
        if (relation == GW_HWNDLAST)
            return siblings.back()->handle;
        // The list runs from top to bottom: with siblings A, B, C, the next of B is C and the
        // previous is A. Past either end the answer is null, with no error set.
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i] != w)
                continue;
            if (relation == GW_HWNDNEXT)
                return i + 1 < siblings.size() ? siblings[i + 1]->handle : nullptr;
            return i > 0 ? siblings[i - 1]->handle : nullptr;
        }
        return nullptr;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

QAPI HWND GetTopWindow(HWND window)
{
    WmLock lock = lock_wm();
    Window* w = window ? live_window(window) : desktop_window();
    if (!w || w->children.empty())
        return nullptr;
    return w->children.front()->handle;
}

QAPI BOOL EnumWindows(WNDENUMPROC proc, LPARAM param)
{
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> handles;
    {
        WmLock lock = lock_wm();
        // The inner scope ends the lock before enumerate runs. The mutex is recursive, so a lock
        // still held here would stay held through every callback.
        handles = handles_of(desktop_window()->children);
    }
    return enumerate(handles, proc, param);
}

QAPI BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param)
{
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> handles;
    {
        WmLock lock = lock_wm();
        Window* p = parent ? live_window(parent) : desktop_window();
        if (!p)
            return FALSE;
        std::vector<Window*> all = subtree_of(p);
        // subtree_of puts the window itself first, and it is not its own child. What remains goes
        // depth first: children A (holding A1) and B come as A, A1, B.
        all.erase(all.begin());
        handles = handles_of(all);
    }
    return enumerate(handles, proc, param);
}

QAPI BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM param)
{
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> handles;
    {
        WmLock lock = lock_wm();
        // Only top-level windows are looked at. A thread that has none leaves the list empty, and
        // the result is then TRUE without a call to proc.
        for (Window* w : desktop_window()->children) {
            if (w->thread_id == threadId)
                handles.push_back(w->handle);
        }
    }
    return enumerate(handles, proc, param);
}

QAPI DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId)
{
    WmLock lock = lock_wm();
    Window* w = live_window(window);
    if (!w)
        return 0;
    if (processId)
        *processId = DWORD(getpid());
    return w->thread_id;
}
