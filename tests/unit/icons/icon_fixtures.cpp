/*
 * Builds icon images, ICO files and PE32 files as byte vectors, and draws icons into a memory
 * bitmap to read them back. A Picture is encoded by dib_image or png_image; the bytes then travel
 * as the data of an IcoImage into ico_file or pe_file, and write_bytes puts the result on disk.
 * Fields are written little-endian by offset into buffers that already have their size, so every
 * header is allocated, zero-filled, before it is filled in, and fields left alone stay zero.
 */
#include "icon_fixtures.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

// The two bytes at `at` must already exist, since nothing here grows the vector. Bits above 16 are
// dropped: 0x14C is stored as 4C 01.
void put16(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

void put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = uint8_t(value >> (8 * i));
}

// Rounds up by integer division, so `to` need not be a power of two: align(33, 32) is 64, while 32
// and 0 stay as they are.
size_t align(size_t value, size_t to)
{
    return (value + to - 1) / to * to;
}

// Cairo may deliver one PNG in many pieces, so each call appends to the vector passed as the
// closure.
cairo_status_t append_png(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::vector<uint8_t> dib_image(int width, int height, int bits, const Picture& picture, Alpha alpha)
{
    std::vector<uint32_t> palette;
    // Colours get their index in order of first appearance. Alpha is masked off, so a clear pixel
    // 0x00000000 shares its entry with opaque black and only the mask tells them apart.
    if (bits <= 8) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t rgb = picture(x, y) & 0xFFFFFFu;
                if (std::find(palette.begin(), palette.end(), rgb) == palette.end())
                    palette.push_back(rgb);
            }
        }
        EXPECT_LE(palette.size(), size_t(1) << bits) << "the picture needs more colours";
        // The header's colour count stays zero, which means a full table, so unused entries are
        // padded with black.
        palette.resize(size_t(1) << bits);
    }
    // Rows of both bitmaps end on a 32-bit boundary: five pixels of 24 bits are 120 bits, rounded
    // to 128, hence 16 bytes.
    size_t stride = align(size_t(width) * bits, 32) / 8;
    size_t mask_stride = align(size_t(width), 32) / 8;
    size_t colours_at = 40 + palette.size() * 4;
    size_t mask_at = colours_at + stride * height;
    std::vector<uint8_t> out(mask_at + mask_stride * height);
    put32(out, 0, 40);
    put32(out, 4, uint32_t(width));
    // In an icon the height counts the colour rows and the mask rows together.
    put32(out, 8, uint32_t(height * 2));
    put16(out, 12, 1);
    put16(out, 14, uint32_t(bits));
    for (size_t i = 0; i < palette.size(); ++i)
        put32(out, 40 + i * 4, palette[i]);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so the picture's top row goes last in both bitmaps.
        size_t row = colours_at + size_t(height - 1 - y) * stride;
        size_t mask_row = mask_at + size_t(height - 1 - y) * mask_stride;
        for (int x = 0; x < width; ++x) {
            uint32_t argb = picture(x, y);
            uint8_t a = uint8_t(argb >> 24), r = uint8_t(argb >> 16), g = uint8_t(argb >> 8), b = uint8_t(argb);
            // A set mask bit means transparent, and the leftmost pixel has the highest bit: x = 10
            // sets 0x20 in the second byte.
            if (a == 0)
                out[mask_row + x / 8] |= uint8_t(0x80 >> (x % 8));
            if (bits <= 8) {
                size_t index = size_t(std::find(palette.begin(), palette.end(), argb & 0xFFFFFFu) - palette.begin());
                size_t bit = size_t(x) * bits;
                // Packs the leftmost pixel into the high bits. With 4 bits, x = 2 starts at bit 8
                // and shifts by 4, and x = 3 starts at bit 12 and shifts by 0, so both share the
                // second byte.
                out[row + bit / 8] |= uint8_t(index << (8 - bits - bit % 8));
            } else if (bits == 24) {
                out[row + x * 3] = b;
                out[row + x * 3 + 1] = g;
                out[row + x * 3 + 2] = r;
            } else {
                out[row + x * 4] = b;
                out[row + x * 4 + 1] = g;
                out[row + x * 4 + 2] = r;
                out[row + x * 4 + 3] = alpha == Alpha::Channel ? a : 0;
            }
        }
    }
    return out;
}

