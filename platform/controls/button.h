// The "Button" class: push buttons, check boxes, radio buttons and group
// boxes. The window procedure keeps a ButtonState per window; painting
// lives apart from the behaviour.
#pragma once

#include <windows.h>

namespace controls {

enum class ButtonKind { Push, Check, Radio, Group, OwnerDraw };

struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;          // drawn pressed
    bool focused = false;
    bool mouse_tracking = false;  // the left button went down on us and is held
    bool space_held = false;
    HFONT font = nullptr;         // from WM_SETFONT; null draws with the system font
};

ButtonKind button_kind(DWORD style);

void paint_button(HWND button, HDC dc, const ButtonState& state);

// The part of a group box that its text covers, in its own coordinates:
// the only part of its inside that a group box paints.
RECT group_box_text_strip(HWND button, HDC dc, const ButtonState& state);

} // namespace controls
