// CreateWindowExA: the window enters the tree first, then hears, in this
// order, WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE (after
// the WH_CALLWNDPROC hooks, which may move it), then WM_SIZE and WM_MOVE;
// WS_VISIBLE shows it at the end.
#include "kernel/thread_identity.h"
#include "user/hooks.h"
#include "user/input.h"
#include "user/message_delivery.h"
#include "user/native_window.h"
#include "user/nonclient.h"
#include "user/session_end.h"
#include "user/window_class.h"
#include "user/window_lifetime.h"
#include "user/window_pos.h"
#include "user/window_table.h"
#include "user/window_tree.h"
#include "user/z_order.h"

#include <algorithm>
#include <mutex>

namespace user {
namespace {

// WS_OVERLAPPED is zero and cannot be tested for, so a window counts as overlapped when it is
// neither popup nor child.
bool is_overlapped(DWORD style)
{
    return !(style & (WS_POPUP | WS_CHILD));
}

// Where the platform puts overlapped windows that leave the choice to it:
// a cascade from the top left, three quarters of the screen in size.
POINT cascade_position()
{
    // Steps run 24, 48 and so on to 240, then the eleventh window starts at 24 again.
    static int next = 0;
    int step = 24 * (1 + next++ % 10);
    return { step, step };
}

SIZE default_size()
{
    // Multiplying before dividing avoids early rounding: a 1920 by 1080 screen gives 1440 by 810.
    SIZE screen = native::screen_size();
    return { screen.cx * 3 / 4, screen.cy * 3 / 4 };
}

struct Placement {
    int x, y, cx, cy;
};

// CW_USEDEFAULT in x decides for y as well, and in cx for cy, so the second value of the pair is
// then ignored. Popups and children have no default place and get zeros.
Placement initial_placement(DWORD style, int x, int y, int cx, int cy)
{
    if (!is_overlapped(style)) {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (cx == CW_USEDEFAULT)
            cx = cy = 0;
        return { x, y, cx, cy };
    }
    if (x == CW_USEDEFAULT) {
        POINT p = cascade_position();
        x = p.x;
        y = p.y;
    }
    if (cx == CW_USEDEFAULT) {
        SIZE s = default_size();
        cx = s.cx;
        cy = s.cy;
    }
    return { x, y, cx, cy };
}

// The new window in the tree and its fields, before any message.
Window* make_window(WindowClass* cls, DWORD ex_style, DWORD style, Window* parent, Window* owner,
                    HMENU menu, HINSTANCE instance)
{
    Window* w = WindowTable::the().allocate();
    if (!w)
        return nullptr;
    w->window_class = cls;
    // These three bits are held back because the window is not shown yet; CreateWindowExA still
    // has the caller's style and acts on them at its end.
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    if (is_overlapped(style))
        w->style |= WS_CLIPSIBLINGS | WS_CAPTION;
    w->ex_style = ex_style;
    w->proc = cls->proc;
    w->instance = instance;
    // For a child, the menu argument carries its identifier instead of a menu.
    w->id = (style & WS_CHILD) ? LONG_PTR(menu) : 0;
    w->extra.assign(size_t(cls->window_extra), 0);
    w->owner = owner;
    w->thread_id = current_thread_id();
    w->queue = current_queue();
    w->accepts_files = (ex_style & WS_EX_ACCEPTFILES) != 0;
    if (style & WS_CHILD) {
        // Children join at the bottom: the first one made is the first in
        // z-order, which is also the dialog's tab order.
        link_window(parent, w, SiblingPlace::Bottom);
    } else {
        link_window(parent, w, SiblingPlace::Top);
        z_order::place_new(w);
    }
    return w;
}

void clamp_to_min_max(HWND hwnd, DWORD style, int& cx, int& cy)
{
    // A window that is neither sizable nor overlapped keeps the size it asked for, and its limits
    // are not queried.
    if (!(style & WS_THICKFRAME) && !is_overlapped(style))
        return;
    MINMAXINFO info = query_min_max_info(hwnd);
    // std::clamp needs its lower bound not above the upper one, and the window procedure can
    // answer otherwise. With a minimum of 200 and a maximum of 150, both bounds become 150.
    cx = std::clamp<int>(cx, std::min(info.ptMinTrackSize.x, info.ptMaxTrackSize.x), info.ptMaxTrackSize.x);
    cy = std::clamp<int>(cy, std::min(info.ptMinTrackSize.y, info.ptMaxTrackSize.y), info.ptMaxTrackSize.y);
}

void notify_parents(HWND hwnd, UINT event)
{
    // Each ancestor hears of it, up to a top-level window or one that
    // asked not to.
    HWND child = hwnd;
    for (;;) {
        HWND parent;
        WPARAM wParam;
        {
            // The lock covers only the lookup and is released before the message goes out. The
            // handler may destroy windows, so each round starts again from handles instead of kept
            // pointers.
            WmLock lock = lock_wm();
            Window* w = window_from_handle(child);
            if (!w || !w->is_child() || (w->ex_style & WS_EX_NOPARENTNOTIFY) || !w->parent)
                return;
            parent = w->parent->handle;
            Window* origin = window_from_handle(hwnd);
            // The event is in the low word and the child's identifier in the high one: WM_CREATE
            // (1) from child 5 gives 0x00050001.
            wParam = MAKEWPARAM(event, origin ? origin->id : 0);
        }
        SendMessageA(parent, WM_PARENTNOTIFY, wParam, LPARAM(hwnd));
        child = parent;
    }
}

void fail_creation(HWND hwnd)
{
    // WM_NCDESTROY lets the procedure release what it set up in WM_NCCREATE. It runs without the
    // lock, so the window is looked up again before it is freed.
    deliver_sent(hwnd, WM_NCDESTROY, 0, 0, true);
    WmLock lock = lock_wm();
    if (Window* w = window_from_handle(hwnd))
        free_window(w);
}

} // namespace

void notify_parents_of(HWND hwnd, UINT event)
{
    notify_parents(hwnd, event);
}

} // namespace user

