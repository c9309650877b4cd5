/*
 * Keeps the window tree in both directions: each window points to its parent, and the parent's
 * children list holds it in z-order, topmost first. The desktop is the root, made on first use and
 * without a parent, so top-level windows are its direct children. Linking and unlinking update
 * both directions together, while subtree_of and handles_of flatten a branch into a list that
 * callers can walk after giving up the lock.
 */
#include "user/window_tree.h"

#include "user/native_window.h"
#include "user/window_class.h"
#include "user/window_table.h"
#include "user/wm_lock.h"

#include <algorithm>

namespace user {

namespace {

LRESULT desktop_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The desktop has nothing to paint of its own here: the display shows
    // the desktop's colour under every window.
    if (message == WM_ERASEBKGND)
        return 1;
    return DefWindowProcA(window, message, wParam, lParam);
}

Window* make_desktop()
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = desktop_proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BACKGROUND + 1);
    wc.lpszClassName = "#32769";
    // Must come before find_class below, which looks the class up by this same name.
    register_system_class(wc);
    Window* desktop = WindowTable::the().allocate();
    desktop->window_class = find_class("#32769", nullptr);
    desktop->proc = desktop_proc;
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    desktop->visible = true;
    desktop->created = true;
    SIZE screen = native::screen_size();
    desktop->window_rect = { 0, 0, screen.cx, screen.cy };
    desktop->client_rect = desktop->window_rect;
    desktop->normal_rect = desktop->window_rect;
    return desktop;
}

void collect(Window* window, std::vector<Window*>& out)
{
    out.push_back(window);
    for (Window* child : window->children)
        collect(child, out);
}

} // namespace

Window* desktop_window()
{
    // Taken before the static is initialised, so every thread takes the lock and the static's
    // guard in the same order and cannot deadlock on the first call. Callers may already hold it;
    // the mutex is recursive.
    WmLock lock = lock_wm();
    static Window* desktop = make_desktop();
    return desktop;
}

Window* top_level_of(Window* window)
{
    if (!window || !window->parent)
        return window;
    // Stops one step below the root: from a button in a panel in a frame it climbs to the panel,
    // then to the frame, whose parent, the desktop, has none.
    while (window->parent && window->parent->parent)
        window = window->parent;
    return window;
}

// The window must not be linked elsewhere: an old parent's list is not touched, so unlink_window
// has to come first.
void link_window(Window* parent, Window* window, SiblingPlace place)
{
    window->parent = parent;
    if (place == SiblingPlace::Top)
        parent->children.insert(parent->children.begin(), window);
    else
        parent->children.push_back(window);
}

void unlink_window(Window* window)
{
    if (!window->parent)
        return;
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    // Cleared so that a second call does nothing. The window's own children stay attached to it.
    window->parent = nullptr;
}

bool is_ancestor(const Window* ancestor, const Window* window)
{
    // Starts at the parent, so a window is not its own ancestor, and a null window gives false.
    for (const Window* w = window ? window->parent : nullptr; w; w = w->parent) {
        if (w == ancestor)
            return true;
    }
    return false;
}

std::vector<Window*> subtree_of(Window* window)
{
    std::vector<Window*> out;
    collect(window, out);
    return out;
}

std::vector<HWND> handles_of(const std::vector<Window*>& windows)
{
    std::vector<HWND> out;
    out.reserve(windows.size());
    for (Window* w : windows)
        out.push_back(w->handle);
    return out;
}

} // namespace user
