/*
 * Copies window properties into C++ containers and writes them back whole. The setters replace the
 * old value, and set_atoms goes through set_cardinals because both write 32-bit items.
 */
#include "display/x11/properties.h"

#include <X11/Xatom.h>

namespace display::x11 {

namespace {

// In 32-bit units: 16 MB.
constexpr long kLongest = 4L * 1024 * 1024;

} // namespace

Property read_property(Display* display, ::Window window, Atom property, bool remove)
{
    Property result;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Any type is accepted, so callers have to check result.type. With `remove` the server deletes
    // the property only when the read reached its end.
    if (XGetWindowProperty(display, window, property, 0, kLongest, remove ? True : False,
                           AnyPropertyType, &type, &format, &count, &after, &data)
            != Success) {
        return result;
    }
    result.type = type;
    result.format = format;
    if (data) {
        // `count` is in items, not bytes. Format 32 comes as longs whatever their size: three
        // items fill 24 bytes where a long has 8. Format 16 comes as shorts, widened into `items`.
        if (format == 8)
            result.bytes.assign(reinterpret_cast<const char*>(data), count);
        else if (format == 32)
            result.items.assign(reinterpret_cast<const long*>(data),
                                reinterpret_cast<const long*>(data) + count);
        else if (format == 16)
            for (unsigned long i = 0; i < count; ++i)
                result.items.push_back(reinterpret_cast<const short*>(data)[i]);
        XFree(data);
    }
    return result;
}

void set_atoms(Display* display, ::Window window, Atom property, const std::vector<Atom>& atoms)
{
    std::vector<long> values(atoms.begin(), atoms.end());
    set_cardinals(display, window, property, XA_ATOM, values);
}

void set_cardinals(Display* display, ::Window window, Atom property, Atom type,
                   const std::vector<long>& values)
{
    // Format 32 data is passed as longs too. An empty vector leaves a property with no items; it
    // does not delete it.
    XChangeProperty(display, window, property, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
}

void set_utf8(Display* display, ::Window window, Atom property, Atom utf8_string,
              const std::string& text)
{
    XChangeProperty(display, window, property, utf8_string, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
}

} // namespace display::x11
