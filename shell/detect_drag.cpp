#include "shell/desktop_surface.h"

bool DetectDrag(HWND window, int x, int y)
{
    SetCapture(window);
    for (;;) {
        MSG msg {};
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: the quit stays for the main loop, and
            // a press that never became a drag was a click.
            if (got == 0)
                PostQuitMessage(int(msg.wParam));
            ReleaseCapture();
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        if (msg.message == WM_MOUSEMOVE) {
            // Signed: under the capture the pointer may be left of or above
            // the window.
            int dx = SHORT(LOWORD(msg.lParam)) - x;
            int dy = SHORT(HIWORD(msg.lParam)) - y;
            if (dx < -1 || dx > 1 || dy < -1 || dy > 1)
                return true;
        } else if (msg.message == WM_LBUTTONUP) {
            ReleaseCapture();
            return false;
        }
    }
}
