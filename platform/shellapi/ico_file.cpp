/*
 * Reads icon directories and decodes the images in them, DIB or PNG, into cairo surfaces.
 * read_ico_entries lists a file's images, best_icon_entry picks one for a wanted size, and
 * decode_icon_image chooses the PNG or the bitmap decoder by the image's first bytes. The entries
 * are views into the caller's bytes, which must outlive them. Damaged input shows up as an empty
 * list, a dropped entry or a null surface.
 */
#include "shellapi/ico_file.h"

#include "gdi/icon.h"
#include "shellapi/le_bytes.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace shellapi {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kMaxDibSide = 256;
// PNG images are checked before decoding so that a forged header cannot
// make us allocate more than this on each side.
constexpr uint32_t kMaxPngSide = 4096;

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;

// Does no bounds check: the caller must know that four bytes are there. decode_png tests for 24
// bytes before it reads at 16 and 20.
uint32_t big_endian_u32(std::span<const uint8_t> data, size_t offset)
{
    return uint32_t(data[offset]) << 24 | uint32_t(data[offset + 1]) << 16 | uint32_t(data[offset + 2]) << 8 |
           uint32_t(data[offset + 3]);
}

// Carries the read position from one cairo callback to the next. It never passes data.size(), so
// the subtraction in read_png_bytes cannot wrap.
struct PngReader {
    std::span<const uint8_t> data;
    size_t position = 0;
};

