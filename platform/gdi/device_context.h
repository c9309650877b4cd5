// Device contexts. A DC draws into a target surface: a window's backing
// store at the window's offset (a surface DC, made by the window system),
// or the bitmap selected into a memory DC. Logical coordinates are target
// coordinates minus the DC's origin and viewport origin; the clip and the
// drawn bounds are kept in target coordinates.
#pragma once

#include "gdi/bitmap.h"
#include "gdi/brush.h"
#include "gdi/font.h"
#include "gdi/gdi_object.h"
#include "gdi/pen.h"
#include "gdi/region.h"

#include <cairo.h>

#include <vector>

namespace gdi {

struct DcState {
    std::shared_ptr<Font> font;
    std::shared_ptr<Brush> brush;
    std::shared_ptr<Pen> pen;
    std::shared_ptr<Bitmap> bitmap;  // memory DCs only
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    UINT text_align = TA_LEFT | TA_TOP;
    POINT position{};
    POINT viewport{};
    Region user_clip;  // null: no clip beyond the target's
};

class DeviceContext : public GdiObject {
public:
    // A surface DC; `clip` is copied (null: the whole target).
    DeviceContext(cairo_surface_t* target, POINT origin, const cairo_region_t* clip);
    // A memory DC holding the stock 1 by 1 monochrome bitmap.
    DeviceContext();
    ~DeviceContext() override;

    bool is_memory() const { return m_memory; }
    cairo_surface_t* target() const { return m_target; }
    bool is_monochrome() const;
    int target_width() const;
    int target_height() const;

    DcState& state() { return m_state; }
    const DcState& state() const { return m_state; }

    // Selects a pen, brush, font or bitmap; the previous object of that
    // kind, or null when the object cannot be selected here.
    std::shared_ptr<GdiObject> select(const std::shared_ptr<GdiObject>& object);

    // The logical origin in target coordinates.
    POINT offset() const;
    RECT to_target(const RECT& logical) const { return offset_rect(logical, offset()); }
    POINT to_target(int x, int y) const;

    // Where drawing may land, in target coordinates: never null.
    const Region& clip() const { return m_clip; }
    // In target coordinates; the results of the clipping calls.
    int intersect_clip(const RECT& target);
    int exclude_clip(const RECT& target);
    int clip_kind() const;

    // The context for drawing in logical coordinates, with the clip set and
    // nothing else assumed.
    cairo_t* cairo();
    // Something was drawn into this area (target coordinates).
    void note_drawn(const RECT& target);
    RECT drawn_bounds() const { return m_drawn; }

    // A colour as this DC can show it (black or white on monochrome).
    COLORREF device_color(COLORREF color) const;

    int save();
    bool restore(int level);

private:
    void retain(const DcState& state);
    void release(const DcState& state);
    void set_target(cairo_surface_t* target);
    void update_clip();

    bool m_memory;
    cairo_surface_t* m_target = nullptr;
    SIZE m_target_size{};
    cairo_t* m_cairo = nullptr;
    POINT m_origin{};
    Region m_base_clip;  // surface DCs: the clip given by the window system
    Region m_clip;
    RECT m_drawn{};
    DcState m_state;
    std::vector<DcState> m_saved;
};

std::shared_ptr<DeviceContext> find_dc(HDC dc);
// As find_dc, setting ERROR_INVALID_HANDLE when `dc` is no DC.
std::shared_ptr<DeviceContext> dc_or_fail(HDC dc);

// Replaces one of a DC's attributes, giving the one before, or `failure`
// when `dc` is no DC.
template <class T>
T exchange_attribute(HDC dc, T DcState::*attribute, T value, T failure)
{
    GdiLock lock = lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return failure;
    T previous = context->state().*attribute;
    context->state().*attribute = value;
    return previous;
}

template <class T>
T read_attribute(HDC dc, T DcState::*attribute, T failure)
{
    GdiLock lock = lock_gdi();
    auto context = dc_or_fail(dc);
    return context ? context->state().*attribute : failure;
}

// A point attribute (the origin, the current position) is set the same
// way, the one before going to `previous` when it is given.
BOOL exchange_point(HDC dc, POINT DcState::*attribute, POINT value, LPPOINT previous);

} // namespace gdi
