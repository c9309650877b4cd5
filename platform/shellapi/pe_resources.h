// The icon resources of a PE program or library: its resource section's
// icon groups (RT_GROUP_ICON), each naming the images (RT_ICON) of one icon
// in several sizes.
#pragma once

#include "shellapi/ico_file.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace shellapi {

// Reads up to `length` bytes at `offset` into `out`; returns how many it
// read (fewer at the end of the file).
using ReadAt = std::function<size_t(uint64_t offset, size_t length, uint8_t* out)>;

// True when the bytes begin like a program of the platform ("MZ").
bool looks_like_pe(std::span<const uint8_t> start);

class PeIcons {
public:
    // Nullopt when the file is not a PE image or its headers are damaged. A
    // file without resources has no groups.
    static std::optional<PeIcons> read(const ReadAt& read);

    size_t group_count() const { return m_groups.size(); }
    // The images of a group, by its place in the resource directory or by
    // its resource number; empty when there is no such group or its images
    // are missing. The entries point into this object.
    std::vector<IconEntry> group(size_t index) const;
    std::vector<IconEntry> group_with_id(uint16_t id) const;

private:
    struct Resource {
        int id; // -1 for a named resource
        size_t offset; // in m_section
        size_t length;
    };

    std::span<const uint8_t> data_of(const Resource& resource) const;
    std::vector<IconEntry> entries_of(const Resource& group) const;

    std::vector<uint8_t> m_section; // from the resource directory on
    uint32_t m_section_rva = 0;
    std::vector<Resource> m_groups;
    std::vector<Resource> m_images;
};

} // namespace shellapi
