// A window's text, as DefWindowProcA keeps it.
#pragma once

#include "user/window.h"

namespace user {

// Stores the text (null: empty) and shows it in the caption. Lock held.
void store_window_text(Window* w, LPCSTR text);

} // namespace user
