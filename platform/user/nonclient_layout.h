// Where the parts of the non-client area lie, from nothing but a window's
// styles and size: the frame, the caption with its boxes, the scroll bars
// and the client area that is left. Drawing, hit testing and the client
// rectangle all read the same layout, so what is drawn is what is hit.
#pragma once

#include <windows.h>

namespace user::nc {

enum class Frame { None, Border, Dialog, Sizing };

struct Layout {
    Frame frame = Frame::None;
    int thickness = 0;      // of the frame, on each side
    RECT window {};         // 0, 0, width, height
    RECT inner {};          // inside the frame
    RECT caption {};        // the caption bar; empty without WS_CAPTION
    RECT system_box {};     // the system-menu box; empty without WS_SYSMENU
    RECT minimize_box {};   // the caption buttons as drawn; empty when absent
    RECT maximize_box {};
    RECT edge {};           // inside the client edge: the bars and the client
    RECT vscroll {};        // empty without WS_VSCROLL
    RECT hscroll {};
    RECT client {};
};

Layout layout_for(DWORD style, DWORD ex_style, int width, int height);

// The frame of a window of these styles, on each side.
int frame_thickness(DWORD style, DWORD ex_style);

// The hit-test code of a point in window coordinates.
LRESULT hit_code(const Layout& layout, DWORD style, POINT point);

// The hit area of a caption button: its slot across the whole caption height.
RECT button_slot(const Layout& layout, const RECT& box);

} // namespace user::nc
