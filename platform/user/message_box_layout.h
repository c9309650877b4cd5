// Where a message box puts its icon, its text and its buttons.
#pragma once

#include <windows.h>

namespace user::dialog {

struct MessageBoxMeasure {
    SIZE base_units;        // of the box's font
    SIZE text;              // the wrapped text, as DT_CALCRECT measured it
    SIZE icon;              // 0 by 0 for a box without an icon
    int button_count;       // 1 to 3
    int button_text_width;  // the widest button label
    int caption_width;      // what the caption needs of the client width
};

struct MessageBoxLayout {
    SIZE client;
    RECT icon;
    RECT text;
    RECT buttons[3];
};

// The widest the text may be on a screen that wide: the box stays within
// about five eighths of it.
int message_text_limit(int screen_width, SIZE base_units, bool has_icon, SIZE icon);

MessageBoxLayout layout_message_box(const MessageBoxMeasure& measure);

} // namespace user::dialog
