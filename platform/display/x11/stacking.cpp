#include "display/x11/stacking.h"

#include <limits>
#include <unordered_map>

namespace display::x11 {

::Window frame_of(Display* display, ::Window root, ::Window window)
{
    ::Window current = window;
    // A frame within a frame is possible; a loop is not, but bound it.
    for (int depth = 0; depth < 16; ++depth) {
        ::Window found_root = None, parent = None;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, current, &found_root, &parent, &children, &count))
            return window;
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            return current;
        current = parent;
    }
    return window;
}

std::vector<::Window> windows_to_raise(const std::vector<::Window>& wanted,
                                       const std::vector<::Window>& shown)
{
    std::unordered_map<::Window, size_t> place;
    for (size_t i = 0; i < shown.size(); ++i)
        place.emplace(shown[i], i);
    // The longest tail of `wanted` that the screen already shows in order.
    size_t keep_from = wanted.size();
    size_t below = std::numeric_limits<size_t>::max();
    for (size_t i = wanted.size(); i-- > 0;) {
        auto it = place.find(wanted[i]);
        if (it == place.end() || it->second >= below)
            break;
        below = it->second;
        keep_from = i;
    }
    std::vector<::Window> raise;
    for (size_t i = keep_from; i-- > 0;)
        raise.push_back(wanted[i]);
    return raise;
}

} // namespace display::x11
