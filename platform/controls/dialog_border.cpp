/*
 * Changes the caller's create structure and the live window together, so that a control built from
 * the structure afterwards agrees with its window; other parents leave both untouched.
 */
#include "controls/dialog_border.h"

#include <cstring>

namespace controls {

void adopt_dialog_border(HWND window, CREATESTRUCTA& create)
{
    char parent_class[16] {};
    if (!(create.style & WS_BORDER) || !create.hwndParent
        || !GetClassNameA(create.hwndParent, parent_class, sizeof parent_class)
        || std::strcmp(parent_class, "#32770") != 0)
        return;
    create.style &= ~WS_BORDER;
    create.dwExStyle |= WS_EX_CLIENTEDGE;
    SetWindowLongA(window, GWL_STYLE, create.style);
    SetWindowLongA(window, GWL_EXSTYLE, LONG(create.dwExStyle));
}

} // namespace controls
