// What a DC's device can do: the screen's, for window and memory DCs alike.
#include "display/display.h"
#include "gdi/device_context.h"

// The screen size and resolution come from the display back end; the DC only has to exist and say
// whether it is monochrome. An unknown index gives 0 with no error set.
QAPI int GetDeviceCaps(HDC dc, int index)
{
    bool monochrome = false;
    {
        gdi::GdiLock lock = gdi::lock_gdi();
        auto context = gdi::find_dc(dc);
        if (!context) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        monochrome = context->is_monochrome();
    }
    // Asked without the GDI lock: the display may take locks of its own.
    display::Backend& screen = display::backend();
    SIZE size = screen.screen_size();
    SIZE dpi = screen.dpi();
    // Pixels to millimetres, rounded to the nearest: 1920 pixels at 96 per inch give (487680 +
    // 480) / 960 = 508. A resolution of zero gives 0 instead of a division by zero.
    auto millimetres = [](LONG pixels, LONG per_inch) {
        return per_inch > 0 ? int((pixels * 254L + per_inch * 5L) / (per_inch * 10L)) : 0;
    };
    switch (index) {
    case DRIVERVERSION:
        return 0x0400;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        return millimetres(size.cx, dpi.cx);
    case VERTSIZE:
        return millimetres(size.cy, dpi.cy);
    case HORZRES:
        return size.cx;
    case VERTRES:
        return size.cy;
    case BITSPIXEL:
        return monochrome ? 1 : 32;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMFONTS:
        return 0;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_STRETCHBLT;
    case ASPECTX:
    case ASPECTY:
        return 36;
    // The diagonal of a 36 by 36 pixel, 50.9 rounded to 51.
    case ASPECTXY:
        return 51;
    case LOGPIXELSX:
        return dpi.cx;
    case LOGPIXELSY:
        return dpi.cy;
    case SIZEPALETTE:
        return 0;
    case COLORRES:
        return 24;
    default:
        return 0;
    }
}