cairo_status_t read_png_bytes(void* closure, unsigned char* out, unsigned int length)
{
    auto* reader = static_cast<PngReader*>(closure);
    if (length > reader->data.size() - reader->position)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data.data() + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

uint8_t premultiply(uint8_t channel, uint8_t alpha)
{
    // Adding 127 rounds to the nearest value instead of down: 100 at alpha 127 is 49.8 and gives
    // 50.
    return uint8_t((unsigned(channel) * alpha + 127) / 255);
}

uint32_t pixel(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    return uint32_t(a) << 24 | uint32_t(premultiply(r, a)) << 16 | uint32_t(premultiply(g, a)) << 8 |
           premultiply(b, a);
}

// A device-independent bitmap: its header, a palette for up to 256 colours,
// the colour rows and the AND mask's rows, both bottom up, each row padded
// to four bytes. The header's height counts both halves.
gdi::SurfacePtr decode_dib(std::span<const uint8_t> data)
{
    LeBytes bytes(data);
    uint32_t header_size = bytes.u32(0);
    int32_t width = bytes.i32(4);
    int32_t double_height = bytes.i32(8);
    uint16_t bit_count = bytes.u16(14);
    uint32_t compression = bytes.u32(16);
    uint32_t colours_used = bytes.u32(32);
    if (!bytes.ok() || header_size < 40 || header_size > data.size())
        return nullptr;
    // A stored height of 64 means 32 rows of colour and 32 of mask. A negative height, which marks
    // a top-down bitmap, fails the range check below.
    int32_t height = double_height / 2;
    if (width < 1 || width > kMaxDibSide || height < 1 || height > kMaxDibSide)
        return nullptr;
    // Bit fields in an icon only ever spell out the usual layout.
    if (compression != 0 && !(compression == 3 && (bit_count == 16 || bit_count == 32)))
        return nullptr;
    if (bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 16 && bit_count != 24 &&
        bit_count != 32)
        return nullptr;

    size_t palette_size = 0;
    // Zero colours used means the full palette, 16 entries at 4 bits; a count larger than the
    // depth can index is cut down to that.
    if (bit_count <= 8)
        palette_size = colours_used ? std::min<size_t>(colours_used, size_t(1) << bit_count) : size_t(1) << bit_count;
    size_t palette_offset = header_size;
    if (compression == 3 && header_size == 40)
        palette_offset += 12; // the three masks follow the short header
    // Rows are rounded up to whole 32-bit words: 17 pixels at 4 bits are 68 bits, so 12 bytes of
    // colour, and 4 bytes of mask.
    size_t colour_stride = (size_t(width) * bit_count + 31) / 32 * 4;
    size_t mask_stride = (size_t(width) + 31) / 32 * 4;
    size_t colour_offset = palette_offset + palette_size * 4;
    size_t mask_offset = colour_offset + colour_stride * size_t(height);
    std::span<const uint8_t> palette = bytes.slice(palette_offset, palette_size * 4);
    std::span<const uint8_t> colours = bytes.slice(colour_offset, colour_stride * size_t(height));
    // Must be tested before the mask is sliced: a mask that is cut off also clears ok(), yet does
    // not always make the image unusable.
    if (!bytes.ok())
        return nullptr;
    // Images with an alpha channel may leave the mask out.
    std::span<const uint8_t> mask = bytes.slice(mask_offset, mask_stride * size_t(height));
    if (mask.empty() && bit_count != 32)
        return nullptr;

    // A 32-bit image whose alpha bytes are all zero would come out invisible, so that is taken as
    // no alpha given and the AND mask decides instead. With neither there is nothing to tell the
    // shape from.
    bool has_alpha = false;
    if (bit_count == 32) {
        for (size_t i = 3; i < colours.size(); i += 4) {
            if (colours[i] != 0) {
                has_alpha = true;
                break;
            }
        }
        if (!has_alpha && mask.empty())
            return nullptr;
    }

    gdi::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    // Cairo wants a flush before its pixels are written directly and mark_dirty afterwards, or it
    // may go on using stale contents.
    cairo_surface_flush(surface.get());
    unsigned char* out = cairo_image_surface_get_data(surface.get());
    int out_stride = cairo_image_surface_get_stride(surface.get());
    for (int32_t y = 0; y < height; ++y) {
        size_t source_row = size_t(height - 1 - y);
        const uint8_t* row = colours.data() + source_row * colour_stride;
        const uint8_t* mask_row = mask.empty() ? nullptr : mask.data() + source_row * mask_stride;
        auto* target = reinterpret_cast<uint32_t*>(out + size_t(y) * size_t(out_stride));
        for (int32_t x = 0; x < width; ++x) {
            uint8_t r = 0, g = 0, b = 0, a = 255;
            switch (bit_count) {
            case 1:
            case 4:
            case 8: {
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12,
                // so byte 1 is shifted by 0 and its low half is the index.
                size_t bit = size_t(x) * bit_count;
                unsigned index = (row[bit / 8] >> (8 - bit_count - bit % 8)) & ((1u << bit_count) - 1);
                // An index past a shortened palette stays black.
                if (index < palette_size) {
                    b = palette[index * 4];
                    g = palette[index * 4 + 1];
                    r = palette[index * 4 + 2];
                }
                break;
            }
            case 16: {
                unsigned value = row[x * 2] | unsigned(row[x * 2 + 1]) << 8;
                r = uint8_t(((value >> 10) & 0x1F) * 255 / 31);
                g = uint8_t(((value >> 5) & 0x1F) * 255 / 31);
                b = uint8_t((value & 0x1F) * 255 / 31);
                break;
            }
            case 24:
                b = row[x * 3];
                g = row[x * 3 + 1];
                r = row[x * 3 + 2];
                break;
            case 32:
                b = row[x * 4];
                g = row[x * 4 + 1];
                r = row[x * 4 + 2];
                if (has_alpha)
                    a = row[x * 4 + 3];
                break;
            }
            // A set mask bit leaves the screen as it is (or, with colour,
            // inverts it, which an ARGB image cannot say): transparent.
            if (!has_alpha && mask_row && (mask_row[x / 8] >> (7 - x % 8)) & 1)
                a = 0;
            target[x] = pixel(a, r, g, b);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

int side_of(uint8_t stored)
{
    return stored == 0 ? 256 : stored;
}

} // namespace

bool looks_like_png(std::span<const uint8_t> file)
{
    return file.size() >= sizeof kPngSignature && std::memcmp(file.data(), kPngSignature, sizeof kPngSignature) == 0;
}

bool looks_like_ico(std::span<const uint8_t> file)
{
    LeBytes bytes(file);
    uint16_t reserved = bytes.u16(0);
    uint16_t type = bytes.u16(2);
    uint16_t count = bytes.u16(4);
    return bytes.ok() && reserved == 0 && (type == 1 || type == 2) && count > 0;
}

std::vector<IconEntry> read_ico_entries(std::span<const uint8_t> file)
{
    std::vector<IconEntry> entries;
    if (!looks_like_ico(file))
        return entries;
    LeBytes bytes(file);
    uint16_t count = bytes.u16(4);
    for (uint16_t i = 0; i < count; ++i) {
        size_t at = kDirectorySize + size_t(i) * kEntrySize;
        // A directory cut short ends the loop but keeps the entries read so far.
        if (!bytes.has(at, kEntrySize))
            break;
        IconEntry entry;
        entry.width = side_of(bytes.u8(at));
        entry.height = side_of(bytes.u8(at + 1));
        // A cursor file keeps its hot spot where an icon keeps planes and
        // bit count.
        entry.bit_count = bytes.u16(2) == 1 ? bytes.u16(at + 6) : 0;
        uint32_t length = bytes.u32(at + 8);
        uint32_t offset = bytes.u32(at + 12);
        // An image that is empty or reaches outside the file costs only its own entry.
        if (length == 0 || !bytes.has(offset, length))
            continue;
        entry.data = bytes.slice(offset, length);
        entries.push_back(entry);
    }
    return entries;
}

const IconEntry* best_icon_entry(const std::vector<IconEntry>& entries, int size)
{
    const IconEntry* best = nullptr;
    // Lower ranks win, compared part by part. For size 32, a side of 32 gives (0, 0), 48 gives (1,
    // 16) and 16 gives (2, 16). The bit count is negated so that more colours sort first, and the
    // strict comparison below leaves a full tie to the earlier entry.
    auto rank = [size](const IconEntry& entry) {
        int side = std::max(entry.width, entry.height);
        int closeness = side == size ? 0 : side > size ? 1 : 2;
        return std::make_tuple(closeness, closeness == 2 ? size - side : side - size, -entry.bit_count);
    };
    for (const IconEntry& entry : entries) {
        if (!best || rank(entry) < rank(*best))
            best = &entry;
    }
    return best;
}

gdi::SurfacePtr decode_png(std::span<const uint8_t> data)
{
    // The signature, then the IHDR chunk: length, type, width, height.
    if (!looks_like_png(data) || data.size() < 24 || std::memcmp(data.data() + 12, "IHDR", 4) != 0)
        return nullptr;
    uint32_t width = big_endian_u32(data, 16);
    uint32_t height = big_endian_u32(data, 20);
    if (width < 1 || width > kMaxPngSide || height < 1 || height > kMaxPngSide)
        return nullptr;
    // The checks above consumed nothing: cairo needs the stream from the signature on.
    PngReader reader{data};
    gdi::SurfacePtr surface(cairo_image_surface_create_from_png_stream(read_png_bytes, &reader));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    // Cairo picks the format from the PNG, and one without alpha usually becomes RGB24; such an
    // image goes through scaled_surface at its own size.
    if (cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_ARGB32)
        return surface;
    return gdi::SurfacePtr(gdi::scaled_surface(surface.get(), cairo_image_surface_get_width(surface.get()),
                                               cairo_image_surface_get_height(surface.get())));
}

gdi::SurfacePtr decode_icon_image(std::span<const uint8_t> data)
{
    // A DIB has no signature, so whatever is not a PNG is tried as one, and decode_dib's header
    // checks turn away the rest.
    if (looks_like_png(data))
        return decode_png(data);
    return decode_dib(data);
}

} // namespace shellapi
