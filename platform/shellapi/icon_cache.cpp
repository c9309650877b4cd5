#include "shellapi/icon_cache.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string_view>

namespace shellapi {

namespace {

// Enough for a desktop's worth of distinct icons without holding much.
constexpr size_t kRemembered = 32;

// The contents are known by their length and a 64-bit hash: reading and
// hashing a file is cheap beside decoding it, and unlike its time stamps
// the contents cannot be the same after the file changed.
struct Contents {
    size_t size;
    size_t hash;

    bool operator==(const Contents&) const = default;
};

Contents contents_of(std::span<const uint8_t> bytes)
{
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Contents{bytes.size(), std::hash<std::string_view>{}(text)};
}

struct Entry {
    Contents contents;
    cairo_surface_t* image;
};

struct Cache {
    std::mutex mutex;
    std::deque<Entry> entries; // the newest first
};

Cache& cache()
{
    // Never destroyed: icons may still be extracted while the process exits.
    static Cache* the = new Cache;
    return *the;
}

} // namespace

cairo_surface_t* remembered_image(std::span<const uint8_t> bytes)
{
    Contents wanted = contents_of(bytes);
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    for (const Entry& entry : c.entries) {
        if (entry.contents == wanted)
            return cairo_surface_reference(entry.image);
    }
    return nullptr;
}

void remember_image(std::span<const uint8_t> bytes, cairo_surface_t* image)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.entries.push_front(Entry{contents_of(bytes), cairo_surface_reference(image)});
    if (c.entries.size() > kRemembered) {
        cairo_surface_destroy(c.entries.back().image);
        c.entries.pop_back();
    }
}

} // namespace shellapi
