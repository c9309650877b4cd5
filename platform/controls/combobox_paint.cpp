// The classic drop-down list: a sunken field that shows the choice, in the
// highlight colours with a focus rectangle while it has the focus, and the
// arrow button at its right end.
#include "controls/combobox_control.h"

#include "controls/scrollbar_paint.h"

#include <algorithm>
#include <string>
#include <vector>

namespace controls {

namespace {

// The sunken edge and a pixel of room above and below the line of text.
constexpr int kFieldExtra = 8;

// GDI accepts a system colour index plus one in place of a brush handle; the added one keeps index
// 0 from looking like a null brush. No GDI object is created, so there is nothing to delete.
HBRUSH system_brush(int color)
{
    return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(color + 1));
}

} // namespace

// Follows the list's item height. With no list, or when the list reports an error, 16 stands in,
// giving 16 + 8 = 24 pixels.
int ComboBoxControl::field_height() const
{
    LRESULT item = m_list ? to_list(LB_GETITEMHEIGHT) : 0;
    return int(item > 0 ? item : 16) + kFieldExtra;
}

void ComboBoxControl::fit_height()
{
    RECT rect {};
    GetWindowRect(m_window, &rect);
    SetWindowPos(m_window, nullptr, 0, 0, rect.right - rect.left, field_height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ComboBoxControl::paint(HDC dc)
{
    RECT client {};
    GetClientRect(m_window, &client);
    RECT inner = client;
    DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    bool enabled = IsWindowEnabled(m_window);

    // The clamp keeps a narrow control from producing an inverted rectangle: with inner from 2 to
    // 12 and a 17-pixel button, 12 - 17 = -5 becomes 2, and the field is left empty.
    RECT button { std::max<LONG>(inner.left, inner.right - GetSystemMetrics(SM_CXVSCROLL)), inner.top,
                  inner.right, inner.bottom };
    scroll::paint_down_arrow(dc, button, m_button_held, !enabled);

    RECT field { inner.left, inner.top, button.left, inner.bottom };
    // These defaults must be set before the parent is asked for its colours, because its handler
    // may change them in the DC and GetTextColor reads the result back below.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HBRUSH brush = nullptr;
    if (!enabled)
        brush = system_brush(COLOR_3DFACE);
    else if (HWND parent = GetParent(m_window))
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, WM_CTLCOLORLISTBOX, WPARAM(dc), LPARAM(m_window)));
    if (!brush)
        brush = system_brush(COLOR_WINDOW);
    COLORREF text_color = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    FillRect(dc, &field, brush);

    RECT mark = field;
    InflateRect(&mark, -1, -1);
    bool highlighted = m_focused && enabled && mark.right > mark.left;
    if (highlighted) {
        FillRect(dc, &mark, system_brush(COLOR_HIGHLIGHT));
        text_color = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    int chosen = selection();
    // Both no choice and an error from the list, which is negative, skip the text.
    LRESULT length = chosen < 0 ? 0 : to_list(LB_GETTEXTLEN, WPARAM(chosen), 0);
    if (length > 0) {
        // LB_GETTEXT also writes a terminator, hence the extra byte.
        std::vector<char> text(size_t(length) + 1);
        to_list(LB_GETTEXT, WPARAM(chosen), LPARAM(text.data()));
        HGDIOBJ old_font = SelectObject(dc, m_font ? HGDIOBJ(m_font) : GetStockObject(SYSTEM_FONT));
        int old_mode = SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, text_color);
        RECT line = mark;
        line.left += 2;
        DrawTextA(dc, text.data(), int(length), &line,
                  DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        SetBkMode(dc, old_mode);
        SelectObject(dc, old_font);
    }
    if (highlighted)
        DrawFocusRect(dc, &mark);
}

void ComboBoxControl::redraw()
{
    // No erase is requested because paint() covers the whole client area itself.
    InvalidateRect(m_window, nullptr, FALSE);
}

} // namespace controls
