// An X program with one top-level window: x_window TITLE MARKER. Maps its
// window (class "XWindowHelper", the title given, its process id in
// _NET_WM_PID), and once the server has the map request writes its process
// id into MARKER. Stays until it is killed or its display goes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: x_window TITLE MARKER\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_window: cannot open the display\n");
        return 1;
    }
    ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 60, 60, 240, 120, 0, 0,
                                          WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, window, argv[1]);
    XClassHint hint { const_cast<char*>("x_window"), const_cast<char*>("XWindowHelper") };
    XSetClassHint(display, window, &hint);
    long pid = long(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
    XMapWindow(display, window);
    XSync(display, False);

    // Renamed into place, so that a reader never sees half of it.
    std::string partial = std::string(argv[2]) + ".part";
    std::FILE* marker = std::fopen(partial.c_str(), "w");
    if (!marker)
        return 3;
    std::fprintf(marker, "%ld\n", pid);
    if (std::fclose(marker) != 0 || std::rename(partial.c_str(), argv[2]) != 0)
        return 3;

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
