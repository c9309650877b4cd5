// How a popup menu is laid out: one row per item, the labels after the
// check-mark column, the accelerators right-aligned in a column of their
// own, and the raised border around it all.
#pragma once

#include "user/menu_table.h"

#include <windows.h>

#include <string>
#include <vector>

namespace user::menus {

constexpr int kPopupBorder = 3;       // the raised edge and a pixel of face inside it
constexpr int kMinItemHeight = 17;
constexpr int kSeparatorHeight = 8;
constexpr int kCheckColumn = 17;      // before the label: room for a check mark
constexpr int kAcceleratorGap = 16;   // between the widest label and the accelerators
constexpr int kArrowColumn = 17;      // after the accelerators: room for a submenu arrow

struct PopupEntry {
    MenuItem item;            // a copy, as the menu held it when it opened
    std::string label;        // the text before the first tab
    std::string accelerator;  // the text after it
    RECT rect {};             // the row, in the popup's client coordinates
};

struct PopupLayout {
    std::vector<PopupEntry> entries;
    SIZE size {};
};

// The font of menu text: the classic 8-point sans face.
HFONT menu_font();

PopupLayout lay_out_popup(const std::vector<MenuItem>& items);

// The character after a label's '&' (a doubled "&&" is a plain '&'),
// ASCII letters lower-cased; 0 when the label has none.
char mnemonic_of(const std::string& label);

inline bool is_separator(const MenuItem& item) { return (item.flags & MF_SEPARATOR) != 0; }
inline bool is_chooseable(const MenuItem& item)
{
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

} // namespace user::menus
