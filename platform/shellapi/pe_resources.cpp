/*
 * Finds the icon resources of a PE program through a read callback and hands them out in the same
 * form as an icon file's entries. PeIcons::read follows the headers to the section with the
 * resources, copies its bytes and records where icon groups and images lie; group and
 * group_with_id then match a group's entries to images by number. The entries view the PeIcons
 * object's own copy, so it must outlive them. Input that is no PE gives nullopt, a PE without
 * resources an object with no groups.
 */
#include "shellapi/pe_resources.h"

#include "shellapi/le_bytes.h"

#include <algorithm>

namespace shellapi {
namespace {

constexpr uint16_t kGroupIcon = 14; // RT_GROUP_ICON
constexpr uint16_t kIcon = 3;       // RT_ICON
// In an entry's target the top bit marks a further directory, and the other 31 bits are its offset
// from the start of the resource data.
constexpr uint32_t kSubdirectory = 0x80000000u;
constexpr uint32_t kNamed = 0x80000000u;

// Limits that no real image comes near; they bound the work a forged file
// can cause.
constexpr uint32_t kMaxHeaderOffset = 1u << 24;
constexpr size_t kMaxSections = 96;
constexpr size_t kMaxOptionalHeader = 4096;
constexpr size_t kMaxSectionBytes = size_t(64) << 20;
constexpr size_t kMaxDirectoryEntries = 4096;

constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kResourceTableIndex = 2;

std::vector<uint8_t> read_bytes(const ReadAt& read, uint64_t offset, size_t length)
{
    std::vector<uint8_t> bytes(length);
    // A short read leaves a short vector, which the callers' LeBytes checks then notice.
    bytes.resize(read(offset, length, bytes.data()));
    return bytes;
}

struct DirectoryEntry {
    uint32_t name;
    uint32_t target;
};

// The entries of a resource directory (named ones first, then numbered, as
// the table lists them); empty when it runs outside the section.
std::vector<DirectoryEntry> directory_entries(std::span<const uint8_t> bytes, size_t offset,
                                              size_t limit = kMaxDirectoryEntries)
{
    std::vector<DirectoryEntry> entries;
    LeBytes section(bytes);
    size_t named = section.u16(offset + 12);
    size_t numbered = section.u16(offset + 14);
    size_t count = std::min(named + numbered, limit);
    if (!section.ok() || !section.has(offset + 16, count * 8))
        return entries;
    for (size_t i = 0; i < count; ++i)
        entries.push_back({section.u32(offset + 16 + i * 8), section.u32(offset + 20 + i * 8)});
    return entries;
}

} // namespace

bool looks_like_pe(std::span<const uint8_t> start)
{
    return start.size() >= 2 && start[0] == 'M' && start[1] == 'Z';
}

std::optional<PeIcons> PeIcons::read(const ReadAt& read)
{
    std::vector<uint8_t> dos = read_bytes(read, 0, 64);
    LeBytes dos_header(dos);
    uint32_t pe_offset = dos_header.u32(0x3C);
    if (!dos_header.ok() || !looks_like_pe(dos) || pe_offset > kMaxHeaderOffset)
        return std::nullopt;

    std::vector<uint8_t> coff = read_bytes(read, pe_offset, 24);
    LeBytes file_header(coff);
    uint32_t signature = file_header.u32(0);
    size_t section_count = file_header.u16(6);
    size_t optional_size = file_header.u16(20);
    if (!file_header.ok() || signature != 0x00004550u || section_count > kMaxSections ||
        optional_size > kMaxOptionalHeader)
        return std::nullopt;

    std::vector<uint8_t> optional = read_bytes(read, uint64_t(pe_offset) + 24, optional_size);
    LeBytes optional_header(optional);
    uint16_t magic = optional_header.u16(0);
    // The 64-bit header (0x20B) has wider fields, so its table count lies 16 bytes later. The
    // resource entry is then at 112 + 16 = 128 instead of 96 + 16 = 112.
    size_t tables_count_at = magic == 0x20B ? 108 : 92;
    size_t tables_at = tables_count_at + 4;
    if (!optional_header.ok() || (magic != 0x10B && magic != 0x20B))
        return std::nullopt;
    // The file is a PE by now, so having no resources yields an empty result and not a failure.
    PeIcons icons;
    uint32_t tables = optional_header.u32(tables_count_at);
    uint32_t resources_rva = optional_header.u32(tables_at + kResourceTableIndex * 8);
    if (!optional_header.ok() || tables <= kResourceTableIndex || resources_rva == 0)
        return icons;

    std::vector<uint8_t> sections =
        read_bytes(read, uint64_t(pe_offset) + 24 + optional_size, section_count * kSectionHeaderSize);
    LeBytes section_table(sections);
    for (size_t i = 0; i < section_count; ++i) {
        size_t at = i * kSectionHeaderSize;
        uint32_t virtual_size = section_table.u32(at + 8);
        uint32_t virtual_address = section_table.u32(at + 12);
        uint32_t raw_size = section_table.u32(at + 16);
        uint32_t raw_offset = section_table.u32(at + 20);
        if (!section_table.ok())
            return std::nullopt;
        // Added in 64 bits so that the sum cannot wrap. Either size may be the larger one: the
        // file pads a section, or memory extends it with zeros.
        uint64_t end = uint64_t(virtual_address) + std::max(virtual_size, raw_size);
        if (resources_rva < virtual_address || resources_rva >= end)
            continue;
        uint32_t into = resources_rva - virtual_address;
        // The address falls in the part that exists only in memory, with no bytes in the file.
        if (into >= raw_size)
            return icons;
        // Starts at the root directory, not at the section's start, so offset 0 below is the root.
        // With resources at 0x5000 in a section at 0x4000 whose file offset is 0x2400, reading
        // begins at 0x3400.
        icons.m_section = read_bytes(read, uint64_t(raw_offset) + into,
                                     std::min<size_t>(raw_size - into, kMaxSectionBytes));
        icons.m_section_rva = resources_rva;
        break;
    }
    if (icons.m_section.empty())
        return icons;

    // Three levels: type, then name, then language; each resource is taken
    // in its first language.
    std::span<const uint8_t> section(icons.m_section);
    // The depth is fixed at three levels, so a directory that points back at itself cannot make
    // the walk endless.
    for (const DirectoryEntry& type : directory_entries(section, 0)) {
        if ((type.name & kNamed) || (type.name != kGroupIcon && type.name != kIcon) ||
            !(type.target & kSubdirectory))
            continue;
        std::vector<Resource>& found = type.name == kGroupIcon ? icons.m_groups : icons.m_images;
        for (const DirectoryEntry& name : directory_entries(section, type.target & ~kSubdirectory)) {
            if (!(name.target & kSubdirectory))
                continue;
            std::vector<DirectoryEntry> languages = directory_entries(section, name.target & ~kSubdirectory, 1);
            if (languages.empty() || (languages[0].target & kSubdirectory))
                continue;
            // Unlike the directory offsets, a data entry holds an RVA: 0x5230 with the root at
            // 0x5000 is offset 0x230. One below the root is skipped, since the subtraction would
            // wrap.
            LeBytes data_entry(section);
            uint32_t data_rva = data_entry.u32(languages[0].target);
            uint32_t data_size = data_entry.u32(languages[0].target + 4);
            if (!data_entry.ok() || data_rva < icons.m_section_rva)
                continue;
            size_t offset = data_rva - icons.m_section_rva;
            if (!data_entry.has(offset, data_size))
                continue;
            // No 16-bit number equals -1, so a named resource is never found by id; a named group
            // is still reachable by index.
            int id = (name.name & kNamed) ? -1 : int(name.name & 0xFFFF);
            found.push_back({id, offset, data_size});
        }
    }
    return icons;
}

// Needs no check because read keeps only resources that lie inside m_section.
std::span<const uint8_t> PeIcons::data_of(const Resource& resource) const
{
    return std::span<const uint8_t>(m_section).subspan(resource.offset, resource.length);
}

// A group: a header like an icon file's, then 14-byte entries that give
// each image's size and colours and its RT_ICON number.
std::vector<IconEntry> PeIcons::entries_of(const Resource& group) const
{
    std::vector<IconEntry> entries;
    LeBytes bytes(data_of(group));
    uint16_t reserved = bytes.u16(0);
    uint16_t type = bytes.u16(2);
    size_t count = bytes.u16(4);
    if (!bytes.ok() || reserved != 0 || type != 1)
        return entries;
    for (size_t i = 0; i < count; ++i) {
        size_t at = 6 + i * 14;
        if (!bytes.has(at, 14))
            break;
        int width = bytes.u8(at);
        int height = bytes.u8(at + 1);
        int bit_count = bytes.u16(at + 6);
        int id = bytes.u16(at + 12);
        // The first image with the number wins. An entry that matches no image is left out, so the
        // result can be shorter than count.
        for (const Resource& image : m_images) {
            if (image.id == id) {
                entries.push_back({width ? width : 256, height ? height : 256, bit_count, data_of(image)});
                break;
            }
        }
    }
    return entries;
}

// The index counts groups in directory order, named ones included.
std::vector<IconEntry> PeIcons::group(size_t index) const
{
    if (index >= m_groups.size())
        return {};
    return entries_of(m_groups[index]);
}

std::vector<IconEntry> PeIcons::group_with_id(uint16_t id) const
{
    for (const Resource& group : m_groups) {
        if (group.id == id)
            return entries_of(group);
    }
    return {};
}

} // namespace shellapi
