// Icon files made by the tests, and icons read back as pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A picture by its pixels, 0xAARRGGBB (not premultiplied), top row first.
using Picture = std::function<uint32_t(int x, int y)>;

constexpr uint32_t kClear = 0x00000000u;

enum class Alpha { Channel, MaskOnly };

// An image as icon files and icon resources hold it: a device-independent
// bitmap of 1, 4, 8, 24 or 32 bits with its AND mask. Pictures for 1 to 8
// bits must fit in the palette. A 32-bit image with Alpha::MaskOnly leaves
// its alpha bytes zero, as old icons do.
std::vector<uint8_t> dib_image(int width, int height, int bits, const Picture& picture,
                               Alpha alpha = Alpha::Channel);
std::vector<uint8_t> png_image(int width, int height, const Picture& picture);

struct IcoImage {
    int width;
    int height;
    int bits;
    std::vector<uint8_t> data;
};
std::vector<uint8_t> ico_file(const std::vector<IcoImage>& images);

struct PeGroup {
    uint16_t id;
    std::vector<IcoImage> images;
};
// A PE32 file with a single resource section holding the groups and their
// images (numbered from 1 in order).
std::vector<uint8_t> pe_file(const std::vector<PeGroup>& groups);

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The icon drawn with DrawIcon at (0, 0) over a background, as size by size
// pixels; empty when DrawIcon fails.
struct IconPixels {
    std::vector<COLORREF> pixels;
    int size = 0;

    bool empty() const { return pixels.empty(); }
    COLORREF at(int x, int y) const { return pixels[size_t(y) * size_t(size) + size_t(x)]; }
};
IconPixels icon_pixels(HICON icon, COLORREF background, int size = 32);

// 0xAARRGGBB as the COLORREF that an opaque pixel of it reads as.
COLORREF colorref(uint32_t argb);
