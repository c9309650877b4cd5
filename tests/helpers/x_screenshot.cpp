// Saves the X display's root window as a PNG file: x_screenshot FILE.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cstdint>
#include <cstdio>

// Returns 2 for wrong usage, 1 when the display, the screen or the output file fails, and 0 once
// the PNG is written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: x_screenshot FILE.png\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_screenshot: cannot open the display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    XImage* image = XGetImage(display, RootWindow(display, screen), 0, 0, unsigned(width), unsigned(height),
                              AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "x_screenshot: cannot read the screen\n");
        return 1;
    }
    // RGB24 still takes 32 bits per pixel, with the top byte unused, so a row can be filled as
    // uint32_t values.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes, so it is added before the cast.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
            row[x] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    }
    // Cairo must be told that the pixels were changed without its drawing calls.
    cairo_surface_mark_dirty(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
    cairo_surface_destroy(surface);
    XDestroyImage(image);
    XCloseDisplay(display);
    // Checked only after the cleanup, which is the same whether or not the write worked.
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "x_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
