#include "gdi/font_setup.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>
#include <thread>

namespace gdi {

namespace {

struct Setup {
    std::once_flag started;
    std::once_flag finished;
    std::thread reader;
};

Setup& setup()
{
    // Never destroyed: the exit handler below joins the thread first.
    static Setup* the = new Setup;
    return *the;
}

void join_reader()
{
    Setup& s = setup();
    std::call_once(s.finished, [&] {
        if (s.reader.joinable())
            s.reader.join();
    });
}

} // namespace

void start_font_setup()
{
    Setup& s = setup();
    std::call_once(s.started, [&] {
        try {
            s.reader = std::thread([] { FcInit(); });
        } catch (const std::system_error&) {
            // No thread: the first match reads the configuration itself.
            return;
        }
        // A program that ends before its first text still waits for the
        // reader, so no thread runs while the libraries shut down.
        std::atexit(join_reader);
    });
}

void await_font_setup()
{
    join_reader();
}

} // namespace gdi
