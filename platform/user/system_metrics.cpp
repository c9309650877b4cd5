// The measures of the classic look. They agree with what the non-client
// code draws: a caption of 18 pixels and its parting line, 4-pixel sizing
// frames, 3-pixel dialog frames, 16-pixel scroll bars and 18-pixel caption
// buttons.
#include "display/display.h"

#include <windows.h>

namespace {

// The 18 pixels of the caption and 1 for the parting line.
constexpr int kCaption = 19;
constexpr int kBorder = 1;
constexpr int kDialogFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kCaptionButton = 18;
constexpr int kScrollBar = 16;
constexpr int kIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kCursor = 32;
constexpr int kDoubleClickArea = 4;
constexpr int kDragArea = 4;
constexpr int kMenuBar = 19;
constexpr int kMinTrackWidth = 112;
// Equal to a caption with a sizing frame above and below: 19 + 2 * 4.
constexpr int kMinTrackHeight = 27;
constexpr int kIconSpacing = 75;
// In milliseconds.
constexpr UINT kDoubleClickTime = 500;

} // namespace

// Screen measures are asked of the display at each call; the rest are fixed pixel counts. An
// unknown index gives 0 and sets no error, so a caller cannot tell it from a measure that is
// really 0.
QAPI int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return display::backend().screen_size().cx;
    case SM_CYSCREEN:
        return display::backend().screen_size().cy;
    // The height left under the caption of a maximised window: a screen 768 high gives 749. The
    // width loses nothing, so it shares the case of the full screen.
    case SM_CYFULLSCREEN:
        return display::backend().screen_size().cy - kCaption;
    // A maximised window's sizing frame hangs over the screen on both sides, so a screen 1024 wide
    // gives 1024 + 2 * 4 = 1032.
    case SM_CXMAXTRACK:
    case SM_CXMAXIMIZED:
        return display::backend().screen_size().cx + 2 * kSizingFrame;
    case SM_CYMAXTRACK:
    case SM_CYMAXIMIZED:
        return display::backend().screen_size().cy + 2 * kSizingFrame;
    // One size serves for a bar's thickness, its arrows and its thumb.
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return kScrollBar;
    case SM_CYCAPTION:
        return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kSizingFrame;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return kCaptionButton;
    case SM_CXICON:
    case SM_CYICON:
        return kIcon;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return kSmallIcon;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return kCursor;
    case SM_CYMENU:
        return kMenuBar;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return kMinTrackWidth;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return kMinTrackHeight;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return kDoubleClickArea;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return kDragArea;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return kIconSpacing;
    // Zero says that the mouse buttons are not swapped.
    case SM_SWAPBUTTON:
        return 0;
    default:
        return 0;
    }
}

QAPI UINT GetDoubleClickTime(void)
{
    return kDoubleClickTime;
}
