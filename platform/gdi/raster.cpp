/*
 * Combines brush colour, source and destination pixels in memory, for copies, stretches and the
 * other raster operations. raster narrows the destination to what is visible, fetches the pattern
 * colour, works out which source pixels are needed and opens or copies them, then walks the clip
 * rectangles and stores a result for each pixel, through apply unless it is a plain copy. Every
 * check that can give up comes before the first write, so a refused operation leaves the
 * destination untouched.
 */
#include "gdi/raster.h"

#include "gdi/color.h"
#include "gdi/pixel_area.h"

#include <algorithm>
#include <optional>

namespace gdi {

namespace {

constexpr uint32_t kRgb = 0x00FFFFFFu;
constexpr uint32_t kOpaque = 0xFF000000u;

// Bit n of the index is the result for one combination of inputs, where n adds 4 for the pattern,
// 2 for the source and 1 for the destination. The complements also set the top byte, so the caller
// must mask the result.
uint32_t apply(unsigned index, uint32_t p, uint32_t s, uint32_t d)
{
    switch (index) {
    case 0x00: return 0;
    case 0xFF: return kRgb;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x55: return ~d;
    case 0x33: return ~s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x44: return s & ~d;
    case 0x11: return ~(s | d);
    case 0x5A: return p ^ d;
    case 0xC0: return p & s;
    case 0xBB: return ~s | d;
    case 0xFB: return p | ~s | d;
    default: break;
    }
    // Any other operation: the union of the minterms its index selects.
    uint32_t result = 0;
    // Index 0xB8 has bits 3, 4, 5 and 7 set; their terms join to (s & d) | (p & ~s), so the source
    // chooses between destination and pattern.
    for (unsigned term = 0; term < 8; ++term) {
        if (!(index & (1u << term)))
            continue;
        uint32_t pp = term & 4 ? p : ~p;
        uint32_t ss = term & 2 ? s : ~s;
        uint32_t dd = term & 1 ? d : ~d;
        result |= pp & ss & dd;
    }
    return result;
}

// Finds the source rectangle that an area reads. The smallest and largest entries are searched for
// because a mirrored map runs backwards: columns 7, 6, 5 give left 5 and right 8. The area must be
// non-empty and lie inside dest_area, or the iterators leave the vectors.
RECT bounds_of(const std::vector<int>& columns, const std::vector<int>& rows, const RECT& area, const RECT& dest_area)
{
    auto column_begin = columns.begin() + (area.left - dest_area.left);
    auto column_end = columns.begin() + (area.right - dest_area.left);
    auto row_begin = rows.begin() + (area.top - dest_area.top);
    auto row_end = rows.begin() + (area.bottom - dest_area.top);
    auto [min_x, max_x] = std::minmax_element(column_begin, column_end);
    auto [min_y, max_y] = std::minmax_element(row_begin, row_end);
    return RECT{*min_x, *min_y, *max_x + 1, *max_y + 1};
}

} // namespace

void raster(DeviceContext& dest, const RECT& dest_area, DWORD rop, const RasterSource* source)
{
    unsigned index = (rop >> 16) & 0xFF;
    bool uses_source = rop_uses_source(rop);
    if (uses_source && !source)
        return;
    RECT target_bounds{0, 0, dest.target_width(), dest.target_height()};
    RECT area = rect_intersection(rect_intersection(dest_area, target_bounds), dest.clip().extents());
    if (rect_is_empty(area))
        return;

    uint32_t pattern = 0;
    if (rop_uses_pattern(rop)) {
        const Brush* brush = dest.state().brush.get();
        // An operation that needs the pattern draws nothing unless a solid brush is selected.
        if (!brush || brush->style() != Brush::Style::Solid)
            return;
        pattern = pixel_from_color(dest.device_color(brush->color())) & kRgb;
    }

    // The source pixels the area reads, copied first when the source is
    // the destination itself, so that overlapping copies read the old ones.
    DeviceContext* from = uses_source ? source->dc : nullptr;
    RECT source_area{};
    std::optional<PixelArea> source_pixels;
    std::vector<uint32_t> copied;
    bool source_alpha = false;
    if (from) {
        RECT source_bounds{0, 0, from->target_width(), from->target_height()};
        // Source positions outside the source's target are cut off here; the loop below skips the
        // destination pixels that map to them.
        source_area = rect_intersection(bounds_of(source->columns, source->rows, area, dest_area), source_bounds);
        if (rect_is_empty(source_area))
            return;
        if (from->target() == dest.target()) {
            // This mapping ends with the block, before the destination maps the same surface for
            // writing.
            PixelArea pixels(from->target(), source_area);
            if (!pixels.ok())
                return;
            source_alpha = pixels.has_alpha();
            for (int y = source_area.top; y < source_area.bottom; ++y) {
                for (int x = source_area.left; x < source_area.right; ++x)
                    copied.push_back(pixels.at(x, y));
            }
        } else {
            source_pixels.emplace(from->target(), source_area);
            if (!source_pixels->ok())
                return;
            source_alpha = source_pixels->has_alpha();
        }
    }
    int source_width = source_area.right - source_area.left;
    // Takes source target coordinates for both origins; the copied pixels lie row by row from the
    // top left of source_area.
    auto read_source = [&](int x, int y) -> uint32_t {
        if (source_pixels)
            return source_pixels->at(x, y);
        return copied[size_t(y - source_area.top) * size_t(source_width) + size_t(x - source_area.left)];
    };

    PixelArea pixels(dest.target(), area);
    if (!pixels.ok())
        return;
    bool dest_alpha = pixels.has_alpha();
    // Monochrome to colour turns white into the destination's background colour and everything
    // else into its text colour. Colour to monochrome turns the source DC's background colour into
    // white and everything else into black.
    bool mono_to_color = from && from->is_monochrome() && !dest.is_monochrome();
    bool color_to_mono = from && !from->is_monochrome() && dest.is_monochrome();
    uint32_t text = pixel_from_color(dest.state().text_color) & kRgb;
    uint32_t back = pixel_from_color(dest.state().bk_color) & kRgb;
    uint32_t source_back = from ? pixel_from_color(from->state().bk_color) & kRgb : 0;
    bool plain_copy = index == 0xCC && !mono_to_color && !color_to_mono;

    const Region& clip = dest.clip();
    for (int i = 0; i < clip.rect_count(); ++i) {
        RECT part = rect_intersection(clip.rect_at(i), area);
        for (int y = part.top; y < part.bottom; ++y) {
            // The maps start at dest_area, not at the clipped area: with dest_area.top at -5,
            // target row 0 reads entry 5.
            int source_y = from ? source->rows[size_t(y - dest_area.top)] : 0;
            if (from && (source_y < source_area.top || source_y >= source_area.bottom))
                continue;
            for (int x = part.left; x < part.right; ++x) {
                uint32_t& target = pixels.at(x, y);
                uint32_t s = 0;
                if (from) {
                    int source_x = source->columns[size_t(x - dest_area.left)];
                    if (source_x < source_area.left || source_x >= source_area.right)
                        continue;
                    s = read_source(source_x, source_y);
                    if (plain_copy) {
                        // A plain copy keeps the source's alpha. A source without alpha has an
                        // undefined top byte, so it is made opaque when the destination has one.
                        target = source_alpha || !dest_alpha ? s : (s | kOpaque);
                        continue;
                    }
                    s &= kRgb;
                    if (mono_to_color)
                        s = s == kRgb ? back : text;
                    else if (color_to_mono)
                        s = s == source_back ? kRgb : 0;
                }
                // Other operations work on colour alone and leave the pixel opaque: inverting
                // 0x123456 gives 0xFFEDCBA9, is masked to 0xEDCBA9 and gets full alpha.
                target = kOpaque | (apply(index, pattern, s, target & kRgb) & kRgb);
            }
        }
    }
    // The area is already in target coordinates. It is reported whole, including pixels skipped by
    // the clip or for lack of a source.
    dest.note_drawn(area);
}

} // namespace gdi
