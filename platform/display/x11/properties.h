// Reading and writing window properties. Lock held for all of these.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace display::x11 {

struct Property {
    Atom type = None;  // None: the window has no such property
    int format = 0;
    std::string bytes;          // format 8
    std::vector<long> items;    // format 32 (Xlib hands them out as longs)
};

// The whole property (within a bound that no property of ours exceeds).
Property read_property(Display* display, ::Window window, Atom property, bool remove);

void set_atoms(Display* display, ::Window window, Atom property, const std::vector<Atom>& atoms);
void set_cardinals(Display* display, ::Window window, Atom property, Atom type,
                   const std::vector<long>& values);
void set_utf8(Display* display, ::Window window, Atom property, Atom utf8_string,
              const std::string& text);

} // namespace display::x11
