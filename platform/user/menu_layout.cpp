/*
 * Measures menu items and turns them into positioned rows for a popup, and finds the mnemonic
 * letter of a label. lay_out_popup stacks the rows from top to bottom while tracking the widest
 * label and accelerator, then gives the rows a common right edge once the widths are known.
 * Measuring uses menu_font, which must also be the font used for drawing or the columns will not
 * fit the text.
 */
#include "user/menu_layout.h"

#include <windows.h>

#include <algorithm>
#include <mutex>

namespace user::menus {

namespace {

int text_width(HDC dc, const std::string& text)
{
    if (text.empty())
        return 0;
    RECT rect { 0, 0, 0, 0 };
    // DT_CALCRECT measures without drawing. Prefix handling stays on, so the '&' of "&File" adds
    // no width.
    DrawTextA(dc, text.c_str(), int(text.size()), &rect, DT_SINGLELINE | DT_CALCRECT);
    return rect.right - rect.left;
}

char lower_ascii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

} // namespace

HFONT menu_font()
{
    static HFONT font = nullptr;
    static std::once_flag made;
    // Created once even when threads race here, then shared; callers must not delete it.
    std::call_once(made, [] {
        font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    });
    return font;
}

PopupLayout lay_out_popup(const std::vector<MenuItem>& items)
{
    PopupLayout layout;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old_font = dc ? SelectObject(dc, menu_font()) : nullptr;
    TEXTMETRICA metrics {};
    // Without a device context the rows keep this minimum height and the text widths stay zero.
    int item_height = kMinItemHeight;
    if (dc && GetTextMetricsA(dc, &metrics))
        item_height = std::max<int>(item_height, metrics.tmHeight + 4);

    int widest_label = 0;
    int widest_accelerator = 0;
    int y = kPopupBorder;
    for (const MenuItem& item : items) {
        PopupEntry entry;
        entry.item = item;
        size_t tab = item.text.find('\t');
        // Without a tab, `tab` is npos and the label is the whole text.
        entry.label = item.text.substr(0, tab);
        if (tab != std::string::npos)
            entry.accelerator = item.text.substr(tab + 1);
        int height = is_separator(item) ? kSeparatorHeight : item_height;
        entry.rect = RECT { kPopupBorder, y, 0, y + height };
        y += height;
        if (dc && !is_separator(item)) {
            widest_label = std::max(widest_label, text_width(dc, entry.label));
            widest_accelerator = std::max(widest_accelerator, text_width(dc, entry.accelerator));
        }
        layout.entries.push_back(std::move(entry));
    }
    if (dc) {
        // The old font goes back before DeleteDC, so the shared font is not left selected in a
        // dying context.
        SelectObject(dc, old_font);
        DeleteDC(dc);
    }

    // A widest label of 60 and accelerator of 40 give 17 + 60 + 17 + 16 + 40 = 150, or 156 with
    // both borders.
    int inner = kCheckColumn + widest_label + kArrowColumn;
    if (widest_accelerator > 0)
        inner += kAcceleratorGap + widest_accelerator;
    for (PopupEntry& entry : layout.entries)
        entry.rect.right = kPopupBorder + inner;
    layout.size = SIZE { inner + 2 * kPopupBorder, y + kPopupBorder };
    return layout;
}

char mnemonic_of(const std::string& label)
{
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] != '&')
            return lower_ascii(label[i + 1]);
        // Skips the second '&' of a pair, so "A&&B" has no mnemonic instead of 'b'.
        ++i;
    }
    return 0;
}

} // namespace user::menus
