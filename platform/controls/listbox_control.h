// The list box ("ListBox"): a column of text items, one of which may be
// selected, with its own vertical scroll bar. One object per window, kept
// in the window's extra bytes from WM_NCCREATE to WM_NCDESTROY.
//
// The same code is the drop-down list of a combo box ("ComboLBox"): a
// popup that never takes the focus, follows the pointer, and tells the
// combo box, not a parent, what the user does.
#pragma once

#include <windows.h>

#include "controls/control_object.h"

#include <string>
#include <vector>

namespace controls {

// What a combo box's list tells the combo box (the high word of
// WM_COMMAND's wParam), besides LBN_SELCHANGE when its selection moves.
namespace combo_list {
constexpr WORD kChosen = 0x7F01;     // an item was clicked
constexpr WORD kDismissed = 0x7F02;  // a click outside it, or the mouse taken away
constexpr WORD kReleased = 0x7F03;   // the button came up anywhere but on an item
} // namespace combo_list

class ListBoxControl : ControlObject {
    friend ControlObject;

public:
    ListBoxControl(HWND window, const CREATESTRUCTA& create, HWND combo);

    static LRESULT window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
    };

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    DWORD style() const;
    bool valid(WPARAM index) const { return index < m_items.size(); }
    int count() const { return int(m_items.size()); }

    // --- Items and selection (listbox_control.cpp)
    LRESULT add_string(LPCSTR text);
    LRESULT insert_string(WPARAM index, LPCSTR text);
    LRESULT delete_string(WPARAM index);
    void reset_content();
    LRESULT get_text(WPARAM index, LPSTR buffer) const;
    LRESULT find(WPARAM start, LPCSTR text, bool exact) const;
    LRESULT set_selection(WPARAM index);
    LRESULT set_top(WPARAM index);
    LRESULT item_rect(WPARAM index, RECT* rect) const;
    LRESULT item_from_point(LPARAM lParam) const;
    // Selects an item as the user does: shown, and told with LBN_SELCHANGE
    // when it changed.
    void choose(int index);
    void notify(WORD code);
    void changed_items();

    // --- Mouse and keyboard (listbox_input.cpp)
    LRESULT key_down(UINT key);
    LRESULT character(WPARAM code);
    void button_down(POINT point, bool double_click);
    void mouse_move(POINT point, bool button_held);
    void button_up(POINT point);
    void auto_scroll();
    void stop_tracking();
    void capture_changed(HWND taker);
    LRESULT scroll(int code);
    bool dropped_list() const { return m_combo != nullptr; }

    // --- Measures, scrolling and painting (listbox_paint.cpp)
    void measure();
    int visible_count() const;
    int last_top() const;
    void set_top_index(int top);
    void ensure_visible(int index);
    void update_scroll_bar();
    int index_at(int y) const;
    void integral_height(WINDOWPOS* pos) const;
    void paint(HDC dc, const RECT& area);
    void redraw_item(int index);
    void invalidate();

    static constexpr UINT_PTR kScrollTimer = 1;
    static constexpr UINT kScrollPeriod = 50;

    HWND m_window;
    HWND m_combo;  // the combo box this list drops down for, or null
    std::vector<Item> m_items;
    int m_selection = -1;
    int m_caret = 0;  // the item the focus rectangle marks
    int m_top = 0;
    HFONT m_font = nullptr;
    int m_item_height = 16;
    bool m_has_scroll_bar = false;
    bool m_focused = false;
    bool m_redraw = true;
    // A press holds the mouse: the selection follows the pointer and the
    // list scrolls while the pointer is above or below it.
    bool m_tracking = false;
    int m_scroll_direction = 0;
    bool m_in_bar = false;  // a dropped list lends the mouse to its scroll bar
};

} // namespace controls
