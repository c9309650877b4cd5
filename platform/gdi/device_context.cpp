/*
 * Keeps a device context's selected objects, clip and cairo context in step with each other.
 * Changes of the selected objects go through retain and release, which count selections and record
 * which DC holds a bitmap. When the bitmap changes, in select or restore, set_target makes a new
 * cairo context and update_clip recomputes the clip for the new size. Drawing code takes the
 * context from cairo(), which sets it up afresh from that clip and the offset on every call.
 */
#include "gdi/device_context.h"

#include "gdi/color.h"
#include "gdi/stock_objects.h"

namespace gdi {

namespace {

// Far larger than any surface: the clip of "no clip" when a clipping call
// needs something to cut from.
constexpr LONG kFar = 1 << 28;
// Spans 2^29 each way, so its width and height still fit a 32-bit LONG.
const RECT kEverything{-kFar, -kFar, kFar, kFar};

SIZE surface_size(cairo_surface_t* surface)
{
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE)
        return SIZE{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    // For other kinds of surface the whole surface is mapped as an image for a moment to learn its
    // size; it must be unmapped before anything draws on it again.
    cairo_surface_t* image = cairo_surface_map_to_image(surface, nullptr);
    SIZE size{cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
    cairo_surface_unmap_image(surface, image);
    return size;
}

} // namespace

DeviceContext::DeviceContext(cairo_surface_t* target, POINT origin, const cairo_region_t* clip)
    : GdiObject(ObjectKind::Dc), m_memory(false), m_origin(origin)
{
    set_target(target);
    m_base_clip = clip ? Region::copy_of(clip) : Region(kEverything);
    m_state.font = std::static_pointer_cast<Font>(stock_object(SYSTEM_FONT));
    m_state.brush = std::static_pointer_cast<Brush>(stock_object(WHITE_BRUSH));
    m_state.pen = std::static_pointer_cast<Pen>(stock_object(BLACK_PEN));
    retain(m_state);
    update_clip();
}

DeviceContext::DeviceContext() : GdiObject(ObjectKind::Dc), m_memory(true)
{
    m_base_clip = Region(kEverything);
    m_state.font = std::static_pointer_cast<Font>(stock_object(SYSTEM_FONT));
    m_state.brush = std::static_pointer_cast<Brush>(stock_object(WHITE_BRUSH));
    m_state.pen = std::static_pointer_cast<Pen>(stock_object(BLACK_PEN));
    m_state.bitmap = std::static_pointer_cast<Bitmap>(stock_bitmap());
    retain(m_state);
    // The state needs its bitmap first, since the target is that bitmap's surface; update_clip in
    // turn needs the size that set_target finds.
    set_target(m_state.bitmap->surface());
    update_clip();
}

DeviceContext::~DeviceContext()
{
    release(m_state);
    for (const DcState& saved : m_saved)
        release(saved);
    if (m_cairo)
        cairo_destroy(m_cairo);
    if (m_target)
        cairo_surface_destroy(m_target);
}

// Surface DCs have no bitmap, so the test of m_memory must come before the pointer is followed.
bool DeviceContext::is_monochrome() const { return m_memory && m_state.bitmap->is_monochrome(); }

int DeviceContext::target_width() const { return int(m_target_size.cx); }

int DeviceContext::target_height() const { return int(m_target_size.cy); }

void DeviceContext::retain(const DcState& state)
{
    for (GdiObject* object : {static_cast<GdiObject*>(state.font.get()), static_cast<GdiObject*>(state.brush.get()),
                              static_cast<GdiObject*>(state.pen.get()), static_cast<GdiObject*>(state.bitmap.get())}) {
        if (object)
            object->add_selection();
    }
    // A stock bitmap gets no holder, so many memory DCs can have it selected at once.
    if (state.bitmap && !state.bitmap->is_stock())
        state.bitmap->set_holder(this);
}

void DeviceContext::release(const DcState& state)
{
    for (GdiObject* object : {static_cast<GdiObject*>(state.font.get()), static_cast<GdiObject*>(state.brush.get()),
                              static_cast<GdiObject*>(state.pen.get()), static_cast<GdiObject*>(state.bitmap.get())}) {
        if (object)
            object->remove_selection();
    }
    // The holder stays while a saved state of this DC still counts a selection of the bitmap.
    if (state.bitmap && !state.bitmap->is_stock() && state.bitmap->selections() == 0)
        state.bitmap->set_holder(nullptr);
}

std::shared_ptr<GdiObject> DeviceContext::select(const std::shared_ptr<GdiObject>& object)
{
    DcState next = m_state;
    std::shared_ptr<GdiObject> previous;
    switch (object->kind()) {
    case ObjectKind::Font:
        previous = m_state.font;
        next.font = std::static_pointer_cast<Font>(object);
        break;
    case ObjectKind::Brush:
        previous = m_state.brush;
        next.brush = std::static_pointer_cast<Brush>(object);
        break;
    case ObjectKind::Pen:
        previous = m_state.pen;
        next.pen = std::static_pointer_cast<Pen>(object);
        break;
    case ObjectKind::Bitmap: {
        auto bitmap = std::static_pointer_cast<Bitmap>(object);
        // A bitmap goes only into memory DCs and, unless it is a stock one, into one DC at a time.
        // Selecting it again in the DC that already holds it is allowed.
        if (!m_memory || (!bitmap->is_stock() && bitmap->holder() && bitmap->holder() != this))
            return nullptr;
        previous = m_state.bitmap;
        next.bitmap = bitmap;
        break;
    }
    case ObjectKind::Dc:
        return nullptr;
    }
    // Retaining first keeps the counts of objects common to both states from touching zero in
    // between.
    retain(next);
    release(m_state);
    bool new_target = next.bitmap != m_state.bitmap;
    m_state = std::move(next);
    if (new_target) {
        set_target(m_state.bitmap->surface());
        update_clip();
    }
    return previous;
}

POINT DeviceContext::offset() const
{
    return POINT{m_origin.x + m_state.viewport.x, m_origin.y + m_state.viewport.y};
}

POINT DeviceContext::to_target(int x, int y) const
{
    POINT by = offset();
    return POINT{x + by.x, y + by.y};
}

void DeviceContext::set_target(cairo_surface_t* target)
{
    // The new reference comes first, in case target is the surface already held and the release
    // below would drop its last reference.
    cairo_surface_reference(target);
    if (m_cairo)
        cairo_destroy(m_cairo);
    if (m_target)
        cairo_surface_destroy(m_target);
    m_target = target;
    m_target_size = surface_size(target);
    m_cairo = cairo_create(target);
}

void DeviceContext::update_clip()
{
    RECT bounds{0, 0, target_width(), target_height()};
    m_clip = m_base_clip.intersected(bounds);
    if (!m_state.user_clip.is_null())
        m_clip = m_clip.intersected(m_state.user_clip);
}

int DeviceContext::intersect_clip(const RECT& target)
{
    // A null region stands for no clip and gives nothing to cut from, so the first clipping call
    // starts from kEverything.
    Region current = m_state.user_clip.is_null() ? Region(kEverything) : m_state.user_clip;
    m_state.user_clip = current.intersected(target);
    update_clip();
    return clip_kind();
}

int DeviceContext::exclude_clip(const RECT& target)
{
    Region current = m_state.user_clip.is_null() ? Region(kEverything) : m_state.user_clip;
    m_state.user_clip = current.subtracted(target);
    update_clip();
    return clip_kind();
}

int DeviceContext::clip_kind() const
{
    if (m_clip.is_empty())
        return NULLREGION;
    return m_clip.rect_count() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

cairo_t* DeviceContext::cairo()
{
    cairo_t* cr = m_cairo;
    // The clip rectangles are in target coordinates, so the transform is cleared before they are
    // added, and the offset is applied only after the clip is set.
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    int count = m_clip.rect_count();
    for (int i = 0; i < count; ++i) {
        RECT r = m_clip.rect_at(i);
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    if (count == 0)
        cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
    POINT by = offset();
    cairo_translate(cr, by.x, by.y);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    return cr;
}

void DeviceContext::note_drawn(const RECT& target)
{
    // Cut to the clip's bounding box, so with a clip of several rectangles the bounds can take in
    // pixels that were never drawn.
    m_drawn = rect_union(m_drawn, rect_intersection(target, m_clip.extents()));
}

COLORREF DeviceContext::device_color(COLORREF color) const
{
    color = plain_color(color);
    return is_monochrome() ? monochrome_color(color) : color;
}

int DeviceContext::save()
{
    m_saved.push_back(m_state);
    // The saved copy counts as one more selection of each object, undone by restore or the
    // destructor.
    retain(m_state);
    return int(m_saved.size());
}

bool DeviceContext::restore(int level)
{
    int count = int(m_saved.size());
    // Negative levels count back from the newest save, positive ones up from the oldest: with
    // three saved, -1 gives index 2 and 1 gives index 0.
    int index = level < 0 ? count + level : level - 1;
    if (level == 0 || index < 0 || index >= count)
        return false;
    DcState next = m_saved[size_t(index)];
    retain(next);
    release(m_state);
    bool new_target = next.bitmap != m_state.bitmap;
    m_state = std::move(next);
    // Saves above the restored one are dropped with it: with three saved, restoring level 1 leaves
    // none.
    for (int i = index; i < count; ++i)
        release(m_saved[size_t(i)]);
    m_saved.resize(size_t(index));
    if (new_target)
        set_target(m_state.bitmap->surface());
    update_clip();
    return true;
}

std::shared_ptr<DeviceContext> find_dc(HDC dc)
{
    return ObjectTable::the().find_as<DeviceContext>(dc, ObjectKind::Dc);
}

std::shared_ptr<DeviceContext> dc_or_fail(HDC dc)
{
    std::shared_ptr<DeviceContext> context = find_dc(dc);
    if (!context)
        SetLastError(ERROR_INVALID_HANDLE);
    return context;
}

BOOL exchange_point(HDC dc, POINT DcState::*attribute, POINT value, LPPOINT previous)
{
    GdiLock lock = lock_gdi();
    auto context = dc_or_fail(dc);
    if (!context)
        return FALSE;
    if (previous)
        *previous = context->state().*attribute;
    context->state().*attribute = value;
    return TRUE;
}

} // namespace gdi
