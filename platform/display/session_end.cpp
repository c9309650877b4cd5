/*
 * One atomic pointer carries the callback from the thread that sets it to the one that runs it,
 * without a lock.
 */
#include "display/session_end.h"

#include <atomic>

namespace display {

namespace {

std::atomic<void (*)()> g_handler { nullptr };

} // namespace

void set_session_end_handler(void (*handler)())
{
    g_handler.store(handler, std::memory_order_release);
}

void end_session()
{
    if (void (*handler)() = g_handler.load(std::memory_order_acquire))
        handler();
}

} // namespace display
