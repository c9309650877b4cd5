// Raster operations: each destination pixel becomes a bitwise function of
// the brush's colour (the pattern), a source pixel and itself, given by
// the operation's index byte. Colours convert between monochrome and
// colour DCs as the platform converts them.
#pragma once

#include "gdi/device_context.h"

#include <vector>

namespace gdi {

struct RasterSource {
    DeviceContext* dc;
    // The source column and row (source target coordinates) of each
    // destination column and row of the destination area.
    std::vector<int> columns;
    std::vector<int> rows;
};

inline bool rop_uses_source(DWORD rop)
{
    unsigned index = (rop >> 16) & 0xFF;
    return ((index >> 2) ^ index) & 0x33;
}

inline bool rop_uses_pattern(DWORD rop)
{
    unsigned index = (rop >> 16) & 0xFF;
    return ((index >> 4) ^ index) & 0x0F;
}

// `area` is in the destination's target coordinates; it is clipped here.
// The source may be null when the operation does not use one.
void raster(DeviceContext& dest, const RECT& area, DWORD rop, const RasterSource* source);

} // namespace gdi
