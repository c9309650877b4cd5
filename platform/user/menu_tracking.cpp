/*
 * Runs a popup menu as a modal loop on the calling thread. track_menu checks the request, then has
 * one Tracker open the root popup, pump messages and clean up. Mouse and key messages become
 * highlight changes, submenus opening or closing, or a choice. Open popups form a stack of levels,
 * root first, and the root holds the mouse capture for them all. The loop is ended by a flag
 * tested before each message, so the levels are not all torn down while one is being handled. A
 * choice is only recorded, for the caller to act on afterwards.
 */
#include "user/menu_tracking.h"
#include "user/hooks.h"
#include "user/input_messages.h"
#include "user/menu_popup.h"
#include "user/menu_table.h"
#include "user/window.h"
#include "user/wm_lock.h"
#include "user/modal_loop.h"

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace user::menus {

namespace {

// The request's owner may be a child window, while a popup is owned by a top-level one.
HWND top_level_handle(HWND hwnd)
{
    WmLock lock = lock_wm();
    Window* window = top_level_of(window_from_handle(hwnd));
    return window ? window->handle : nullptr;
}

// Copies under the lock and lets go before returning, so the popup shows a snapshot: later changes
// to the menu do not reach rows already laid out.
bool copy_items(HMENU handle, std::vector<MenuItem>& items)
{
    WmLock lock = lock_wm();
    Menu* menu = menu_from_handle(handle);
    if (!menu)
        return false;
    items = menu->items;
    return true;
}

bool is_press(UINT message)
{
    switch (message) {
    // Double-click messages count as presses, since the second of two quick presses can arrive as
    // one.
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case input::kNcMButtonDown: case input::kNcMButtonDblClk:
        return true;
    default:
        return false;
    }
}

bool is_release(UINT message, UINT flags)
{
    if (message == WM_LBUTTONUP || message == WM_NCLBUTTONUP)
        return true;
    return (flags & TPM_RIGHTBUTTON) && (message == WM_RBUTTONUP || message == WM_NCRBUTTONUP);
}

bool is_move(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE;
}

class Tracker;
// One per thread, so menus on different threads do not exclude each other. It points at a local of
// track_menu and is set only while that menu is being tracked.
thread_local Tracker* t_tracker = nullptr;

class Tracker {
public:
    explicit Tracker(const TrackRequest& request)
        : m_request(request)
        , m_owner_top(top_level_handle(request.owner))
    {
    }

    ~Tracker() { close_levels(0); }

    // WM_INITMENU goes out once for the whole menu, before its items are read. The capture must be
    // set before run(), which takes any other capture holder as the end and would stop at once.
    bool open()
    {
        SendMessageA(m_request.owner, WM_INITMENU, reinterpret_cast<WPARAM>(m_request.menu), 0);
        if (!open_level(m_request.menu, 0, m_request.anchor))
            return false;
        SetCapture(root());
        if (m_request.keyboard)
            move_highlight(1);
        return true;
    }

    void run()
    {
        bool idle_told = false;
        while (!m_done) {
            // A lost capture means that the popup was cancelled or destroyed, or that another
            // window took the mouse.
            if (!IsWindow(m_request.owner) || GetCapture() != root())
                break;
            MSG msg {};
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (!idle_told) {
                    // Told once each time the queue runs dry, before the wait.
                    idle_told = true;
                    SendMessageA(m_request.owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(root()));
                    // The handler may have posted messages or ended the menu, so the flag and the
                    // queue are looked at again before waiting.
                    continue;
                }
                if (!wait_modal_message(msg))
                    break;
            }
            idle_told = false;
            if (msg.message == WM_QUIT) {
                // The loop must not swallow the end of the program.
                PostQuitMessage(int(msg.wParam));
                break;
            }
            if (filter_message(MSGF_MENU, &msg))
                continue;
            if (input::is_mouse_message(msg.message))
                mouse(msg);
            else if (input::is_key_message(msg.message))
                key(msg);
            else
                DispatchMessageA(&msg);
        }
    }

    // Runs even when open() failed, with no levels and root() null. The last WM_MENUSELECT, with
    // flags 0xFFFF and no menu, tells the owner that the menu has closed, so it follows the
    // destruction of the popups.
    void finish()
    {
        if (GetCapture() == root())
            ReleaseCapture();
        close_levels(0);
        SendMessageA(m_request.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    }

    void cancel() { m_done = true; }

    const TrackOutcome& outcome() const { return m_outcome; }

private:
    // The popup window keeps the address of `view`, so a Level must not move. m_levels holds
    // pointers for that reason: growing the vector leaves each Level in place.
    struct Level {
        HMENU menu = nullptr;
        PopupView view;
        HWND popup = nullptr;
        RECT screen {};
    };

    HWND root() const { return m_levels.empty() ? nullptr : m_levels.front()->popup; }
    Level& top() { return *m_levels.back(); }

    // The owner hears WM_INITMENUPOPUP first and may fill or change the menu before its items are
    // copied; one that is empty or destroyed by then does not open. The level joins the stack only
    // once its window exists, so a failure leaves the stack as it was.
    bool open_level(HMENU menu, int index_in_parent, const std::function<Anchor(SIZE)>& anchor)
    {
        SendMessageA(m_request.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                     MAKELPARAM(index_in_parent, m_request.window_menu ? 1 : 0));
        std::vector<MenuItem> items;
        if (!copy_items(menu, items) || items.empty())
            return false;
        auto level = std::make_unique<Level>();
        level->menu = menu;
        level->view.layout = lay_out_popup(items);
        level->screen = place_on_screen(anchor(level->view.layout.size), level->view.layout.size);
        level->popup = create_popup(m_owner_top, level->screen, &level->view);
        if (!level->popup)
            return false;
        // Shown without activation, so the active window stays active, and painted at once by
        // UpdateWindow.
        SetWindowPos(level->popup, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        UpdateWindow(level->popup);
        m_levels.push_back(std::move(level));
        return true;
    }

    // Closes the deepest level first until `keep` remain: 1 leaves the root, 0 nothing. A popup
    // may already have been destroyed along with its owner, hence the IsWindow test.
    void close_levels(size_t keep)
    {
        while (m_levels.size() > keep) {
            HWND popup = m_levels.back()->popup;
            // The window goes before the view that it paints.
            if (IsWindow(popup))
                DestroyWindow(popup);
            m_levels.pop_back();
        }
    }

    RECT row_on_screen(const Level& level, int index) const
    {
        RECT row = level.view.layout.entries[size_t(index)].rect;
        OffsetRect(&row, level.screen.left, level.screen.top);
        return row;
    }

    const MenuItem& item_at(const Level& level, int index) const
    {
        return level.view.layout.entries[size_t(index)].item;
    }

    // Returning early for an unchanged row spares the owner a WM_MENUSELECT for each small mouse
    // movement. Clearing the highlight with -1 repaints but sends nothing.
    void highlight(size_t depth, int index, bool by_mouse)
    {
        Level& level = *m_levels[depth];
        if (level.view.highlight == index)
            return;
        set_popup_highlight(level.popup, level.view, index);
        if (index < 0)
            return;
        const MenuItem& item = item_at(level, index);
        UINT flags = (item.flags & 0xFFFF) | MF_HILITE;
        if (m_request.window_menu)
            flags |= MF_SYSMENU;
        if (by_mouse)
            flags |= MF_MOUSESELECT;
        // A row with a submenu is named by its index, another by its command: a submenu at row 2
        // sends 2, the Close entry sends SC_CLOSE.
        UINT what = (item.flags & MF_POPUP) ? UINT(index) : item.id;
        SendMessageA(m_request.owner, WM_MENUSELECT, MAKEWPARAM(what, flags),
                     reinterpret_cast<LPARAM>(level.menu));
    }

    // The submenu of the highlighted row of the top level, if it has one
    // that can open; the new level's first row is highlighted from the keyboard.
    void open_submenu(bool first_row)
    {
        Level& parent = top();
        int index = parent.view.highlight;
        if (index < 0)
            return;
        const MenuItem& item = item_at(parent, index);
        if (!(item.flags & MF_POPUP) || !is_chooseable(item))
            return;
        RECT parent_screen = parent.screen;
        RECT row = row_on_screen(parent, index);
        auto anchor = [=](SIZE) { return submenu_anchor(parent_screen, row); };
        // Once the submenu is open, top() is the new level, so move_highlight acts there.
        if (open_level(item.submenu, index, anchor) && first_row)
            move_highlight(1);
    }

    void choose(const MenuItem& item, bool by_mouse, POINT point)
    {
        m_outcome.chosen = true;
        m_outcome.command = item.id;
        m_outcome.by_mouse = by_mouse;
        m_outcome.point = point;
        m_done = true;
    }

    // Up (-1) or down (+1) through the top level's rows, past separators,
    // round from one end to the other.
    void move_highlight(int step)
    {
        Level& level = top();
        int count = int(level.view.layout.entries.size());
        int index = level.view.highlight;
        // With nothing highlighted, starting just outside the rows makes +1 land on row 0 and -1
        // on the last.
        if (index < 0)
            index = step > 0 ? -1 : count;
        for (int tries = 0; tries < count; ++tries) {
            // Adding count before the second remainder avoids a negative index: stepping up from
            // row 0 of 5 gives (-1 + 5) % 5 = 4. A menu of separators alone runs out of tries and
            // changes nothing.
            index = ((index + step) % count + count) % count;
            if (!is_separator(item_at(level, index))) {
                highlight(m_levels.size() - 1, index, false);
                return;
            }
        }
    }

    void move_to_end(bool last)
    {
        Level& level = top();
        int count = int(level.view.layout.entries.size());
        for (int i = 0; i < count; ++i) {
            int index = last ? count - 1 - i : i;
            if (!is_separator(item_at(level, index))) {
                highlight(m_levels.size() - 1, index, false);
                return;
            }
        }
    }

    // The level and row under a point on the screen; the row is -1 on a
    // separator or the border, the level -1 outside every popup.
    void hit(POINT point, int& depth, int& index) const
    {
        depth = -1;
        index = -1;
        // Deepest first, because a submenu lies over its parent where the two overlap.
        for (size_t d = m_levels.size(); d-- > 0;) {
            const Level& level = *m_levels[d];
            if (!PtInRect(&level.screen, point))
                continue;
            depth = int(d);
            for (size_t i = 0; i < level.view.layout.entries.size(); ++i) {
                RECT row = row_on_screen(level, int(i));
                if (PtInRect(&row, point) && !is_separator(level.view.layout.entries[i].item)) {
                    index = int(i);
                    break;
                }
            }
            return;
        }
    }

    // Needs a depth of 0 or more. An index of -1, over a separator or the border, closes the
    // deeper levels and clears the highlight. After closing, this level is the top one, which
    // open_submenu relies on.
    void point_at(int depth, int index)
    {
        size_t level = size_t(depth);
        // A row that opened the next level keeps it open.
        bool keeps_child = m_levels.size() > level + 1 && m_levels[level]->view.highlight == index;
        if (!keeps_child)
            close_levels(level + 1);
        highlight(level, index, true);
        if (index >= 0 && m_levels.size() == level + 1)
            open_submenu(false);
    }

    bool on_system_box(POINT point) const
    {
        return m_request.window_menu && PtInRect(&m_request.system_box, point);
    }

    void mouse(const MSG& msg)
    {
        int depth, index;
        hit(msg.pt, depth, index);
        if (is_move(msg.message)) {
            // Outside the popups the highlight is cleared only while the root is alone; with a
            // submenu open it still marks the row that opened it.
            if (depth >= 0)
                point_at(depth, index);
            else if (m_levels.size() == 1)
                highlight(0, -1, true);
            return;
        }
        if (is_press(msg.message)) {
            if (depth >= 0) {
                point_at(depth, index);
                return;
            }
            // A second click on the box that opened the menu closes the
            // window, as a double click there does.
            if (on_system_box(msg.pt) && m_request.opened_at
                && DWORD(msg.time - m_request.opened_at) <= GetDoubleClickTime()) {
                // No row was clicked, so an item is made up to carry the command. The elapsed time
                // is unsigned, so a clock that wrapped in between still works: from 0xFFFFFF00 to
                // 0x64 is 356.
                MenuItem close;
                close.id = SC_CLOSE;
                choose(close, true, msg.pt);
                return;
            }
            m_done = true;
            return;
        }
        // A release off the rows is ignored, so letting go of the button after the opening click
        // does not close the menu.
        if (is_release(msg.message, m_request.flags) && depth >= 0 && index >= 0) {
            const MenuItem& item = item_at(*m_levels[size_t(depth)], index);
            if (is_chooseable(item) && !(item.flags & MF_POPUP))
                choose(item, true, msg.pt);
        }
    }

    void choose_highlighted()
    {
        Level& level = top();
        int index = level.view.highlight;
        if (index < 0)
            return;
        const MenuItem& item = item_at(level, index);
        if (!is_chooseable(item))
            return;
        if (item.flags & MF_POPUP)
            open_submenu(true);
        else
            choose(item, false, POINT {});
    }

    void back_out()
    {
        if (m_levels.size() > 1)
            close_levels(m_levels.size() - 1);
        else
            m_done = true;
    }

    void mnemonic(char typed)
    {
        if (typed >= 'A' && typed <= 'Z')
            typed = char(typed - 'A' + 'a');
        Level& level = top();
        std::vector<int> matches;
        for (size_t i = 0; i < level.view.layout.entries.size(); ++i) {
            const PopupEntry& entry = level.view.layout.entries[i];
            if (!is_separator(entry.item) && mnemonic_of(entry.label) == typed)
                matches.push_back(int(i));
        }
        if (matches.empty())
            return;
        if (matches.size() > 1) {
            // Several rows share the letter: it steps through them.
            int next = matches.front();
            // Matches are in rising order, so the first one past the highlight is next: with
            // matches 1, 3 and 6, row 3 leads to 6, and 6 comes round to 1.
            for (int match : matches) {
                if (match > level.view.highlight) {
                    next = match;
                    break;
                }
            }
            highlight(m_levels.size() - 1, next, false);
            return;
        }
        // A single match acts like moving there and pressing Enter; a row that cannot be chosen is
        // only highlighted.
        highlight(m_levels.size() - 1, matches.front(), false);
        choose_highlighted();
    }

    void key(MSG& msg)
    {
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            if (msg.wParam >= ' ' && msg.wParam < 0x100)
                mnemonic(char(msg.wParam));
            return;
        }
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return;
        // The keys that the menu acts on are not translated: no character
        // of theirs may reach the window once the menu has closed.
        switch (msg.wParam) {
        case VK_UP: move_highlight(-1); return;
        case VK_DOWN: move_highlight(1); return;
        case VK_HOME: move_to_end(false); return;
        case VK_END: move_to_end(true); return;
        case VK_RIGHT: open_submenu(true); return;
        case VK_LEFT:
            if (m_levels.size() > 1)
                close_levels(m_levels.size() - 1);
            return;
        case VK_RETURN: choose_highlighted(); return;
        case VK_ESCAPE: back_out(); return;
        case VK_MENU:
        case VK_F10:
            // Alt pressed anew, not the one still held since the menu opened.
            if (!(msg.lParam & (LPARAM(1) << 30)))
                m_done = true;
            return;
        default:
            // Produces the WM_CHAR or WM_SYSCHAR that comes back through the loop and reaches
            // mnemonic().
            TranslateMessage(&msg);
            return;
        }
    }

    TrackRequest m_request;
    HWND m_owner_top;
    std::vector<std::unique_ptr<Level>> m_levels;
    TrackOutcome m_outcome;
    bool m_done = false;
};

} // namespace

bool track_menu(const TrackRequest& request, TrackOutcome& outcome)
{
    if (t_tracker) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return false;
    }
    if (!IsMenu(request.menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return false;
    }
    if (!IsWindow(request.owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    Tracker tracker(request);
    // Set before the first message goes out, so a handler that tries to open another menu is
    // refused, and one that calls EndMenu is heard: run() then returns at once.
    t_tracker = &tracker;
    SendMessageA(request.owner, WM_ENTERMENULOOP, request.from_popup_call ? TRUE : FALSE, 0);
    bool opened = tracker.open();
    if (opened)
        tracker.run();
    tracker.finish();
    // Cleared before WM_EXITMENULOOP, so that its handler may open a new menu.
    t_tracker = nullptr;
    SendMessageA(request.owner, WM_EXITMENULOOP, request.from_popup_call ? TRUE : FALSE, 0);
    outcome = tracker.outcome();
    return opened;
}

bool cancel_menu()
{
    if (!t_tracker)
        return false;
    // The loop needs no waking, as the caller is on its thread and so inside something that
    // track_menu called.
    t_tracker->cancel();
    return true;
}

} // namespace user::menus
