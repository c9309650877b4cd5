// Dropping the list down and choosing from it, by the mouse and the keys.
// While the list is down it holds the mouse and shows what the pointer or
// the keys point at; the choice changes only when the user takes it, by a
// click on an item or Enter, and a click anywhere else or Escape leave it
// as it was.
#include "controls/combobox_control.h"

#include "controls/listbox_control.h"

#include <algorithm>

namespace controls {

void ComboBoxControl::button_down()
{
    if (!IsWindowEnabled(m_window))
        return;
    if (GetFocus() != m_window)
        SetFocus(m_window);
    if (m_destroyed)
        return;
    if (m_dropped) {
        close_up(false);
        return;
    }
    // The button looks pressed until the press that dropped the list ends.
    m_button_held = true;
    drop_down();
    if (!m_dropped)
        m_button_held = false;
    redraw();
}

RECT ComboBoxControl::dropped_rect() const
{
    RECT combo {};
    GetWindowRect(m_window, &combo);
    int item = std::max<int>(1, int(to_list(LB_GETITEMHEIGHT)));
    int room = std::max(1, (m_total_height - field_height()) / item);
    int rows = std::clamp(count(), 1, room);
    int height = rows * item + 2 * GetSystemMetrics(SM_CYBORDER);
    RECT rect { combo.left, combo.bottom, combo.right, combo.bottom + height };
    // Above the field when it would leave the screen below it.
    if (rect.bottom > GetSystemMetrics(SM_CYSCREEN) && combo.top - height >= 0)
        rect = RECT { combo.left, combo.top - height, combo.right, combo.top };
    return rect;
}

void ComboBoxControl::drop_down()
{
    if (m_dropped || !m_list || !IsWindowEnabled(m_window))
        return;
    notify(CBN_DROPDOWN);
    if (m_destroyed || !m_list)
        return;
    m_chosen_before_drop = selection();
    RECT rect = dropped_rect();
    m_dropped = true;
    SetWindowPos(m_list, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (m_chosen_before_drop >= 0)
        to_list(LB_SETCURSEL, WPARAM(m_chosen_before_drop));
    else
        to_list(LB_SETTOPINDEX, 0);
    SetCapture(m_list);
    redraw();
}

void ComboBoxControl::close_up(bool commit)
{
    if (!m_dropped)
        return;
    int shown = int(to_list(LB_GETCURSEL));
    int chosen = commit && shown >= 0 ? shown : m_chosen_before_drop;
    m_dropped = false;
    m_button_held = false;
    to_list(LB_SETCURSEL, chosen < 0 ? WPARAM(-1) : WPARAM(chosen));
    if (GetCapture() == m_list)
        ReleaseCapture();
    SetWindowPos(m_list, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    redraw();
    notify(commit ? CBN_SELENDOK : CBN_SELENDCANCEL);
    notify(CBN_CLOSEUP);
    if (chosen != m_chosen_before_drop)
        notify(CBN_SELCHANGE);
}

void ComboBoxControl::toggle()
{
    if (m_dropped)
        close_up(true);
    else
        drop_down();
}

void ComboBoxControl::list_notice(WORD code)
{
    switch (code) {
    case combo_list::kChosen:
        close_up(true);
        break;
    case combo_list::kDismissed:
        close_up(false);
        break;
    case combo_list::kReleased:
        if (m_button_held) {
            m_button_held = false;
            redraw();
        }
        break;
    default:
        break;
    }
}

void ComboBoxControl::move_to(int index)
{
    if (count() <= 0)
        return;
    index = std::clamp(index, 0, count() - 1);
    if (m_dropped) {
        to_list(LB_SETCURSEL, WPARAM(index));
        return;
    }
    if (index == selection())
        return;
    to_list(LB_SETCURSEL, WPARAM(index));
    redraw();
    notify(CBN_SELCHANGE);
}

LRESULT ComboBoxControl::key_down(UINT key)
{
    if (!IsWindowEnabled(m_window))
        return 0;
    switch (key) {
    case VK_F4:
        toggle();
        return 0;
    case VK_RETURN:
        close_up(true);
        return 0;
    case VK_ESCAPE:
        close_up(false);
        return 0;
    default:
        break;
    }
    int current = m_dropped ? int(to_list(LB_GETCURSEL)) : selection();
    int item = std::max<int>(1, int(to_list(LB_GETITEMHEIGHT)));
    int page = std::max(1, (m_total_height - field_height()) / item - 1);
    int target;
    switch (key) {
    case VK_UP:
    case VK_LEFT: target = current < 0 ? 0 : current - 1; break;
    case VK_DOWN:
    case VK_RIGHT: target = current < 0 ? 0 : current + 1; break;
    case VK_PRIOR: target = current < 0 ? 0 : current - page; break;
    case VK_NEXT: target = current < 0 ? 0 : current + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count() - 1; break;
    default: return 0;
    }
    move_to(target);
    return 0;
}

LRESULT ComboBoxControl::system_key_down(WPARAM key, LPARAM lParam)
{
    constexpr LPARAM alt_down = LPARAM(1) << 29;
    if ((key == VK_DOWN || key == VK_UP) && (lParam & alt_down)) {
        if (IsWindowEnabled(m_window))
            toggle();
        return 0;
    }
    return DefWindowProcA(m_window, WM_SYSKEYDOWN, key, lParam);
}

// A typed character moves to the next item that starts with it.
LRESULT ComboBoxControl::character(WPARAM code)
{
    if (code < 0x20 || code > 0xFF || !IsWindowEnabled(m_window))
        return 0;
    int current = m_dropped ? int(to_list(LB_GETCURSEL)) : selection();
    char prefix[2] = { char(code), '\0' };
    LRESULT found = to_list(LB_FINDSTRING, current < 0 ? WPARAM(-1) : WPARAM(current), LPARAM(prefix));
    if (found != LB_ERR)
        move_to(int(found));
    return 0;
}

} // namespace controls
