/*
 * Computes the geometry of a message box from sizes measured beforehand, without touching a
 * window. The caller first asks message_text_limit how wide the text may run, wraps and measures
 * it, then passes the result to layout_message_box. Both turn dialog units into pixels with the
 * same base units, so they agree on margins.
 */
#include "user/message_box_layout.h"

#include "user/dialog_create.h"

#include <algorithm>

namespace user::dialog {

namespace {

// In dialog units.
constexpr int margin_x = 8;
constexpr int margin_y = 8;
constexpr int icon_gap = 8;
constexpr int button_width = 50;
constexpr int button_height = 14;
constexpr int button_gap = 5;
constexpr int button_padding = 6;

int icon_part(SIZE base, bool has_icon, SIZE icon)
{
    return has_icon ? icon.cx + units_to_x(icon_gap, base) : 0;
}

} // namespace

int message_text_limit(int screen_width, SIZE base, bool has_icon, SIZE icon)
{
    // With a 1920 pixel screen, margins of 12 pixels and no icon: 1200 - 24 = 1176.
    int limit = screen_width * 5 / 8 - 2 * units_to_x(margin_x, base) - icon_part(base, has_icon, icon);
    return std::max(limit, units_to_x(button_width, base));
}

MessageBoxLayout layout_message_box(const MessageBoxMeasure& m)
{
    SIZE base = m.base_units;
    bool has_icon = m.icon.cx > 0 && m.icon.cy > 0;
    int mx = units_to_x(margin_x, base);
    int my = units_to_y(margin_y, base);
    MessageBoxLayout layout {};

    int content_height = std::max<int>(m.text.cy, has_icon ? m.icon.cy : 0);
    if (has_icon)
        layout.icon = { mx, my, mx + m.icon.cx, my + m.icon.cy };
    int text_left = mx + icon_part(base, has_icon, m.icon);
    // A short text sits level with the middle of the icon.
    int text_top = my + (content_height - m.text.cy) / 2;
    layout.text = { text_left, text_top, text_left + m.text.cx, text_top + m.text.cy };

    // The layout has room for three button rectangles, so the count is held within that.
    int count = std::clamp(m.button_count, 1, 3);
    int width = std::max(units_to_x(button_width, base), m.button_text_width + 2 * units_to_x(button_padding, base));
    int height = units_to_y(button_height, base);
    int gap = units_to_x(button_gap, base);
    int row = count * width + (count - 1) * gap;

    // The text's right edge already includes the left margin and the icon, so one more margin
    // suffices; the button row needs both.
    int client_width = std::max({ int(layout.text.right) + mx, row + 2 * mx, m.caption_width });
    int buttons_top = my + content_height + my;
    int left = (client_width - row) / 2;
    for (int i = 0; i < count; ++i) {
        int x = left + i * (width + gap);
        layout.buttons[i] = { x, buttons_top, x + width, buttons_top + height };
    }
    layout.client = { client_width, buttons_top + height + units_to_y(margin_y - 2, base) };
    return layout;
}

} // namespace user::dialog
