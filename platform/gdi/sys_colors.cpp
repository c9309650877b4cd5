/*
 * Serves the system colours and their brushes by COLOR_ index. The first colour request fills a
 * table from the defaults, lets valid profile entries replace them, and leaves it fixed from then
 * on. Brushes are made later, one per index, from that table. The table has its own once-only
 * guard, while the brush cache depends on the GDI lock.
 */
#include "gdi/sys_colors.h"

#include "gdi/brush.h"

#include <array>
#include <charconv>
#include <mutex>

namespace gdi {

namespace {

// An entry's position is its index, so reordering the table would give colours to the wrong
// elements.
struct SysColorEntry {
    const char* key;  // in win.ini's [colors]
    COLORREF color;
};

// In COLOR_ index order. The 3D light is the button face's own grey, as on
// the first classic look, so that a raised edge shows white inside, black
// and dark grey outside, as the floaters' button face does.
constexpr std::array<SysColorEntry, kSysColorCount> kDefaults{{
    {"Scrollbar", RGB(192, 192, 192)},
    {"Background", RGB(0, 128, 128)},
    {"ActiveTitle", RGB(0, 0, 128)},
    {"InactiveTitle", RGB(128, 128, 128)},
    {"Menu", RGB(192, 192, 192)},
    {"Window", RGB(255, 255, 255)},
    {"WindowFrame", RGB(0, 0, 0)},
    {"MenuText", RGB(0, 0, 0)},
    {"WindowText", RGB(0, 0, 0)},
    {"TitleText", RGB(255, 255, 255)},
    {"ActiveBorder", RGB(192, 192, 192)},
    {"InactiveBorder", RGB(192, 192, 192)},
    {"AppWorkspace", RGB(128, 128, 128)},
    {"Hilight", RGB(0, 0, 128)},
    {"HilightText", RGB(255, 255, 255)},
    {"ButtonFace", RGB(192, 192, 192)},
    {"ButtonShadow", RGB(128, 128, 128)},
    {"GrayText", RGB(128, 128, 128)},
    {"ButtonText", RGB(0, 0, 0)},
    {"InactiveTitleText", RGB(192, 192, 192)},
    {"ButtonHilight", RGB(255, 255, 255)},
    {"ButtonDkShadow", RGB(0, 0, 0)},
    {"ButtonLight", RGB(192, 192, 192)},
    {"InfoText", RGB(0, 0, 0)},
    {"InfoWindow", RGB(255, 255, 225)},
}};

// "r g b": three decimal numbers from 0 to 255, separated by blanks.
bool parse_color(const char* text, COLORREF* color)
{
    int parts[3];
    const char* p = text;
    const char* end = text + std::char_traits<char>::length(text);
    // from_chars does not skip blanks, so they are passed over before each number. "0 128 128"
    // yields 0, 128, 128; "0 300 0" fails the range test, and a number too large for an int fails
    // through the error code.
    for (int& part : parts) {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        auto [next, error] = std::from_chars(p, end, part);
        if (error != std::errc() || part < 0 || part > 255)
            return false;
        p = next;
    }
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    // Anything after the third number rejects the whole text. `color` is written only on success.
    if (p != end)
        return false;
    *color = RGB(parts[0], parts[1], parts[2]);
    return true;
}

const std::array<COLORREF, kSysColorCount>& colors()
{
    static std::array<COLORREF, kSysColorCount> table;
    static std::once_flag once;
    // Colours can be asked for without the GDI lock, so call_once keeps two threads from filling
    // the table at the same time.
    std::call_once(once, [] {
        for (int i = 0; i < kSysColorCount; ++i) {
            table[size_t(i)] = kDefaults[size_t(i)].color;
            char text[64];
            if (GetProfileStringA("colors", kDefaults[size_t(i)].key, "", text, sizeof text) > 0) {
                COLORREF color;
                // A malformed value leaves the default, stored above, in place.
                if (parse_color(text, &color))
                    table[size_t(i)] = color;
            }
        }
    });
    return table;
}

} // namespace

bool is_sys_color(int index) { return index >= 0 && index < kSysColorCount; }

// An index out of range gives 0, which is also black; use is_sys_color to tell them apart.
COLORREF sys_color(int index) { return is_sys_color(index) ? colors()[size_t(index)] : 0; }

} // namespace gdi

QAPI DWORD GetSysColor(int index) { return gdi::sys_color(index); }

QAPI HBRUSH GetSysColorBrush(int index)
{
    if (!gdi::is_sys_color(index))
        return nullptr;
    // Read before locking, so that a first-use read of the profile does not happen under the lock
    // taken here.
    COLORREF color = gdi::sys_color(index);
    gdi::GdiLock lock = gdi::lock_gdi();
    // Starts zeroed, so null means not made yet. Each index keeps one handle, marked as stock,
    // that every later call returns.
    static HBRUSH brushes[gdi::kSysColorCount];
    if (!brushes[index]) {
        auto brush = std::make_shared<gdi::Brush>(gdi::Brush::Style::Solid, color);
        brush->make_stock();
        brushes[index] = HBRUSH(gdi::ObjectTable::the().add(brush));
    }
    return brushes[index];
}
