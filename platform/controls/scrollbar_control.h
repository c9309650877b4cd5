// The scroll-bar control ("ScrollBar"): a bar of its own, horizontal or
// vertical (SBS_VERT), that tells its parent what the user does with it and
// keeps the range and position the parent gives it.
#pragma once

#include "controls/control_object.h"
#include "controls/scrollbar_geometry.h"

namespace controls {

class ScrollBarControl : ControlObject {
    friend ControlObject;

public:
    // A new control's range is empty.
    explicit ScrollBarControl(HWND window) : m_window(window) { m_state.max = 0; }

    static LRESULT window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The control behind a window of the class, or null.
    static ScrollBarControl* of(HWND window);

    const scroll::State& state() const { return m_state; }
    void set_track_position(int pos) { m_state.track_pos = pos; }
    bool vertical() const;
    void paint(HDC dc);
    void redraw();

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT set_info(const SCROLLINFO* info, bool redraw);
    LRESULT set_position(int pos, bool redraw);
    LRESULT set_range(int min, int max, bool redraw);
    LRESULT enable_arrows(UINT arrows);
    LRESULT key_down(UINT key);
    void button_down(POINT point);

    HWND m_window;
    scroll::State m_state;
    HFONT m_font = nullptr;
    bool m_focused = false;
};

} // namespace controls
