#include "display/display.h"
#include "display/headless/headless_backend.h"
#include "display/input_sink.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace display {

// The X11 backend defines this when it is built in; until then a real
// display is not available and the headless screen stands in for it.
__attribute__((weak)) Backend* create_x11_backend();

namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

struct Selection {
    std::mutex mutex;
    std::unique_ptr<Backend> backend;
    bool headless_requested = false;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
};

Selection& selection()
{
    // Never destroyed: windows and threads may still reach the backend
    // while the process exits.
    static Selection* the = new Selection;
    return *the;
}

std::atomic<InputSink*> g_sink { nullptr };

bool headless_wanted_by_environment()
{
    const char* choice = std::getenv("QUORVEL_DISPLAY");
    return choice && std::strcmp(choice, "headless") == 0;
}

std::unique_ptr<Backend> choose(const Selection& s)
{
    if (!s.headless_requested && !headless_wanted_by_environment()) {
        const char* x_display = std::getenv("DISPLAY");
        if (x_display && *x_display && create_x11_backend) {
            if (Backend* x11 = create_x11_backend())
                return std::unique_ptr<Backend>(x11);
        }
    }
    return std::make_unique<HeadlessBackend>(s.width, s.height);
}

} // namespace

Backend& backend()
{
    Selection& s = selection();
    std::lock_guard lock(s.mutex);
    if (!s.backend)
        s.backend = choose(s);
    return *s.backend;
}

void use_headless(int width, int height)
{
    Selection& s = selection();
    std::lock_guard lock(s.mutex);
    s.headless_requested = true;
    if (width > 0 && height > 0) {
        s.width = width;
        s.height = height;
    }
    // Something may have asked for the screen's measures already; before
    // the first window nothing holds on to the old backend's windows.
    if (auto* headless = dynamic_cast<HeadlessBackend*>(s.backend.get()))
        headless->set_screen_size(SIZE { s.width, s.height });
    else
        s.backend.reset();
}

cairo_surface_t* Backend::create_backing(NativeWindow, int width, int height)
{
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width > 0 ? width : 1,
                                      height > 0 ? height : 1);
}

void set_input_sink(InputSink* sink)
{
    g_sink.store(sink, std::memory_order_release);
}

InputSink* input_sink()
{
    return g_sink.load(std::memory_order_acquire);
}

} // namespace display
