/*
 * Builds icon files in memory, byte by byte and in little-endian order. The size and offset
 * functions describe the same layout that ico_bytes() writes, directory first and then equally
 * large images, so a change to one must be made in the other.
 */
#include "support/icon_files.h"

namespace {

constexpr uint32_t kSide = 32;

void put16(std::string& out, uint32_t value)
{
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

void put32(std::string& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

} // namespace

size_t ico_directory_size(size_t count)
{
    return 6 + 16 * count;
}

size_t ico_image_size()
{
    // Header, 32-bit pixels and a mask of 4 bytes per row: 40 + 4096 + 128 = 4264 bytes.
    return 40 + kSide * kSide * 4 + kSide * 4;
}

size_t ico_image_offset(size_t count, size_t image)
{
    // For the second of two images: 38 + 4264 = 4302.
    return ico_directory_size(count) + image * ico_image_size();
}

std::string ico_bytes(const std::vector<COLORREF>& colours)
{
    const size_t count = colours.size();
    std::string bytes;
    put16(bytes, 0);
    put16(bytes, 1);
    put16(bytes, uint32_t(count));
    for (size_t i = 0; i < count; ++i) {
        bytes.push_back(char(kSide));
        bytes.push_back(char(kSide));
        bytes.push_back(0);
        bytes.push_back(0);
        put16(bytes, 1);
        put16(bytes, 32);
        put32(bytes, uint32_t(ico_image_size()));
        put32(bytes, uint32_t(ico_image_offset(count, i)));
    }
    for (COLORREF colour : colours) {
        put32(bytes, 40);
        put32(bytes, kSide);
        // The height counts the colour rows and the mask rows together, so it is doubled.
        put32(bytes, kSide * 2);
        put16(bytes, 1);
        put16(bytes, 32);
        for (int field = 0; field < 6; ++field)
            put32(bytes, 0);
        for (uint32_t pixel = 0; pixel < kSide * kSide; ++pixel) {
            // Pixels are stored blue, green, red, alpha.
            bytes.push_back(char(GetBValue(colour)));
            bytes.push_back(char(GetGValue(colour)));
            bytes.push_back(char(GetRValue(colour)));
            bytes.push_back(char(0xFF));
        }
        // A mask of zeros leaves each pixel opaque.
        bytes.append(kSide * 4, '\0');
    }
    return bytes;
}

std::string xpm_bytes(const char* colour)
{
    std::string xpm = "/* XPM */\nstatic char* icon[] = {\n\"32 32 1 1\",\n\"x c " + std::string(colour) + "\",\n";
    for (uint32_t row = 0; row < kSide; ++row)
        xpm += "\"" + std::string(kSide, 'x') + "\",\n";
    xpm += "};\n";
    return xpm;
}
