// The list box's measures and look: one line of the font per item, the
// selected one in the highlight colours, the focus rectangle on the
// current one, and the scroll bar kept to the items that do not fit.
#include "controls/listbox_control.h"

#include <algorithm>

namespace controls {

namespace {

// Text starts this far in from the item's left edge.
constexpr int kTextIndent = 2;

// The system takes a colour index plus one wherever FillRect wants a brush, so no object is made
// and none has to be deleted. The one added keeps index 0 from looking like a null brush.
HBRUSH system_brush(int color)
{
    return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(color + 1));
}

} // namespace

void ListBoxControl::measure()
{
    HDC dc = GetDC(m_window);
    if (!dc)
        return;
    // Without a font of its own the list measures, and later paints, with the system font. The old
    // font goes back before the DC is released.
    HGDIOBJ old = SelectObject(dc, m_font ? HGDIOBJ(m_font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics {};
    // The height never drops below 1, because visible_count, index_at and integral_height divide
    // by it.
    if (GetTextMetricsA(dc, &metrics))
        m_item_height = std::max<int>(1, metrics.tmHeight);
    SelectObject(dc, old);
    ReleaseDC(m_window, dc);
}

int ListBoxControl::visible_count() const
{
    RECT client {};
    GetClientRect(m_window, &client);
    // Only whole rows count: a client area 50 high with items of 16 shows 3. The floor of 1 lets a
    // window lower than one item still scroll through them.
    return std::max(1, int(client.bottom) / m_item_height);
}

int ListBoxControl::last_top() const
{
    // Ten items with 3 visible give 7. When everything fits the answer is 0, which also keeps the
    // bounds of the clamp in set_top_index in order.
    return std::max(0, count() - visible_count());
}

void ListBoxControl::set_top_index(int top)
{
    // Callers may pass a top outside the list, such as -1 for a line up from the first item. The
    // clamp brings it back, and an unchanged top costs no repaint.
    top = std::clamp(top, 0, last_top());
    if (top == m_top)
        return;
    m_top = top;
    if (m_has_scroll_bar && m_redraw)
        SetScrollPos(m_window, SB_VERT, m_top, TRUE);
    invalidate();
}

void ListBoxControl::ensure_visible(int index)
{
    if (index < 0)
        return;
    // Scrolls no further than needed. With the top at 2 and 3 rows visible, item 7 makes the top
    // 5, so that it becomes the last whole row.
    if (index < m_top)
        set_top_index(index);
    else if (index >= m_top + visible_count())
        set_top_index(index - visible_count() + 1);
}

void ListBoxControl::update_scroll_bar()
{
    if (!m_has_scroll_bar || !m_redraw)
        return;
    UINT mask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (style() & LBS_DISABLENOSCROLL)
        mask |= SIF_DISABLENOSCROLL;
    // The range holds item indices and the page the visible rows, so the furthest position equals
    // last_top: ten items and 3 rows give 0 to 9 with a page of 3, which stops at 7.
    SCROLLINFO info { sizeof info, mask, 0, std::max(0, count() - 1), UINT(visible_count()), m_top, 0 };
    SetScrollInfo(m_window, SB_VERT, &info, TRUE);
}

int ListBoxControl::index_at(int y) const
{
    RECT client {};
    GetClientRect(m_window, &client);
    if (y < 0 || y >= client.bottom)
        return -1;
    // With the top at 2 and items of 16, a y of 40 gives 2 + 2 = item 4. A row cut off at the
    // bottom still counts, while the space below the last item gives -1.
    int index = m_top + y / m_item_height;
    return index < count() ? index : -1;
}

// Unless told otherwise, a list box is as deep as a whole number of items.
void ListBoxControl::integral_height(WINDOWPOS* pos) const
{
    if (!pos || (pos->flags & SWP_NOSIZE) || (style() & LBS_NOINTEGRALHEIGHT) || dropped_list())
        return;
    RECT window {};
    RECT client {};
    GetWindowRect(m_window, &window);
    GetClientRect(m_window, &client);
    // The frame's height is taken from the window as it is now and applied to the height asked
    // for. With a frame of 4, items of 16 and 104 asked, 100 lie inside, 4 are left over, and the
    // height becomes 100.
    int frame = (window.bottom - window.top) - client.bottom;
    int inside = pos->cy - frame;
    if (inside <= m_item_height)
        return;
    pos->cy = frame + inside - inside % m_item_height;
}

void ListBoxControl::paint(HDC dc, const RECT& area)
{
    RECT client {};
    GetClientRect(m_window, &client);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // A dropped list asks the combo box's parent for its colours. The defaults are set in the DC
    // beforehand because the handler may replace them, and the text colour is read back only after
    // the answer.
    HWND asked = m_combo ? GetParent(m_combo) : GetParent(m_window);
    HBRUSH brush = nullptr;
    if (asked)
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(asked, WM_CTLCOLORLISTBOX, WPARAM(dc), LPARAM(m_window)));
    if (!brush)
        brush = system_brush(COLOR_WINDOW);
    COLORREF text_color = IsWindowEnabled(m_window) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    HGDIOBJ old_font = SelectObject(dc, m_font ? HGDIOBJ(m_font) : GetStockObject(SYSTEM_FONT));
    int old_mode = SetBkMode(dc, TRANSPARENT);
    UINT format = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
    if (style() & LBS_USETABSTOPS)
        format |= DT_EXPANDTABS;

    int bottom = 0;
    for (int i = m_top; i < count(); ++i) {
        RECT item { 0, (i - m_top) * m_item_height, client.right, (i - m_top + 1) * m_item_height };
        if (item.top >= client.bottom)
            break;
        // Counted before the skip below, so that the filler starts under the last row even when
        // that row lies outside the area to paint.
        bottom = item.bottom;
        if (item.bottom <= area.top || item.top >= area.bottom)
            continue;
        bool selected = i == m_selection;
        FillRect(dc, &item, selected ? system_brush(COLOR_HIGHLIGHT) : brush);
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_color);
        RECT text = item;
        text.left += kTextIndent;
        const std::string& line = m_items[size_t(i)].text;
        DrawTextA(dc, line.c_str(), int(line.size()), &text, format);
        if (m_focused && i == m_caret)
            DrawFocusRect(dc, &item);
    }
    RECT rest { 0, bottom, client.right, client.bottom };
    if (rest.bottom > rest.top)
        FillRect(dc, &rest, brush);
    // An empty list shows its focus where the first item would stand.
    if (m_focused && m_items.empty()) {
        RECT first { 0, 0, client.right, m_item_height };
        DrawFocusRect(dc, &first);
    }
    SetBkMode(dc, old_mode);
    SelectObject(dc, old_font);
}

void ListBoxControl::redraw_item(int index)
{
    // The extra row is the one that may be partly visible below the whole ones.
    if (!m_redraw || index < 0 || index >= count() || index < m_top || index >= m_top + visible_count() + 1)
        return;
    RECT item { 0, (index - m_top) * m_item_height, 0, (index - m_top + 1) * m_item_height };
    RECT client {};
    GetClientRect(m_window, &client);
    item.right = client.right;
    InvalidateRect(m_window, &item, FALSE);
}

void ListBoxControl::invalidate()
{
    if (m_redraw)
        InvalidateRect(m_window, nullptr, FALSE);
}

} // namespace controls
