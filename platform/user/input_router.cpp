// The router: the display's events become the window system's input
// messages. Pointer events go to the window that has the capture, else to
// the window under the pointer, as client or non-client messages as its
// WM_NCHITTEST says; keys go to the focus window. Each message is posted to
// its window's thread in the order the events came.
#include "display/input_sink.h"
#include "shellapi/drag_drop.h"
#include "user/capture.h"
#include "user/cursor.h"
#include "user/focus.h"
#include "user/foreign_window.h"
#include "user/hooks.h"
#include "user/input.h"
#include "user/input_messages.h"
#include "user/key_state.h"
#include "user/thread_queue.h"
#include "user/window_from_point.h"
#include "user/wm_lock.h"

#include <windows.h>

#include <cstdlib>
#include <mutex>

namespace user::input {

namespace {

struct Target {
    HWND window = nullptr;
    LRESULT hit = HTNOWHERE;
    bool captured = false;
    bool disabled = false;
};

struct ButtonMessages {
    UINT vk;
    UINT down, up, double_click;
    UINT nc_down, nc_up, nc_double_click;
};

const ButtonMessages& messages_of(display::Button button)
{
    static const ButtonMessages left { VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                       WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK };
    static const ButtonMessages right { VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK,
                                        WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDBLCLK };
    static const ButtonMessages middle { VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK,
                                         kNcMButtonDown, kNcMButtonUp, kNcMButtonDblClk };
    switch (button) {
    case display::Button::Left: return left;
    case display::Button::Right: return right;
    default: return middle;
    }
}

// The last press, to tell a double click.
struct LastPress {
    HWND window = nullptr;
    display::Button button = display::Button::Left;
    DWORD time = 0;
    POINT where {};
};

LPARAM pack_point(POINT point)
{
    return MAKELPARAM(WORD(SHORT(point.x)), WORD(SHORT(point.y)));
}

WPARAM mouse_key_flags(const KeyboardState& state)
{
    WPARAM flags = 0;
    if (state[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
    if (state[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
    if (state[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
    if (state[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
    if (state[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
    return flags;
}

// Another client's key, known only by its virtual key.
bool is_extended_key(UINT vk)
{
    switch (vk) {
    case VK_RCONTROL: case VK_RMENU: case VK_INSERT: case VK_DELETE: case VK_HOME:
    case VK_END: case VK_PRIOR: case VK_NEXT: case VK_LEFT: case VK_RIGHT: case VK_UP:
    case VK_DOWN: case VK_DIVIDE: case VK_NUMLOCK: case VK_LWIN: case VK_RWIN: case VK_APPS:
    case VK_SNAPSHOT:
        return true;
    default:
        return false;
    }
}

// The key as messages name it: either side of Shift, Control or Alt is the
// one key.
UINT generic_key(UINT vk)
{
    switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return vk;
    }
}

// A display that names only the generic key still tells the sides apart by
// the physical key.
UINT sided_key(UINT vk, UINT scan_code)
{
    if (vk == VK_SHIFT)
        return scan_code == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    return vk;
}

class Router final : public display::InputSink {
public:
    void pointer_moved(POINT screen, DWORD time) override;
    void pointer_button(display::Button button, bool down, POINT screen, DWORD time) override;
    void key(UINT virtual_key, UINT scan_code, display::KeyKind kind, bool down, bool repeat,
             DWORD time) override;
    void files_dropped(POINT screen, const std::vector<std::string>& paths) override;
    void close_requested(display::NativeWindow window) override;
    void window_configured(display::NativeWindow window, const RECT& rect) override;
    void screen_changed(SIZE size) override;
    void foreign_window_created(display::NativeWindow window) override;
    void foreign_window_gone(display::NativeWindow window) override;
    void focus_changed(display::NativeWindow window) override { focus_moved_by_display(window); }
    bool foreign_key(const display::ForeignKey& key) override;

private:
    Target target_at(POINT screen);
    void set_cursor_for(const Target& target, UINT message);
    bool mouse_activate(const Target& target, UINT message);
    void post(const Target& target, UINT message, WPARAM wParam, LPARAM lParam, POINT screen,
              DWORD time);
    void post_mouse(const Target& target, UINT client_message, UINT nc_message, POINT screen,
                    DWORD time);
    void post_key(UINT sided, UINT scan_code, bool extended, bool down, bool repeat, DWORD time);

    std::mutex m_mutex;  // guards m_last_press and m_alt_gr_control
    LastPress m_last_press;
    bool m_alt_gr_control = false;  // AltGr holds the left Control it put down
};

Target Router::target_at(POINT screen)
{
    {
        WmLock lock = lock_wm();
        if (Window* capture = capture_window())
            return Target { capture->handle, HTCLIENT, true, false };
        Window* under = window_under(screen);
        if (!under)
            return Target {};
        // A disabled window answers nothing: the press is refused.
        Window* top = top_level_of(under);
        if ((under->style & WS_DISABLED) || (top && (top->style & WS_DISABLED)))
            return Target { under->handle, HTERROR, false, true };
    }
    Hit hit = hit_window(screen, AskScope::AnyThread);
    return Target { hit.window, hit.code, false, false };
}

void Router::set_cursor_for(const Target& target, UINT message)
{
    if (target.captured || !target.window)
        return;
    SendMessageA(target.window, WM_SETCURSOR, reinterpret_cast<WPARAM>(target.window),
                 MAKELPARAM(WORD(SHORT(target.hit)), WORD(message)));
}

// Sends WM_MOUSEACTIVATE for a press on a window whose top-level window is
// not active and acts on the answer; false when the press is to be eaten.
bool Router::mouse_activate(const Target& target, UINT message)
{
    HWND top = nullptr;
    {
        WmLock lock = lock_wm();
        Window* window = window_from_handle(target.window);
        if (!window || window->foreign)
            return true;
        Window* top_window = top_level_of(window);
        if (!top_window || top_window == active_window())
            return true;
        top = top_window->handle;
    }
    LRESULT answer = SendMessageA(target.window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                  MAKELPARAM(WORD(SHORT(target.hit)), WORD(message)));
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT)
        activate(top, Activation::Click);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

void Router::post(const Target& target, UINT message, WPARAM wParam, LPARAM lParam, POINT screen,
                  DWORD time)
{
    WmLock lock = lock_wm();
    Window* window = window_from_handle(target.window);
    if (!window || window->foreign || window->destroying)
        return;
    MSG msg {};
    msg.hwnd = window->handle;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = time;
    msg.pt = screen;
    remember_state_for(window->thread_id, msg, live_key_state());
    post_input(window, msg);
}

void Router::post_mouse(const Target& target, UINT client_message, UINT nc_message, POINT screen,
                        DWORD time)
{
    if (target.hit == HTCLIENT) {
        POINT client = screen;
        {
            WmLock lock = lock_wm();
            Window* window = window_from_handle(target.window);
            if (!window)
                return;
            POINT origin = client_origin_on_screen(window);
            client.x -= origin.x;
            client.y -= origin.y;
        }
        post(target, client_message, mouse_key_flags(live_key_state()), pack_point(client), screen,
             time);
    } else {
        post(target, nc_message, WPARAM(target.hit), pack_point(screen), screen, time);
    }
}

void Router::pointer_moved(POINT screen, DWORD time)
{
    set_cursor_position(screen);
    Target target = target_at(screen);
    if (!target.window)
        return;
    set_cursor_for(target, WM_MOUSEMOVE);
    if (target.disabled)
        return;
    post_mouse(target, WM_MOUSEMOVE, WM_NCMOUSEMOVE, screen, time);
}

void Router::pointer_button(display::Button button, bool down, POINT screen, DWORD time)
{
    POINT last = cursor_position();
    if (last.x != screen.x || last.y != screen.y)
        pointer_moved(screen, time);
    const ButtonMessages& kinds = messages_of(button);
    set_live_key(kinds.vk, down);

    Target target = target_at(screen);
    if (!target.window)
        return;
    if (target.disabled) {
        set_cursor_for(target, down ? kinds.down : kinds.up);
        return;
    }
    if (!down) {
        set_cursor_for(target, kinds.up);
        post_mouse(target, kinds.up, kinds.nc_up, screen, time);
        return;
    }

    UINT message = target.hit == HTCLIENT ? kinds.down : kinds.nc_down;
    bool deliver = target.captured || mouse_activate(target, message);

    // A second press of the same button on the same window, soon enough and
    // near enough, is a double click; the one after it starts over.
    bool double_click = false;
    {
        std::lock_guard lock(m_mutex);
        LastPress& previous = m_last_press;
        bool near = std::abs(screen.x - previous.where.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2
            && std::abs(screen.y - previous.where.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        bool second = previous.window == target.window && previous.button == button
            && DWORD(time - previous.time) <= GetDoubleClickTime() && near;
        if (second && target.hit == HTCLIENT) {
            WmLock wm = lock_wm();
            Window* window = window_from_handle(target.window);
            second = window && window->window_class && (window->window_class->style & CS_DBLCLKS);
        }
        if (second) {
            double_click = true;
            previous = LastPress {};
        } else {
            previous = LastPress { target.window, button, time, screen };
        }
    }

    set_cursor_for(target, message);
    if (!deliver)
        return;
    if (double_click)
        post_mouse(target, kinds.double_click, kinds.nc_double_click, screen, time);
    else
        post_mouse(target, kinds.down, kinds.nc_down, screen, time);
}

void Router::key(UINT virtual_key, UINT scan_code, display::KeyKind kind, bool down, bool repeat,
                 DWORD time)
{
    UINT sided = sided_key(virtual_key, scan_code);
    if (kind != display::KeyKind::AltGr) {
        post_key(sided, scan_code, kind == display::KeyKind::Extended, down, repeat, time);
        return;
    }
    // AltGr is left Control with right Alt, so that what it types is not
    // a system key; a Control already held stays the user's.
    constexpr UINT kLeftControlScan = 0x1D;
    bool control = false;
    {
        std::lock_guard lock(m_mutex);
        if (down && !m_alt_gr_control && !live_key_down(VK_CONTROL))
            m_alt_gr_control = control = true;
        else if (!down && m_alt_gr_control)
            control = true;
    }
    if (down && control)
        post_key(VK_LCONTROL, kLeftControlScan, false, true, false, time);
    post_key(VK_RMENU, scan_code, true, down, repeat, time);
    if (!down && control) {
        {
            std::lock_guard lock(m_mutex);
            m_alt_gr_control = false;
        }
        post_key(VK_LCONTROL, kLeftControlScan, false, false, false, time);
    }
}

void Router::post_key(UINT sided, UINT scan_code, bool extended, bool down, bool repeat, DWORD time)
{
    UINT vk = generic_key(sided);
    bool alt_before = live_key_down(VK_MENU);
    set_live_key(sided, down);
    bool alt = live_key_down(VK_MENU);

    // A key released while Alt was held (Alt itself too) is a system key;
    // with Control held as well it is an ordinary one.
    Target target;
    bool system = ((down ? alt : alt_before) && !live_key_down(VK_CONTROL)) || vk == VK_F10;
    {
        WmLock lock = lock_wm();
        if (Window* focus = focus_window()) {
            target.window = focus->handle;
        } else if (Window* active = active_window()) {
            // Without a focus window the active window hears the keys as
            // system keys.
            target.window = active->handle;
            system = true;
        }
    }
    if (!target.window)
        return;

    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    DWORD flags = 1u | ((scan_code & 0xFFu) << 16);
    if (extended)
        flags |= 1u << 24;
    if (alt)
        flags |= 1u << 29;
    if (!down || repeat)
        flags |= 1u << 30;
    if (!down)
        flags |= 1u << 31;
    post(target, message, vk, LPARAM(flags), cursor_position(), time);
}

void Router::files_dropped(POINT screen, const std::vector<std::string>& paths)
{
    shellapi::deliver_drop(screen, paths);
}

void Router::close_requested(display::NativeWindow native)
{
    HWND window = nullptr;
    {
        WmLock lock = lock_wm();
        for (Window* top : desktop_window()->children) {
            if (top->native == native && !top->foreign)
                window = top->handle;
        }
    }
    if (window)
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void Router::window_configured(display::NativeWindow native, const RECT& rect)
{
    HWND window = nullptr;
    {
        WmLock lock = lock_wm();
        for (Window* top : desktop_window()->children) {
            if (top->native == native && !top->foreign && !EqualRect(&top->window_rect, &rect))
                window = top->handle;
        }
    }
    if (window)
        SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Router::foreign_window_created(display::NativeWindow window)
{
    offer_foreign_creation(window);
}

void Router::foreign_window_gone(display::NativeWindow window)
{
    WmLock lock = lock_wm();
    forget_foreign(window);
}

// The message hooks for all threads see another client's key press as the
// message its window would retrieve, on this thread; the press is
// swallowed when a hook makes it WM_NULL.
bool Router::foreign_key(const display::ForeignKey& key)
{
    if (!hooks_installed(WH_GETMESSAGE))
        return false;
    HWND window = foreign_handle(key.window);
    if (!window)
        return false;
    UINT vk = generic_key(key.virtual_key);
    MSG msg {};
    msg.hwnd = window;
    // As for our own windows: Alt makes a system key unless Control is held
    // with it (as AltGr holds both).
    bool system = (key.alt && !key.control && !key.alt_gr) || vk == VK_F10;
    msg.message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
    msg.wParam = vk;
    DWORD flags = 1u | ((key.scan_code & 0xFFu) << 16);
    if (is_extended_key(key.virtual_key))
        flags |= 1u << 24;
    if (key.alt)
        flags |= 1u << 29;
    if (key.repeat)
        flags |= 1u << 30;
    msg.lParam = LPARAM(flags);
    msg.time = key.time;
    msg.pt = cursor_position();

    // The modifiers as the other client has them, not as our windows do.
    KeyboardState state {};
    auto hold = [&](UINT generic, UINT left) { state[generic] = state[left] = 0x80; };
    if (key.shift)
        hold(VK_SHIFT, VK_LSHIFT);
    if (key.control)
        hold(VK_CONTROL, VK_LCONTROL);
    if (key.alt)
        hold(VK_MENU, VK_LMENU);
    if (key.win)
        state[VK_LWIN] = 0x80;
    // AltGr as our own windows have it: left Control with right Alt.
    if (key.alt_gr) {
        hold(VK_CONTROL, VK_LCONTROL);
        state[VK_MENU] = state[VK_RMENU] = 0x80;
    }
    if (key.caps_lock)
        state[VK_CAPITAL] = 0x01;
    state[vk & 0xFF] |= 0x80;
    ThreadKeyStateScope scope(state);
    call_hooks(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&msg));
    return msg.message == WM_NULL;
}

void Router::screen_changed(SIZE size)
{
    std::vector<HWND> windows;
    {
        WmLock lock = lock_wm();
        Window* desktop = desktop_window();
        desktop->window_rect = RECT { 0, 0, size.cx, size.cy };
        desktop->client_rect = desktop->window_rect;
        for (Window* top : desktop->children) {
            if (!top->foreign)
                windows.push_back(top->handle);
        }
    }
    for (HWND window : windows)
        PostMessageA(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(WORD(size.cx), WORD(size.cy)));
}

} // namespace

void install()
{
    static Router* router = new Router;
    display::set_input_sink(router);
}

} // namespace user::input