std::vector<uint8_t> png_image(int width, int height, const Picture& picture)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Cairo chooses the stride, so rows are found through it and not through the width.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t argb = picture(x, y);
            uint32_t a = argb >> 24;
            // Cairo's ARGB32 holds premultiplied colours. Adding 127 rounds to nearest: 255 at
            // alpha 128 gives 32767 / 255 = 128.
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | pre((argb >> 16) & 0xFF) << 16 | pre((argb >> 8) & 0xFF) << 8 | pre(argb & 0xFF);
        }
    }
    // Cairo has to be told of pixels written behind its back before it reads the surface again.
    cairo_surface_mark_dirty(surface);
    std::vector<uint8_t> out;
    cairo_surface_write_to_png_stream(surface, append_png, &out);
    cairo_surface_destroy(surface);
    return out;
}

std::vector<uint8_t> ico_file(const std::vector<IcoImage>& images)
{
    std::vector<uint8_t> out(6 + 16 * images.size());
    put16(out, 2, 1);
    put16(out, 4, uint32_t(images.size()));
    for (size_t i = 0; i < images.size(); ++i) {
        const IcoImage& image = images[i];
        size_t at = 6 + 16 * i;
        // The size field is one byte, so 256 is written as 0.
        out[at] = uint8_t(image.width == 256 ? 0 : image.width);
        out[at + 1] = uint8_t(image.height == 256 ? 0 : image.height);
        out[at + 2] = uint8_t(image.bits < 8 ? 1 << image.bits : 0);
        put16(out, at + 4, 1);
        put16(out, at + 6, uint32_t(image.bits));
        put32(out, at + 8, uint32_t(image.data.size()));
        // The current size is the offset of this image only until its data is appended, so this
        // comes before the insert. In a file of two images the first starts at 6 + 32 = 38.
        put32(out, at + 12, uint32_t(out.size()));
        out.insert(out.end(), image.data.begin(), image.data.end());
    }
    return out;
}