using namespace user;

// Alternates between short locked sections that change the record and unlocked calls into the
// window procedure. Only the handle is carried across those calls, since the procedure may destroy
// the window at any of them.
QAPI HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                          int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                          LPVOID param)
{
    static std::once_flag input_installed;
    std::call_once(input_installed, [] {
        input::install();
        session::watch();
    });

    HWND hwnd;
    {
        // The class and parent checks come before make_window, so a refused request leaves nothing
        // to undo.
        WmLock lock = lock_wm();
        WindowClass* cls = find_class(className, instance);
        if (!cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        Window* given = nullptr;
        if (parent) {
            given = window_from_handle(parent);
            // A parent already being destroyed is refused, as a new child would join a tree that
            // is being taken down.
            if (!given || given->destroying) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
        }
        Window* desktop = desktop_window();
        Window* parent_window = desktop;
        Window* owner = nullptr;
        // The parent argument has two meanings: for a child it is the real parent and required;
        // otherwise it names the owner, raised to its top-level window. Passing the desktop is the
        // same as giving no owner.
        if (style & WS_CHILD) {
            if (!given) {
                SetLastError(ERROR_TLW_WITH_WSCHILD);
                return nullptr;
            }
            parent_window = given;
        } else if (given && given != desktop) {
            owner = top_level_of(given);
        }
        Window* w = make_window(cls, exStyle, style, parent_window, owner, menu, instance);
        if (!w) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        hwnd = w->handle;
    }

    Placement place = initial_placement(style, x, y, width, height);
    clamp_to_min_max(hwnd, style, place.cx, place.cy);
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        // Edges are stored, not sizes, and a negative size counts as zero: x 10 with cx -5 gives
        // left and right both 10.
        w->window_rect = { place.x, place.y, place.x + std::max(place.cx, 0), place.y + std::max(place.cy, 0) };
        w->normal_rect = w->window_rect;
    }

    // Carries the resolved position and size but the caller's own style, WS_VISIBLE included. The
    // same structure serves WM_NCCREATE, the hooks and WM_CREATE, so what one of them writes is
    // seen by the next.
    CREATESTRUCTA cs { param, instance, menu, parent, place.cy, place.cx, place.y, place.x,
                       LONG(style), windowName, className, exStyle };
    // Zero refuses the window here, whereas WM_CREATE refuses with -1.
    if (!deliver_sent(hwnd, WM_NCCREATE, 0, LPARAM(&cs), true)) {
        fail_creation(hwnd);
        return nullptr;
    }
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w)
            return nullptr;
        w->created = true;
    }
    // Done before WM_CREATE, so a procedure that lays out its children there finds a valid client
    // area.
    recalc_client_rect(hwnd, nullptr);
    {
        WmLock lock = lock_wm();
        Window* w = window_from_handle(hwnd);
        if (!w)
            return nullptr;
        // Only top-level windows get a window of the display; children draw into that window's
        // backing store.
        if (w->is_top_level())
            native::create(w);
    }

    // A WH_CALLWNDPROC hook sees the CREATESTRUCTA before the window does,
    // and what it writes into x, y, cx and cy places the window.
    if (hooks_installed(WH_CALLWNDPROC)) {
        CWPSTRUCT info { LPARAM(&cs), 0, WM_CREATE, hwnd };
        call_hooks(WH_CALLWNDPROC, HC_ACTION, 1, LPARAM(&info));
        // place still holds the values from before the messages, so a difference shows that the
        // structure was written to.
        if (cs.x != place.x || cs.y != place.y || cs.cx != place.cx || cs.cy != place.cy)
            place_silently(hwnd, { cs.x, cs.y, cs.x + std::max(cs.cx, 0), cs.y + std::max(cs.cy, 0) });
    }
    // By now the window counts as created, so a refusal goes through DestroyWindow and not
    // fail_creation.
    if (call_window_proc(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The procedure may have destroyed the window and still answered something other than -1.
    if (!IsWindow(hwnd))
        return nullptr;

    notify_parents(hwnd, WM_CREATE);
    send_size_and_move(hwnd);

    if (style & WS_VISIBLE) {
        // Minimised wins when both state bits are given.
        int command = SW_SHOW;
        if (style & WS_MINIMIZE)
            command = SW_SHOWMINIMIZED;
        else if (style & WS_MAXIMIZE)
            command = SW_SHOWMAXIMIZED;
        ShowWindow(hwnd, command);
    }
    // Showing the window runs program code too, so the handle is checked once more and a dead one
    // is not returned.
    return IsWindow(hwnd) ? hwnd : nullptr;
}
