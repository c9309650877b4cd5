/*
 * Carries the paths of dropped files to a window, which reads them through a handle.
 * deliver_drop() picks the window, stores point and paths in DropTable and posts the handle; the
 * query functions look the handle up there until DragFinish removes it. DragAcceptFiles sets the
 * flag that this choice goes by and tells the display whether a window tree takes files at all.
 * Window state is used under the window manager lock, the table under its own mutex.
 */
#include "shellapi/drag_drop.h"
#include "display/display.h"
#include "user/window_from_point.h"
#include "user/window_tree.h"
#include "user/wm_lock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace shellapi {

namespace {

struct Drop {
    POINT point {};         // in the client coordinates of the window it went to
    bool in_client = false;
    std::vector<std::string> paths;
};

// The drops handed out and not finished yet. A handle value is never given
// out twice, so a finished drop's handle names nothing.
class DropTable {
public:
    static DropTable& the()
    {
        // The table is never deleted, so it can still be used while static objects are destroyed
        // at exit.
        static DropTable* table = new DropTable;
        return *table;
    }

    HDROP add(Drop drop)
    {
        std::lock_guard lock(m_mutex);
        uintptr_t value = m_next;
        // Handles count up as 0x50000, 0x50004, 0x50008; they are keys of the map and not
        // addresses.
        m_next += 4;
        m_drops.emplace(value, std::make_shared<Drop>(std::move(drop)));
        return reinterpret_cast<HDROP>(value);
    }

    // The caller shares ownership, so a drop that another thread finishes meanwhile stays alive
    // until the query is done with it.
    std::shared_ptr<const Drop> find(HDROP handle) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_drops.find(reinterpret_cast<uintptr_t>(handle));
        return it == m_drops.end() ? nullptr : it->second;
    }

    void remove(HDROP handle)
    {
        std::lock_guard lock(m_mutex);
        m_drops.erase(reinterpret_cast<uintptr_t>(handle));
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<Drop>> m_drops;
    uintptr_t m_next = 0x50000;
};

// The top-level window's display window takes drops while any window in it
// does.
void tell_display(user::Window* window)
{
    user::Window* top = user::top_level_of(window);
    if (!top || !top->native)
        return;
    bool accepts = false;
    // The whole tree is asked because one window that stops accepting must not switch off drops
    // for another that still does.
    for (user::Window* w : user::subtree_of(top))
        accepts = accepts || w->accepts_files;
    display::backend().set_accepts_files(top->native, accepts);
}

} // namespace

void deliver_drop(POINT screen, const std::vector<std::string>& paths)
{
    HWND target = nullptr;
    Drop drop;
    {
        user::WmLock lock = user::lock_wm();
        user::Window* desktop = user::desktop_window();
        user::Window* window = user::input::window_under(screen);
        while (window && window != desktop && !window->accepts_files)
            window = window->parent;
        if (!window || window == desktop || window->foreign)
            return;
        POINT origin = user::client_origin_on_screen(window);
        // A drop at screen (130, 90) with the client origin at (100, 50) gives (30, 40). Left of
        // or above the client area the values are negative.
        drop.point = POINT { screen.x - origin.x, screen.y - origin.y };
        const RECT& client = window->client_rect;
        drop.in_client = drop.point.x >= 0 && drop.point.y >= 0
            && drop.point.x < client.right - client.left && drop.point.y < client.bottom - client.top;
        // Only the handle leaves the locked block, since the window may be destroyed once the lock
        // is released.
        target = window->handle;
    }
    drop.paths = paths;
    HDROP handle = DropTable::the().add(std::move(drop));
    // When the message cannot be posted, no window learns the handle to finish it, so the drop is
    // removed here.
    if (!PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0))
        DropTable::the().remove(handle);
}

} // namespace shellapi

using shellapi::DropTable;

QAPI void DragAcceptFiles(HWND window, BOOL accept)
{
    user::WmLock lock = user::lock_wm();
    user::Window* w = user::window_from_handle(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return;
    }
    w->accepts_files = accept != FALSE;
    shellapi::tell_display(w);
}

QAPI UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size)
{
    auto found = DropTable::the().find(drop);
    if (!found)
        return 0;
    // This value asks for the number of files and has to be tested before the range check, which
    // would turn it away.
    if (index == 0xFFFFFFFFu)
        return UINT(found->paths.size());
    if (index >= found->paths.size())
        return 0;
    const std::string& path = found->paths[index];
    if (!buffer)
        return UINT(path.size());
    if (size == 0)
        return 0;
    // A size of 5 and a path of 8 bytes copy 4 bytes and the terminator, and 4 is returned.
    size_t copied = std::min<size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), copied);
    buffer[copied] = '\0';
    return UINT(copied);
}

QAPI BOOL DragQueryPoint(HDROP drop, LPPOINT point)
{
    auto found = DropTable::the().find(drop);
    if (!found || !point)
        return FALSE;
    *point = found->point;
    // The point is filled in even when the result is FALSE for a drop outside the client area.
    return found->in_client ? TRUE : FALSE;
}

QAPI void DragFinish(HDROP drop)
{
    DropTable::the().remove(drop);
}
