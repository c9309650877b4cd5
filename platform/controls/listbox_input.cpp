// What the list box does with the keyboard and the mouse: the arrow and
// page keys and a typed letter move the selection, a press selects and a
// drag carries the selection along, scrolling when it leaves the list.
#include "controls/listbox_control.h"

#include <algorithm>

namespace controls {

LRESULT ListBoxControl::key_down(UINT key)
{
    if (m_items.empty())
        return 0;
    int current = m_selection >= 0 ? m_selection : -1;
    int page = std::max(1, visible_count() - 1);
    int target;
    switch (key) {
    case VK_UP:
    case VK_LEFT: target = current < 0 ? m_caret : current - 1; break;
    case VK_DOWN:
    case VK_RIGHT: target = current < 0 ? m_caret : current + 1; break;
    case VK_PRIOR: target = current < 0 ? m_caret : current - page; break;
    case VK_NEXT: target = current < 0 ? m_caret : current + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count() - 1; break;
    default: return 0;
    }
    choose(target);
    return 0;
}

// A typed character selects the next item that starts with it, round from
// the one after the selection.
LRESULT ListBoxControl::character(WPARAM code)
{
    if (code < 0x20 || code > 0xFF || m_items.empty())
        return 0;
    char prefix[2] = { char(code), '\0' };
    LRESULT found = find(WPARAM(m_selection), prefix, false);
    if (found != LB_ERR)
        choose(int(found));
    return 0;
}

void ListBoxControl::button_down(POINT point, bool double_click)
{
    RECT client {};
    GetClientRect(m_window, &client);
    if (dropped_list()) {
        // The dropped list holds the mouse: a press anywhere reaches it.
        POINT screen = point;
        ClientToScreen(m_window, &screen);
        RECT whole {};
        GetWindowRect(m_window, &whole);
        if (!PtInRect(&whole, screen)) {
            notify(combo_list::kDismissed);
            return;
        }
        if (!PtInRect(&client, point)) {
            LPARAM where = MAKELPARAM(WORD(SHORT(screen.x)), WORD(SHORT(screen.y)));
            if (SendMessageA(m_window, WM_NCHITTEST, 0, where) == HTVSCROLL) {
                // The bar takes the mouse for its press and gives it back.
                m_in_bar = true;
                DefWindowProcA(m_window, WM_NCLBUTTONDOWN, HTVSCROLL, where);
                m_in_bar = false;
                if (!m_destroyed && IsWindowVisible(m_window))
                    SetCapture(m_window);
            }
            return;
        }
        m_tracking = true;
        int index = index_at(point.y);
        if (index >= 0)
            choose(index);
        return;
    }
    if (GetFocus() != m_window)
        SetFocus(m_window);
    if (m_destroyed)
        return;
    m_tracking = true;
    SetCapture(m_window);
    int index = index_at(point.y);
    if (index >= 0)
        choose(index);
    if (double_click && index >= 0)
        notify(LBN_DBLCLK);
}

void ListBoxControl::mouse_move(POINT point, bool button_held)
{
    if (m_in_bar)
        return;
    // A dropped list follows the pointer with or without a press.
    if (!m_tracking && !dropped_list())
        return;
    RECT client {};
    GetClientRect(m_window, &client);
    if (point.y >= 0 && point.y < client.bottom) {
        m_scroll_direction = 0;
        KillTimer(m_window, kScrollTimer);
        if (dropped_list() && !PtInRect(&client, point))
            return;
        int index = index_at(point.y);
        if (index >= 0)
            choose(index);
        return;
    }
    if (!m_tracking && !button_held)
        return;
    int direction = point.y < 0 ? -1 : 1;
    if (direction != m_scroll_direction) {
        m_scroll_direction = direction;
        auto_scroll();
        SetTimer(m_window, kScrollTimer, kScrollPeriod, nullptr);
    }
}

void ListBoxControl::auto_scroll()
{
    if (m_scroll_direction == 0 || m_items.empty()) {
        KillTimer(m_window, kScrollTimer);
        return;
    }
    int from = m_selection >= 0 ? m_selection : m_top;
    choose(from + m_scroll_direction);
}

void ListBoxControl::button_up(POINT point)
{
    if (dropped_list()) {
        m_tracking = false;
        m_scroll_direction = 0;
        KillTimer(m_window, kScrollTimer);
        // Released over an item: that one is chosen, whether the press began
        // here or on the combo box that dropped the list.
        RECT client {};
        GetClientRect(m_window, &client);
        if (PtInRect(&client, point) && index_at(point.y) >= 0)
            notify(combo_list::kChosen);
        else
            notify(combo_list::kReleased);
        return;
    }
    if (m_tracking)
        stop_tracking();
}

void ListBoxControl::stop_tracking()
{
    m_tracking = false;
    m_scroll_direction = 0;
    KillTimer(m_window, kScrollTimer);
    if (GetCapture() == m_window)
        ReleaseCapture();
}

void ListBoxControl::capture_changed(HWND taker)
{
    if (dropped_list()) {
        if (!m_in_bar && taker != m_window)
            notify(combo_list::kDismissed);
        return;
    }
    m_tracking = false;
    m_scroll_direction = 0;
    KillTimer(m_window, kScrollTimer);
}

LRESULT ListBoxControl::scroll(int code)
{
    int page = std::max(1, visible_count() - 1);
    int top = m_top;
    switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info { sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0 };
        if (!GetScrollInfo(m_window, SB_VERT, &info))
            return 0;
        top = info.nTrackPos;
        break;
    }
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = last_top(); break;
    default: return 0;
    }
    set_top_index(top);
    return 0;
}

} // namespace controls
