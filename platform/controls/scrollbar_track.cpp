// A press on a scroll bar: a loop of its own that holds the mouse until the
// button comes up, like the move and size loops, dispatching everything
// but the press's own input so that the listener's work and every other
// window's paints and timers go on meanwhile.
#include "controls/scrollbar_bars.h"
#include "user/input_messages.h"

namespace controls::scroll {

namespace {

// A held arrow or trough steps again after the first wait, then at the
// repeat rate.
constexpr UINT kFirstRepeat = 300;
constexpr UINT kRepeat = 50;
// How often the loop looks whether the button came up where no window of
// ours heard it.
constexpr UINT kButtonWatch = 100;

int code_of(Part part)
{
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

bool usable(Part part, const State& state)
{
    if (part == Part::None || !state.enabled || !scrolls(state))
        return false;
    if (part == Part::LineUp)
        return !(state.disabled_arrows & ESB_DISABLE_LTUP);
    if (part == Part::LineDown)
        return !(state.disabled_arrows & ESB_DISABLE_RTDN);
    return true;
}

class Tracker {
public:
    Tracker(HWND window, int bar) : m_window(window), m_bar(bar), m_listener(listener_of(window, bar)) {}

    bool start(POINT screen);
    void run();

private:
    bool current(BarView& view, Geometry& geometry) const;
    POINT local(const BarView& view, POINT screen) const
    {
        return POINT { screen.x - view.origin.x, screen.y - view.origin.y };
    }
    void show(Part part, int offset);
    void step();
    void follow(POINT screen);
    void finish();

    HWND m_window;
    int m_bar;
    Listener m_listener;
    Part m_part = Part::None;
    POINT m_pointer {};
    int m_grab = 0;        // the pointer's distance from the thumb's start
    int m_track_pos = 0;
    int m_offset = -1;     // the dragged thumb's place in the trough
    UINT_PTR m_repeat = 0;
};

bool Tracker::current(BarView& view, Geometry& geometry) const
{
    if (!view_of(m_window, m_bar, view))
        return false;
    geometry = layout(view.rect, view.vertical, view.state, m_offset);
    return true;
}

void Tracker::show(Part part, int offset)
{
    Pressed& pressed = pressed_on_this_thread();
    if (pressed.part == part && pressed.drag_offset == offset)
        return;
    pressed.part = part;
    pressed.drag_offset = offset;
    redraw(m_window, m_bar);
}

bool Tracker::start(POINT screen)
{
    BarView view;
    Geometry geometry;
    if (!current(view, geometry))
        return false;
    m_pointer = screen;
    m_part = part_at(geometry, local(view, screen));
    if (!usable(m_part, view.state))
        return false;
    Pressed& pressed = pressed_on_this_thread();
    pressed = Pressed { m_window, m_bar, Part::None, -1 };
    SetCapture(m_window);
    if (m_part == Part::Thumb) {
        m_offset = geometry.thumb_offset;
        m_grab = along(geometry, local(view, screen)) - geometry.thumb_offset;
        m_track_pos = view.state.pos;
        set_track_position(m_window, m_bar, m_track_pos);
        show(Part::Thumb, m_offset);
    } else {
        show(m_part, -1);
        send_scroll(m_listener, code_of(m_part));
        m_repeat = SetTimer(nullptr, 0, kFirstRepeat, nullptr);
    }
    return true;
}

// A held arrow steps while the pointer is on it; a held trough steps while
// the pointer is on that side of the thumb, so the thumb stops under it.
void Tracker::step()
{
    BarView view;
    Geometry geometry;
    if (!current(view, geometry))
        return;
    Part under = part_at(geometry, local(view, m_pointer));
    show(under == m_part ? m_part : Part::None, -1);
    if (under == m_part && usable(m_part, view.state))
        send_scroll(m_listener, code_of(m_part));
}

void Tracker::follow(POINT screen)
{
    m_pointer = screen;
    BarView view;
    Geometry geometry;
    if (!current(view, geometry))
        return;
    if (m_part != Part::Thumb) {
        Part under = part_at(geometry, local(view, screen));
        show(under == m_part ? m_part : Part::None, -1);
        return;
    }
    int offset = clamp_offset(geometry, along(geometry, local(view, screen)) - m_grab);
    int pos = position_at(geometry, view.state, offset);
    m_offset = offset;
    show(Part::Thumb, offset);
    if (pos != m_track_pos) {
        m_track_pos = pos;
        set_track_position(m_window, m_bar, pos);
        send_scroll(m_listener, SB_THUMBTRACK, pos);
    }
}

void Tracker::run()
{
    UINT_PTR watch = SetTimer(nullptr, 0, kButtonWatch, nullptr);
    bool released = false;
    MSG msg {};
    while (!released) {
        if (!IsWindow(m_window) || GetCapture() != m_window)
            break;
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == watch) {
            if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000))
                break;
            continue;
        }
        if (msg.message == WM_TIMER && !msg.hwnd && m_repeat && msg.wParam == m_repeat) {
            SetTimer(nullptr, m_repeat, kRepeat, nullptr);
            step();
            continue;
        }
        if (user::input::is_mouse_message(msg.message)) {
            if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
                m_pointer = msg.pt;
                released = true;
            } else if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
                follow(msg.pt);
            }
            continue;
        }
        // The keyboard waits until the press is over.
        if (user::input::is_key_message(msg.message))
            continue;
        DispatchMessageA(&msg);
    }
    KillTimer(nullptr, watch);
    finish();
}

void Tracker::finish()
{
    if (m_repeat)
        KillTimer(nullptr, m_repeat);
    if (IsWindow(m_window) && GetCapture() == m_window)
        ReleaseCapture();
    pressed_on_this_thread() = Pressed {};
    if (!IsWindow(m_window))
        return;
    if (m_part == Part::Thumb)
        send_scroll(m_listener, SB_THUMBPOSITION, m_track_pos);
    send_scroll(m_listener, SB_ENDSCROLL);
    if (IsWindow(m_window))
        redraw(m_window, m_bar);
}

} // namespace

void track(HWND window, int bar, POINT screen)
{
    // One press at a time: a bar pressed while another is held waits its turn.
    if (pressed_on_this_thread().window)
        return;
    Tracker tracker(window, bar);
    if (tracker.start(screen))
        tracker.run();
}

} // namespace controls::scroll
