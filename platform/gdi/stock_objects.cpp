/*
 * Builds the stock brushes, pens, fonts and the default bitmap on demand and caches them. A lookup
 * checks its slot, and if that is empty makes the object, marks it as stock and adds it to the
 * object table, so later calls return the same object. The slots have no lock of their own, so
 * both lookups rely on the caller holding the GDI lock.
 */
#include "gdi/stock_objects.h"

#include "gdi/bitmap.h"
#include "gdi/brush.h"
#include "gdi/font.h"
#include "gdi/pen.h"

#include <cstring>

namespace gdi {

namespace {

// Sizes the slot array so that DEFAULT_GUI_FONT is the last valid index.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

// A positive height asks for a cell height, a negative one for a character height, as usual in a
// LOGFONT.
LOGFONTA stock_logfont(LONG height, LONG weight, BYTE pitch_and_family, const char* face)
{
    LOGFONTA logfont{};
    logfont.lfHeight = height;
    logfont.lfWeight = weight;
    logfont.lfCharSet = ANSI_CHARSET;
    logfont.lfPitchAndFamily = pitch_and_family;
    // Copies one byte less than the field holds; the struct starts zeroed, so the name stays
    // terminated even when cut.
    std::strncpy(logfont.lfFaceName, face, LF_FACESIZE - 1);
    return logfont;
}

std::shared_ptr<GdiObject> make_font(const LOGFONTA& logfont)
{
    return std::make_shared<Font>(logfont);
}

// Returns null for an index within range that has no case here.
std::shared_ptr<GdiObject> make(int index)
{
    using Style = Brush::Style;
    switch (index) {
    case WHITE_BRUSH:
        return std::make_shared<Brush>(Style::Solid, RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return std::make_shared<Brush>(Style::Solid, RGB(192, 192, 192));
    case GRAY_BRUSH:
        return std::make_shared<Brush>(Style::Solid, RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return std::make_shared<Brush>(Style::Solid, RGB(64, 64, 64));
    case BLACK_BRUSH:
        return std::make_shared<Brush>(Style::Solid, RGB(0, 0, 0));
    case NULL_BRUSH:
        return std::make_shared<Brush>(Style::Null, RGB(0, 0, 0));
    case WHITE_PEN:
        return std::make_shared<Pen>(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN:
        return std::make_shared<Pen>(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN:
        return std::make_shared<Pen>(PS_NULL, 1, RGB(0, 0, 0));
    // Sizes in pixels as on a 96 dpi screen: 8-point faces for the
    // variable and GUI fonts, the classic cell heights for the others.
    case OEM_FIXED_FONT:
        return make_font(stock_logfont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal"));
    case ANSI_FIXED_FONT:
        return make_font(stock_logfont(-11, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"));
    case ANSI_VAR_FONT:
        // 8 points at 96 dpi are 8 * 96 / 72 = 10.67 pixels, rounded to 11; the minus sign makes
        // it a character height.
        return make_font(stock_logfont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
    case SYSTEM_FONT:
        return make_font(stock_logfont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
    case DEVICE_DEFAULT_FONT:
        return make_font(stock_logfont(16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "System"));
    case SYSTEM_FIXED_FONT:
        return make_font(stock_logfont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys"));
    case DEFAULT_GUI_FONT:
        return make_font(stock_logfont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"));
    default:
        return nullptr;
    }
}

// The object is marked before it is added, so the table never holds it as an ordinary one.
void register_stock(const std::shared_ptr<GdiObject>& object)
{
    object->make_stock();
    ObjectTable::the().add(object);
}

} // namespace

std::shared_ptr<GdiObject> stock_object(int index)
{
    // Allocated once and not freed, so the stock objects are not torn down with other statics at
    // exit.
    static std::shared_ptr<GdiObject>* objects = new std::shared_ptr<GdiObject>[kStockCount];
    if (index < 0 || index >= kStockCount)
        return nullptr;
    std::shared_ptr<GdiObject>& slot = objects[index];
    // An index that make() does not know leaves its slot null, so it is tried again on each call
    // and gives null again.
    if (!slot) {
        slot = make(index);
        if (slot)
            register_stock(slot);
    }
    return slot;
}

std::shared_ptr<GdiObject> stock_bitmap()
{
    static std::shared_ptr<GdiObject>* bitmap = new std::shared_ptr<GdiObject>;
    if (!*bitmap) {
        std::shared_ptr<Bitmap> made = make_bitmap(1, 1, true);
        register_stock(made);
        *bitmap = made;
    }
    return *bitmap;
}

} // namespace gdi
