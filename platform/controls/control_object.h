// What the controls kept as objects (edit, list box, combo box, scroll bar)
// share: the object lives in window long 0 from WM_NCCREATE to WM_NCDESTROY.
// The parent may destroy a control from inside a notification, so the
// object outlives its window until the outermost message it is handling is
// done; m_destroyed tells the control's code that the window is gone.
#pragma once

#include <windows.h>

#include <memory>

namespace controls {

class ControlObject {
protected:
    // The window procedure of Control (which befriends ControlObject and
    // has handle()). `make` builds the object from WM_NCCREATE's create
    // structure, which may be null; a null object fails the creation.
    template <class Control, class Make>
    static LRESULT dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Make make);

    bool m_destroyed = false;

private:
    int m_depth = 0;
};

template <class Control, class Make>
LRESULT ControlObject::dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Make make)
{
    auto* control = reinterpret_cast<Control*>(GetWindowLongPtrA(window, 0));
    if (message == WM_NCCREATE) {
        if (control)
            return FALSE;
        std::unique_ptr<Control> made = make(reinterpret_cast<CREATESTRUCTA*>(lParam));
        if (!made)
            return FALSE;
        SetWindowLongPtrA(window, 0, LONG_PTR(made.get()));
        if (!DefWindowProcA(window, message, wParam, lParam)) {
            SetWindowLongPtrA(window, 0, 0);
            return FALSE;
        }
        made.release();
        return TRUE;
    }
    if (!control)
        return DefWindowProcA(window, message, wParam, lParam);
    ControlObject& object = *control;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, 0, 0);
        if (object.m_depth == 0)
            delete control;
        else
            object.m_destroyed = true;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    ++object.m_depth;
    LRESULT result = control->handle(message, wParam, lParam);
    if (--object.m_depth == 0 && object.m_destroyed)
        delete control;
    return result;
}

} // namespace controls
