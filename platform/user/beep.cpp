// MessageBeep: every kind of sound is the display's bell here.
#include "user/beep.h"
#include "display/display.h"

#include <windows.h>

#include <atomic>

namespace user {

namespace {

std::atomic<unsigned> g_rung { 0 };

} // namespace

unsigned bells_rung()
{
    return g_rung.load();
}

} // namespace user

QAPI BOOL MessageBeep(UINT)
{
    ++user::g_rung;
    display::backend().bell();
    return TRUE;
}
