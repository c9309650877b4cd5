// The single-line edit control ("Edit"): one object per window, kept in the
// window's extra bytes from WM_NCCREATE to WM_NCDESTROY. The text and its
// selection live in EditText; this class adds the window: measuring and
// scrolling, painting, the caret, input, the clipboard and notifications.
#pragma once

#include <windows.h>

#include "controls/control_object.h"
#include "controls/edit_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace controls {

class EditControl : ControlObject {
    friend ControlObject;

public:
    EditControl(HWND window, const CREATESTRUCTA& create);

    // The class's window procedure.
    static LRESULT window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    // --- Text and notifications (edit_control.cpp)
    LRESULT set_text(LPCSTR text);
    LRESULT get_text(int size, LPSTR buffer) const;
    // Replaces the selection with as much of `insert` as the text limit
    // and, without ES_AUTOHSCROLL, the width allow. False, after
    // EN_MAXTEXT, when some of it did not fit.
    bool insert_text(std::string_view insert, bool undoable);
    std::string_view fit_to_width(std::string_view insert) const;
    void after_change();
    void remember_for_undo();
    LRESULT undo();
    void notify(WORD code) const;
    void set_selection(long start, long end);
    LRESULT get_selection(DWORD* start, DWORD* end) const;
    LRESULT get_line(LPSTR buffer) const;
    LRESULT line_length(long offset) const;
    void set_font(HFONT font, bool redraw);
    void set_limit(long limit);
    bool read_only() const;

    // --- Input (edit_input.cpp)
    // False for a key the control leaves alone.
    bool key_down(UINT key);
    LRESULT character(WPARAM code);
    void type_character(std::string_view text);
    void move(size_t offset, bool extend);
    void button_down(POINT point, bool shift);
    void button_double_click(POINT point);
    void mouse_move(POINT point);
    void button_up();
    void set_focus();
    void kill_focus();

    // --- The clipboard (edit_clipboard.cpp)
    void copy() const;
    void cut();
    void paste();
    void clear();

    // --- Layout, scrolling and painting (edit_paint.cpp)
    std::string display_text() const;
    void measure();
    int x_of(size_t offset) const;
    size_t offset_at(int x) const;
    RECT format_rect() const;
    int text_left() const;
    int text_top() const;
    int text_width() const { return m_positions.empty() ? 0 : m_positions.back(); }
    // Whether the text fits the width of an edit that does not scroll.
    bool fits_width(std::string_view text) const;
    void scroll_to_caret();
    void changed_view();
    void paint();
    HBRUSH control_colors(HDC dc) const;
    HGDIOBJ select_font(HDC dc) const;
    void show_caret_now();
    void blink();
    RECT caret_rect() const;
    LRESULT position_of(long offset) const;
    LRESULT char_from_position(POINT point) const;

    static constexpr UINT_PTR caret_timer = 1;
    static constexpr UINT caret_blink_ms = 530;

    HWND m_window;
    HWND m_parent;
    EditText m_text;
    HFONT m_font = nullptr;
    char m_password = 0;
    bool m_modified = false;

    // The x of every byte offset from the text's left end, filled at the
    // character boundaries (the bytes inside a character keep its start).
    std::vector<int> m_positions;
    int m_line_height = 0;
    int m_scroll = 0;

    bool m_focused = false;
    bool m_caret_on = false;
    bool m_tracking = false;
    // The bytes of a character that arrives one WM_CHAR per byte.
    std::string m_pending;
    size_t m_pending_length = 0;

    // One step of undo: the text and selection before the last change, and
    // whether the user is still typing into that same change.
    bool m_can_undo = false;
    std::string m_undo_text;
    size_t m_undo_anchor = 0;
    size_t m_undo_caret = 0;
    bool m_typing = false;
};

} // namespace controls
