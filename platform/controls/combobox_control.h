// The combo box ("ComboBox") as a drop-down list: a selection field with
// an arrow button, and a list (a "ComboLBox" popup) that drops down below
// it to choose from. The items live in that list; the field shows the
// chosen one. CBS_DROPDOWN and CBS_SIMPLE are drawn and handled the same
// way, without an edit field.
#pragma once

#include <windows.h>

#include "controls/control_object.h"

namespace controls {

class ComboBoxControl : ControlObject {
    friend ControlObject;

public:
    ComboBoxControl(HWND window, const CREATESTRUCTA& create);

    static LRESULT window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT to_list(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return m_list ? SendMessageA(m_list, message, wParam, lParam) : CB_ERR;
    }
    bool create_list();
    int count() const { return int(to_list(LB_GETCOUNT)); }
    // The chosen item: the list's selection, or while the list is down the
    // one chosen before it dropped.
    int selection() const;
    void notify(WORD code);

    // --- Items (combobox_control.cpp)
    LRESULT set_selection(WPARAM index);
    LRESULT get_text(int size, LPSTR buffer) const;
    LRESULT text_length() const;

    // --- Dropping down and choosing (combobox_dropdown.cpp)
    void drop_down();
    // Closes the list, keeping what it shows when `commit`, else going back
    // to the choice made before it dropped.
    void close_up(bool commit);
    void toggle();
    RECT dropped_rect() const;
    void list_notice(WORD code);
    LRESULT key_down(UINT key);
    LRESULT system_key_down(WPARAM key, LPARAM lParam);
    LRESULT character(WPARAM code);
    void button_down();
    // Moves the choice, or while dropped what the list shows, as the user
    // does with a key.
    void move_to(int index);

    // --- Measures and painting (combobox_paint.cpp)
    int field_height() const;
    void fit_height();
    void paint(HDC dc);
    void redraw();

    HWND m_window;
    HWND m_list = nullptr;
    HFONT m_font = nullptr;
    // The height the window was given: the field and the list below it.
    int m_total_height = 0;
    // The styles given to the combo box that are its list's.
    DWORD m_list_style = 0;
    int m_chosen_before_drop = -1;
    bool m_dropped = false;
    bool m_button_held = false;
    bool m_focused = false;
};

} // namespace controls