std::vector<uint8_t> pe_file(const std::vector<PeGroup>& groups)
{
    constexpr uint32_t section_rva = 0x1000;
    constexpr size_t section_file = 0x200;
    constexpr size_t optional_size = 224;

    // The resources: every image as RT_ICON (3), every group as
    // RT_GROUP_ICON (14), each in one language.
    struct Blob {
        uint16_t type;
        uint16_t id;
        std::vector<uint8_t> data;
    };
    std::vector<Blob> icons, group_blobs;
    uint16_t next_image = 1;
    for (const PeGroup& group : groups) {
        // Group entries take 14 bytes, not 16, because they end in a 2-byte image id where an ICO
        // file has a 4-byte offset.
        std::vector<uint8_t> header(6 + 14 * group.images.size());
        put16(header, 2, 1);
        put16(header, 4, uint32_t(group.images.size()));
        for (size_t i = 0; i < group.images.size(); ++i) {
            const IcoImage& image = group.images[i];
            size_t at = 6 + 14 * i;
            header[at] = uint8_t(image.width == 256 ? 0 : image.width);
            header[at + 1] = uint8_t(image.height == 256 ? 0 : image.height);
            put16(header, at + 4, 1);
            put16(header, at + 6, uint32_t(image.bits));
            put32(header, at + 8, uint32_t(image.data.size()));
            put16(header, at + 12, next_image);
            // The id runs on across groups: after a first group of three images, the second starts
            // at 4.
            icons.push_back({3, next_image++, image.data});
        }
        group_blobs.push_back({14, group.id, header});
    }

    // Directories first: root, the two type directories, one name directory
    // per resource; then the data entries, then the data.
    size_t type_dirs_at = 16 + 2 * 8;
    size_t icon_dir_size = 16 + 8 * icons.size();
    size_t group_dir_size = 16 + 8 * group_blobs.size();
    size_t names_at = type_dirs_at + icon_dir_size + group_dir_size;
    size_t resource_count = icons.size() + group_blobs.size();
    // A name directory is a 16-byte header and one 8-byte language entry, so 24 bytes. One group
    // with one image gives names at 80, entries at 128 and data at 160.
    size_t entries_at = names_at + 24 * resource_count;
    size_t data_at = entries_at + 16 * resource_count;
    std::vector<uint8_t> section(data_at);
    put16(section, 14, 2);
    put32(section, 16, 3);
    // The high bit says that the offset leads to another directory. Offsets in the tree count from
    // the start of the section.
    put32(section, 20, 0x80000000u | uint32_t(type_dirs_at));
    put32(section, 24, 14);
    put32(section, 28, 0x80000000u | uint32_t(type_dirs_at + icon_dir_size));
    // Runs on through both add_type calls, so icons take the first name directories and data
    // entries and groups the rest.
    size_t k = 0;
    auto add_type = [&](const std::vector<Blob>& blobs, size_t dir_at) {
        put16(section, dir_at + 14, uint32_t(blobs.size()));
        for (size_t i = 0; i < blobs.size(); ++i, ++k) {
            size_t name_at = names_at + 24 * k;
            size_t entry_at = entries_at + 16 * k;
            put32(section, dir_at + 16 + 8 * i, blobs[i].id);
            put32(section, dir_at + 20 + 8 * i, 0x80000000u | uint32_t(name_at));
            put16(section, name_at + 14, 1);
            put32(section, name_at + 16, 0x409);
            put32(section, name_at + 20, uint32_t(entry_at));
            size_t blob_at = align(section.size(), 4);
            section.resize(blob_at);
            section.insert(section.end(), blobs[i].data.begin(), blobs[i].data.end());
            // Unlike the tree's offsets, a data entry holds an address in the loaded image: data
            // at 160 becomes 0x10A0.
            put32(section, entry_at, section_rva + uint32_t(blob_at));
            put32(section, entry_at + 4, uint32_t(blobs[i].data.size()));
        }
    };
    add_type(icons, type_dirs_at);
    add_type(group_blobs, type_dirs_at + icon_dir_size);
    section.resize(align(section.size(), 0x200));

    std::vector<uint8_t> out(section_file);
    out[0] = 'M';
    out[1] = 'Z';
    put32(out, 0x3C, 0x40);
    size_t pe = 0x40;
    out[pe] = 'P';
    out[pe + 1] = 'E';
    // The file header declares an i386 DLL with one section.
    put16(out, pe + 4, 0x14C);
    put16(out, pe + 6, 1);
    put16(out, pe + 20, optional_size);
    put16(out, pe + 22, 0x2102);
    size_t optional = pe + 24;
    put16(out, optional, 0x10B);
    put32(out, optional + 92, 16);
    // Directory entry 2 is the resource directory; each entry has 8 bytes.
    put32(out, optional + 96 + 2 * 8, section_rva);
    put32(out, optional + 96 + 2 * 8 + 4, uint32_t(data_at));
    // Comes to 0x138, so the 40-byte section header ends well before the section data at 0x200.
    size_t header = optional + optional_size;
    for (size_t i = 0; i < 5; ++i)
        out[header + i] = uint8_t(".rsrc"[i]);
    put32(out, header + 8, uint32_t(section.size()));
    put32(out, header + 12, section_rva);
    put32(out, header + 16, uint32_t(section.size()));
    put32(out, header + 20, uint32_t(section_file));
    out.resize(section_file + section.size());
    std::copy(section.begin(), section.end(), out.begin() + std::ptrdiff_t(section_file));
    return out;
}

// Returns void because ASSERT_TRUE needs it. A failure leaves only this function, and the calling
// test runs on.
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

IconPixels icon_pixels(HICON icon, COLORREF background, int size)
{
    IconPixels result;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(size, size, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all = {0, 0, size, size};
    // Transparent parts of the icon leave this fill visible, which lets callers tell them from
    // drawn ones.
    FillRect(dc, &all, brush);
    if (DrawIcon(dc, 0, 0, icon)) {
        result.size = size;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                result.pixels.push_back(GetPixel(dc, x, y));
        }
    }
    // A bitmap cannot be deleted properly while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return result;
}

// COLORREF keeps red in the lowest byte, the reverse of the picture's order, so the channels are
// swapped: 0xFFFF8000 becomes 0x000080FF.
COLORREF colorref(uint32_t argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}
