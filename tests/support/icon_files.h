// Icon files for tests: .ico files of solid images, whole or to be cut at
// chosen places, and small images of one colour.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// An icon file with one solid 32 by 32 image (32 bits with a mask) per colour.
std::string ico_bytes(const std::vector<COLORREF>& colours);
// Where such a file of `count` images may be cut.
size_t ico_directory_size(size_t count);
size_t ico_image_offset(size_t count, size_t image);
size_t ico_image_size();

// A 32 by 32 XPM image of one colour ("#RRGGBB").
std::string xpm_bytes(const char* colour);
