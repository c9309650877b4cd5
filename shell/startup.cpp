#include "shell/desktop_surface.h"

#include "floaters/floaters.h"
#include "shell/font_metrics.h"
#include "shell/show_error.h"

HINSTANCE hInst = nullptr;

bool StartQuorvel(HINSTANCE instance)
{
    hInst = instance;
    LoadFontAndMetrics();
    if (!CreateDesktopSurface(instance))
        return false;
    SetWindowPos(DesktopSurface, HWND_BOTTOM, 0, 0, ScreenWidth, ScreenHeight, SWP_SHOWWINDOW);
    UpdateWindow(DesktopSurface);
    DesktopTimer = SetTimer(DesktopSurface, 1, 1000, nullptr);
    DragAcceptFiles(DesktopSurface, TRUE);
    // The menu comes up here, before the floaters; it alone may still end
    // the start-up.
    InitFloaters(instance);
    return true;
}

int QuorvelMain(HINSTANCE instance)
{
    // One Quorvel per desktop: a second start leaves quietly.
    if (FindWindowA(DesktopClassName, nullptr))
        return 0;
    if (!StartQuorvel(instance))
        return 0;
    MSG msg {};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return int(msg.wParam);
}
