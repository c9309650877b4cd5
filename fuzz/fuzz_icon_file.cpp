// Feeds arbitrary bytes to the readers of icon files, of the icon resources
// of programs, and of XPM images, and decodes every image they find.
#include "gdi/xpm.h"
#include "shellapi/ico_file.h"
#include "shellapi/pe_resources.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace {

void decode_all(const std::vector<shellapi::IconEntry>& entries)
{
    for (const shellapi::IconEntry& entry : entries)
        shellapi::decode_icon_image(entry.data);
    shellapi::best_icon_entry(entries, 32);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    decode_all(shellapi::read_ico_entries(bytes));
    shellapi::decode_icon_image(bytes);

    std::optional<shellapi::PeIcons> pe = shellapi::PeIcons::read([&](uint64_t offset, size_t length, uint8_t* out) {
        if (offset >= size)
            return size_t(0);
        size_t count = std::min<size_t>(length, size - size_t(offset));
        std::memcpy(out, data + offset, count);
        return count;
    });
    if (pe) {
        for (size_t i = 0; i < pe->group_count() && i < 64; ++i)
            decode_all(pe->group(i));
        decode_all(pe->group_with_id(1));
    }

    gdi::read_xpm_text(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
