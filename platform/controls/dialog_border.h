#pragma once

#include <windows.h>

namespace controls {

// Dialogs draw their edits and list boxes with the sunken client edge in
// place of the flat border: turns WS_BORDER into WS_EX_CLIENTEDGE in
// `create` and on the window when the parent is a dialog.
void adopt_dialog_border(HWND window, CREATESTRUCTA& create);

} // namespace controls
