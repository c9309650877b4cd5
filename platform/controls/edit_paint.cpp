// Measuring, scrolling and painting: the text is measured once per change,
// and every position the control needs is read from those measures.
#include "controls/edit_control.h"

#include <algorithm>

namespace controls {

namespace {

// The gap between the client edge and the text on either side.
constexpr int margin = 2;
// Wide enough for any text the control can hold, small enough to add to.
constexpr int unbounded_extent = 0x3FFFFFFF;

int width_of(const RECT& rect)
{
    return std::max<int>(0, rect.right - rect.left);
}

} // namespace

std::string EditControl::display_text() const
{
    if (!m_password)
        return m_text.text();
    return std::string(character_count(m_text.text()), m_password);
}

HGDIOBJ EditControl::select_font(HDC dc) const
{
    return SelectObject(dc, m_font ? HGDIOBJ(m_font) : GetStockObject(SYSTEM_FONT));
}

void EditControl::measure()
{
    const std::string& text = m_text.text();
    std::string shown = display_text();
    m_positions.assign(text.size() + 1, 0);
    HDC dc = GetDC(m_window);
    if (!dc)
        return;
    HGDIOBJ old = select_font(dc);
    TEXTMETRICA metrics {};
    if (GetTextMetricsA(dc, &metrics))
        m_line_height = metrics.tmHeight;
    std::vector<INT> widths(shown.size(), 0);
    if (!shown.empty()) {
        INT fit = 0;
        SIZE size {};
        GetTextExtentExPointA(dc, shown.data(), int(shown.size()), unbounded_extent, &fit,
                              widths.data(), &size);
    }
    SelectObject(dc, old);
    ReleaseDC(m_window, dc);

    // widths[i] is the width up to the end of the character that byte i of
    // the shown text belongs to; a password shows one byte per character.
    size_t shown_at = 0;
    for (size_t at = 0; at < text.size();) {
        size_t next = next_boundary(text, at);
        size_t shown_next = m_password ? shown_at + 1 : next;
        for (size_t inside = at + 1; inside < next; ++inside)
            m_positions[inside] = m_positions[at];
        m_positions[next] = widths[shown_next - 1];
        at = next;
        shown_at = shown_next;
    }
}

int EditControl::x_of(size_t offset) const
{
    if (m_positions.empty())
        return 0;
    return m_positions[std::min(offset, m_positions.size() - 1)];
}

size_t EditControl::offset_at(int x) const
{
    // The boundary nearest to x: a click on the left half of a character
    // lands before it, on the right half after it.
    const std::string& text = m_text.text();
    int along = x - text_left();
    for (size_t at = 0; at < text.size();) {
        size_t next = next_boundary(text, at);
        if (along < (x_of(at) + x_of(next) + 1) / 2)
            return at;
        at = next;
    }
    return text.size();
}

RECT EditControl::format_rect() const
{
    RECT client {};
    GetClientRect(m_window, &client);
    client.left += margin;
    client.right = std::max<LONG>(client.left, client.right - margin);
    return client;
}

int EditControl::text_left() const
{
    RECT format = format_rect();
    int room = width_of(format);
    int width = text_width() + 1;
    DWORD style = DWORD(GetWindowLongA(m_window, GWL_STYLE));
    int shift = 0;
    if (width < room) {
        if (style & ES_RIGHT)
            shift = room - width;
        else if (style & ES_CENTER)
            shift = (room - width) / 2;
    }
    return format.left - m_scroll + shift;
}

int EditControl::text_top() const
{
    RECT client {};
    GetClientRect(m_window, &client);
    return client.top + std::max<int>(0, (client.bottom - client.top - m_line_height) / 2);
}

bool EditControl::fits_width(std::string_view text) const
{
    std::string shown = m_password ? std::string(character_count(text), m_password) : std::string(text);
    HDC dc = GetDC(m_window);
    if (!dc)
        return true;
    HGDIOBJ old = select_font(dc);
    SIZE size {};
    GetTextExtentPoint32A(dc, shown.data(), int(shown.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(m_window, dc);
    // The caret needs its pixel after the last character.
    return size.cx + 1 <= width_of(format_rect());
}

void EditControl::scroll_to_caret()
{
    int room = width_of(format_rect());
    if (room <= 0) {
        m_scroll = 0;
        return;
    }
    // The caret's pixel stays inside the box; when it would leave, the text
    // jumps a quarter of the box further, as far as there is text to show.
    int caret = x_of(m_text.caret());
    if (caret < m_scroll)
        m_scroll = caret - room / 4;
    else if (caret + 1 > m_scroll + room)
        m_scroll = caret + 1 - room + room / 4;
    int most = std::max(0, text_width() + 1 - room);
    m_scroll = std::clamp(m_scroll, 0, most);
}

void EditControl::changed_view()
{
    InvalidateRect(m_window, nullptr, FALSE);
}

HBRUSH EditControl::control_colors(HDC dc) const
{
    bool enabled = IsWindowEnabled(m_window);
    // Disabled and read-only edits take the colours of static text.
    bool writable = enabled && !read_only();
    int face = writable ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    SetBkColor(dc, GetSysColor(face));
    HBRUSH brush = nullptr;
    if (m_parent)
        brush = reinterpret_cast<HBRUSH>(SendMessageA(m_parent, writable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC,
                                                      WPARAM(dc), LPARAM(m_window)));
    if (!enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    return brush ? brush : GetSysColorBrush(face);
}

RECT EditControl::caret_rect() const
{
    int x = text_left() + x_of(m_text.caret());
    int y = text_top();
    return RECT { x, y, x + 1, y + m_line_height };
}

void EditControl::paint()
{
    PAINTSTRUCT paint {};
    HDC dc = BeginPaint(m_window, &paint);
    if (!dc)
        return;
    RECT client {};
    GetClientRect(m_window, &client);
    HBRUSH background = control_colors(dc);
    FillRect(dc, &client, background);

    HGDIOBJ old = select_font(dc);
    SaveDC(dc);
    RECT format = format_rect();
    IntersectClipRect(dc, format.left, client.top, format.right, client.bottom);
    SetBkMode(dc, TRANSPARENT);
    std::string shown = display_text();
    int x = text_left();
    int y = text_top();
    TextOutA(dc, x, y, shown.data(), int(shown.size()));

    // The selected part is the same text drawn again in the highlight
    // colours, clipped to the selection, so that no glyph moves.
    DWORD style = DWORD(GetWindowLongA(m_window, GWL_STYLE));
    if (m_text.has_selection() && (m_focused || (style & ES_NOHIDESEL))) {
        RECT selected { x + x_of(m_text.selection_start()), y, x + x_of(m_text.selection_end()),
                        y + m_line_height };
        SaveDC(dc);
        IntersectClipRect(dc, selected.left, selected.top, selected.right, selected.bottom);
        FillRect(dc, &selected, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOutA(dc, x, y, shown.data(), int(shown.size()));
        RestoreDC(dc, -1);
    }
    if (m_focused && m_caret_on) {
        RECT caret = caret_rect();
        InvertRect(dc, &caret);
    }
    RestoreDC(dc, -1);
    SelectObject(dc, old);
    EndPaint(m_window, &paint);
}

void EditControl::show_caret_now()
{
    if (!m_focused)
        return;
    m_caret_on = true;
    SetTimer(m_window, caret_timer, caret_blink_ms, nullptr);
}

void EditControl::blink()
{
    if (!m_focused)
        return;
    m_caret_on = !m_caret_on;
    RECT caret = caret_rect();
    InvalidateRect(m_window, &caret, FALSE);
}

LRESULT EditControl::position_of(long offset) const
{
    if (offset < 0 || size_t(offset) > m_text.size())
        return -1;
    int x = text_left() + x_of(snap_to_boundary(m_text.text(), size_t(offset)));
    return MAKELRESULT(x, text_top());
}

LRESULT EditControl::char_from_position(POINT point) const
{
    return MAKELRESULT(offset_at(point.x), 0);
}

} // namespace controls
